#include "framework/wait_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace framework {

WaitPointer::WaitPointer() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  shown_ = true;
}

WaitPointer::~WaitPointer() {
  if (shown_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace framework
