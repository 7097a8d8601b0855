#pragma once
// The windows that the burning main window opens modally. The program uses the real windows;
// tests script them, so a test never waits for a user. Thread: UI; each call returns when the
// window has closed.
#include <QPixmap>

class QWidget;

namespace framework {
class Prompt;
}

namespace mainwindow {

struct OptionsWindowHost;

class ModalWindows {
 public:
  virtual ~ModalWindows() = default;
  /// The language chooser: sets gLangIndex to the chosen language (1 to 6).
  virtual void showLanguageChooser(QWidget* owner) = 0;
  /// The options dialog: may change the option flags and the temporary folder, and then has
  /// the main window save them through `host`. It has no owner window.
  virtual void showOptions(const OptionsWindowHost& host) = 0;
  virtual void showAbout(QWidget* owner, const QPixmap& logo) = 0;
};

/// The suite's own windows; the options dialog asks for its folder through `prompt`, which
/// must outlive them.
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
