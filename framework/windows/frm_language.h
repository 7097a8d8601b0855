#pragma once
// The language chooser: English, French, German, Japanese, Simplified Chinese and Traditional
// Chinese from top to bottom, five of them with a picture of the language's own name; a
// language whose file (with the application's suffix) is not installed is not offered, and
// English always is. It only sets gLangIndex (1 English, 2 French, 3 Traditional Chinese, 4 German,
// 5 Simplified Chinese, 6 Japanese); the caller stores the number and applies the texts.
// Opening it turns a gLangIndex outside 2..6 into 1, whether or not OK is pressed.
// Shown modally with exec(); no result. Thread: UI.
#include <QDialog>

class QRadioButton;

namespace framework::windows {

class frmLanguage final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLanguages = 6;

  explicit frmLanguage(QWidget* parent = nullptr);

  /// The option of language number `number` (1 to 6); hidden when its file is not installed.
  QRadioButton* option(int number) const;
  /// The OK button's work: gLangIndex := the checked option's number, then close.
  void chooseChecked();

 private:
  QRadioButton* OPT_[kLanguages];
};

}  // namespace framework::windows
