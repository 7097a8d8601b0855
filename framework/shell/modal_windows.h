#pragma once
// The windows that a main window opens modally: the language chooser, the options dialog and
// the about box. The programs use their real windows; tests script them, so a test never waits
// for a user. Thread: UI; each call returns when the window has closed.
#include <QPixmap>

#include "framework/shell/options_dialog.h"

class QWidget;

namespace mainwindow {

class ModalWindows {
 public:
  virtual ~ModalWindows() = default;
  /// The language chooser: sets gLangIndex to the chosen language (1 to 6).
  virtual void showLanguageChooser(QWidget* owner) = 0;
  /// The options dialog: may change the options of the state, and then has the main window
  /// save them through `host`. It has no owner window.
  virtual void showOptions(const OptionsWindowHost& host) = 0;
  virtual void showAbout(QWidget* owner, const QPixmap& logo) = 0;
};

}  // namespace mainwindow
