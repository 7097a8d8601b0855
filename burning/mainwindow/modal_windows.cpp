#include "burning/mainwindow/modal_windows.h"

#include "framework/windows/frm_about.h"
#include "framework/windows/frm_language.h"

namespace mainwindow {

void DesktopModalWindows::showLanguageChooser(QWidget* owner) {
  framework::windows::frmLanguage chooser(owner);
  chooser.exec();
}

void DesktopModalWindows::showOptions(QWidget* /*owner*/) {
  // The options dialog frmOptions opens here once it exists; until then the command shows
  // nothing.
}

void DesktopModalWindows::showAbout(QWidget* owner, const QPixmap& logo) {
  framework::windows::frmAbout about(framework::windows::pressmateWindows(), logo, owner);
  about.exec();
}

}  // namespace mainwindow
