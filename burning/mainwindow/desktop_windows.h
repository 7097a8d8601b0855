#pragma once
// The burning application's own modal windows: the language chooser, its options dialog and
// its about box. Thread: UI; each call returns when the window has closed.
#include "framework/shell/modal_windows.h"

namespace framework {
class Prompt;
}

namespace mainwindow {

/// The options dialog asks for its folder through `prompt`, which must outlive the windows.
class DesktopModalWindows final : public ModalWindows {
 public:
  explicit DesktopModalWindows(framework::Prompt& prompt) : prompt_(prompt) {}
  void showLanguageChooser(QWidget* owner) override;
  void showOptions(const OptionsWindowHost& host) override;
  void showAbout(QWidget* owner, const QPixmap& logo) override;

 private:
  framework::Prompt& prompt_;
};

}  // namespace mainwindow
