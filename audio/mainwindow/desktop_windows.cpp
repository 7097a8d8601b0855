/*
 * Opens the language, options and about windows one at a time: each method builds its dialog on
 * the stack and waits in exec() until it closes, after which the dialog is destroyed.
 */
#include "audio/mainwindow/desktop_windows.h"

#include "audio/mainwindow/frm_options.h"
#include "framework/windows/frm_about.h"
#include "framework/windows/frm_language.h"

namespace tunemate {

void DesktopModalWindows::showLanguageChooser(QWidget* owner) {
  framework::windows::frmLanguage chooser(owner);
  chooser.exec();
}

void DesktopModalWindows::showOptions(const mainwindow::OptionsWindowHost& host) {
  frmOptions options(host);
  options.exec();
}

void DesktopModalWindows::showAbout(QWidget* owner, const QPixmap& logo) {
  framework::windows::frmAbout about(framework::windows::tunemateWindows(), logo, owner);
  about.exec();
}

}  // namespace tunemate
