#pragma once
// frmOptions: the burning application's options dialog. Four check boxes bound to the option
// flags of the application state (OPT(0) gPlaySound, OPT(1) gSeparateBadDisc, OPT(2)
// gFinalize, OPT(3) gAutoErase) and the folder for temporary files, on the shared options
// dialog (OK stores, writes and sets the start page's boxes; Cancel stores nothing).
// Thread: UI only.
#include <array>

#include "framework/shell/options_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace framework {
class Prompt;
}

namespace mainwindow {

class frmOptions final : public OptionsDialog {
  Q_OBJECT

 public:
  enum Command { kOk = 0, kCancel = 1, kBrowse = 2 };

  /// Loads the dialog: boxes and folder from the bound state, texts from the language file.
  /// `prompt` (the folder dialog) must outlive the dialog.
  frmOptions(framework::Prompt& prompt, OptionsWindowHost host, QWidget* parent = nullptr);

  /// The one handler of the three buttons, by index: kOk, kCancel, kBrowse.
  void CMD_Click(int index);

  QGroupBox* FRM(int index) const { return FRM_.at(index); }
  QCheckBox* OPT(int index) const { return OPT_.at(index); }
  QLabel* LB() const { return LB_; }
  QPushButton* CMD(int index) const { return CMD_.at(index); }
  QTableWidget* vsPH() const { return vsPH_; }
  /// The folder shown in the cell of vsPH(0).
  QString folderCell() const;

 private:
  void buildControls();
  void Form_Load();
  void applyLanguageTexts();
  void storeOwnValues() override;
  void onBrowse();
  void setFolderCell(const QString& folder);

  framework::Prompt& prompt_;
  std::array<QGroupBox*, 3> FRM_{};
  std::array<QCheckBox*, 4> OPT_{};
  QLabel* LB_ = nullptr;
  QTableWidget* vsPH_ = nullptr;
  std::array<QPushButton*, 3> CMD_{};
};

}  // namespace mainwindow
