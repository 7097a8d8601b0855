#include "backup/mainwindow/stowmate_windows.h"

#include "backup/mainwindow/frm_options.h"
#include "framework/windows/frm_about.h"
#include "framework/windows/frm_language.h"
#include "framework/windows/pictures.h"
#include "framework/windows/windows_profile.h"

namespace backup {

void StowmateModalWindows::showLanguageChooser(QWidget* owner) {
  framework::windows::frmLanguage chooser(owner);
  chooser.exec();
}

void StowmateModalWindows::showOptions(const mainwindow::OptionsWindowHost& host) {
  frmOptions options(host);
  options.exec();
}

// The about box stands on its own, without an owner window; its logo is read from the
// resources when the caller has none.
void StowmateModalWindows::showAbout(QWidget* owner, const QPixmap& logo) {
  const framework::windows::WindowsProfile profile = framework::windows::stowmateWindows();
  framework::windows::frmAbout about(
      profile, logo.isNull() ? framework::windows::ResourcePicture(profile.logoFile) : logo,
      owner);
  about.exec();
}

}  // namespace backup
