/*
 * Gives the framework two functions that push and pop Qt's override cursor.
 */
#include "framework/windows/screen_pointer.h"

#include <QCursor>
#include <QGuiApplication>

#include "framework/wait_pointer.h"

namespace framework::windows {
namespace {

// Qt stacks override cursors, so each call needs one matching restore().
void showWait() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
void restore() { QGuiApplication::restoreOverrideCursor(); }

const PointerDisplay kScreenPointer{&showWait, &restore};

}  // namespace

void UseScreenPointer() {
  // Without an application instance() is null, and so is the cast.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    SetPointerDisplay(&kScreenPointer);
}

}  // namespace framework::windows
