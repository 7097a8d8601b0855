#pragma once
// The backup application's own modal windows: the language chooser, its options dialog and its
// about box. Thread: UI; each call returns when the window has closed.
#include "framework/shell/modal_windows.h"

namespace backup {

class StowmateModalWindows final : public mainwindow::ModalWindows {
 public:
  void showLanguageChooser(QWidget* owner) override;
  void showOptions(const mainwindow::OptionsWindowHost& host) override;
  void showAbout(QWidget* owner, const QPixmap& logo) override;
};

}  // namespace backup
