#pragma once
// frmTrackSelection: the window that chooses the tracks of one rip title. Twenty boxes for
// tracks 1 to 20, ticked from the selection it is given (none for the all-tracks form); OK
// (enabled while a box is ticked) stores the ticked numbers, or the all-tracks form when all
// twenty are ticked; Select All stores the all-tracks form whatever is ticked; Cancel and the
// close box keep the selection it was given. Made anew for each use. Thread: UI.
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tunemate {

class frmTrackSelection final : public QDialog {
  Q_OBJECT

 public:
  enum Command { kCancel = 0, kOk = 1, kSelectAll = 2 };

  frmTrackSelection(const QString& cdTitle, const QString& selection, QWidget* parent = nullptr);

  /// The selection as the window leaves it: the one it was given until OK or Select All.
  const QString& selection() const { return selection_; }

  QCheckBox* Track(int index) const { return Track_.at(static_cast<std::size_t>(index)); }
  QPushButton* cmd(int index) const { return cmd_.at(static_cast<std::size_t>(index)); }
  QLabel* CDTitle() const { return CDTitle_; }

  void cmd_Click(int index);

 private:
  void doSetOKButton();

  QString selection_;
  QLabel* CDTitle_ = nullptr;
  std::array<QCheckBox*, 20> Track_{};
  std::array<QPushButton*, 3> cmd_{};
};

}  // namespace tunemate
