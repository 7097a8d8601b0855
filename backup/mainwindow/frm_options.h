#pragma once
// frmOptions: the backup application's options dialog ("Default Options"). The four option
// flags (chime, separate bad discs, and the finalize and auto-erase defaults of new projects),
// the failed-disc count that stops a backup, the two split thresholds and the default restore
// mode, on the shared options dialog: OK stores them and has the main window write the settings
// file; Cancel and the close box store nothing. An option index beyond its list is lowered to
// the last item when the dialog loads, and keeps the lowered value either way.
// Thread: UI only.
#include <QList>
#include <array>

#include "framework/shell/language_table.h"
#include "framework/shell/options_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace backup {

class frmOptions final : public mainwindow::OptionsDialog {
  Q_OBJECT

 public:
  enum Command { kOk = 0, kCancel = 1 };

  explicit frmOptions(mainwindow::OptionsWindowHost host, QWidget* parent = nullptr);

  /// The texts of the dialog, in the order they are applied ([Options] 1 to 18).
  static const QList<mainwindow::TextEntry>& TextTable();

  void CMD_Click(int index);

  QCheckBox* Opt(int index) const { return Opt_.at(static_cast<std::size_t>(index)); }
  QRadioButton* RestoreOpt(int index) const {
    return RestoreOpt_.at(static_cast<std::size_t>(index));
  }
  QComboBox* StopTask() const { return StopTask_; }
  QComboBox* FileSize() const { return FileSize_; }
  QComboBox* DiscSize() const { return DiscSize_; }
  QLabel* DESC(int index) const;
  QPushButton* CMD(int index) const { return CMD_.at(static_cast<std::size_t>(index)); }

 private:
  void buildControls();
  void Form_Load();
  void storeOwnValues() override;

  std::array<QCheckBox*, 4> Opt_{};
  std::array<QRadioButton*, 4> RestoreOpt_{};
  QComboBox* StopTask_ = nullptr;
  QComboBox* FileSize_ = nullptr;
  QComboBox* DiscSize_ = nullptr;
  std::array<QPushButton*, 2> CMD_{};
};

}  // namespace backup
