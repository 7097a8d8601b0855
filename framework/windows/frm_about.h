#pragma once
// The about box: the main window's logo with the product name and notice, a link to the
// product's web page, the suite's version ("Version %", About_Window text 3), and OK. Caption "About <gAppTitle>" (About_Window, text 1); the icon
// is the main window's. Shown modally with exec(); no result. Thread: UI.
#include <QDialog>

#include "framework/windows/windows_profile.h"

namespace framework::windows {

class frmAbout final : public QDialog {
  Q_OBJECT

 public:
  /// `logo` is the main window's logo picture; a null pixmap leaves the logo area plain.
  frmAbout(const WindowsProfile& profile, const QPixmap& logo, QWidget* parent = nullptr);
};

}  // namespace framework::windows
