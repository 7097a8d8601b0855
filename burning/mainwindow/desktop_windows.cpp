/*
 * Each call builds its dialog on the stack and runs it with exec(), so the dialog is destroyed
 * before the call returns; the result code is dropped, and any effect comes from the dialog.
 */
#include "burning/mainwindow/desktop_windows.h"

#include "burning/mainwindow/frm_options.h"
#include "framework/windows/frm_about.h"
#include "framework/windows/frm_language.h"

namespace mainwindow {

void DesktopModalWindows::showLanguageChooser(QWidget* owner) {
  framework::windows::frmLanguage chooser(owner);
  chooser.exec();
}

void DesktopModalWindows::showOptions(const OptionsWindowHost& host) {
  frmOptions options(prompt_, host);
  options.exec();
}

void DesktopModalWindows::showAbout(QWidget* owner, const QPixmap& logo) {
  framework::windows::frmAbout about(framework::windows::pressmateWindows(), logo, owner);
  about.exec();
}

}  // namespace mainwindow
