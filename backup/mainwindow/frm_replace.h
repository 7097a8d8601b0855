#pragma once
// frmReplace, "Confirm": in the restore mode that confirms before replacing, asks for each file
// that exists in the target folder whether the backed-up file is to replace it, showing both
// side by side (icon, size, modified date). It compares nothing itself.
//
// The answer travels in the state's gAddFilesMode: 1 Yes (replace), 0 No (keep), 2 Cancel (keep
// and stop the restore); the close box answers 0.
// Thread: UI only; AskReplace blocks in a modal loop until the dialog closes.
#include <QDialog>
#include <QList>
#include <array>

#include "backup/restore/restore_host.h"
#include "framework/shell/language_table.h"

class QLabel;
class QPushButton;

namespace backup {

class frmReplace final : public QDialog {
  Q_OBJECT

 public:
  enum Command { kYes = 0, kNo = 1, kCancel = 2 };

  /// Loads the dialog (texts, placing) and fills it from `question`.
  explicit frmReplace(const ReplaceQuestion& question, QWidget* parent = nullptr);

  /// The texts of the dialog, in the order they are applied ([Replace_Current]).
  static const QList<mainwindow::TextEntry>& TextTable();

  void CMD_Click(int index);

  QLabel* CPT() const;
  QLabel* LB(int index) const;
  QLabel* SZ(int index) const;
  QLabel* DT(int index) const;
  QLabel* PIMG(int index) const;
  QPushButton* CMD(int index) const { return CMD_.at(static_cast<std::size_t>(index)); }

 protected:
  /// The close box keeps the existing file.
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void Form_Load();
  void fill(const ReplaceQuestion& question);

  std::array<QPushButton*, 3> CMD_{};
};

/// Opens the dialog modally without owner (gAddFilesMode := 0 first) and reads its answer once
/// it has closed.
ReplaceAnswer AskReplace(const ReplaceQuestion& question);

}  // namespace backup
