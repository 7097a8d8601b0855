#pragma once
// The first step of the Grab Disc Image page: the name box with New (or Enter), the target list
// vsDisc(5) with Delete and Clear All, and the output folder with Browse; also the Browse of
// the Burn Data page, whose image files go to a folder chosen the same way. The window's
// GrabTargetList holds the names and the folder; the list cannot be edited in place, so every
// name passes the list's rules. Thread: UI.
#include <QObject>

class QLineEdit;
class QTableWidget;

namespace mainwindow {

class frmMain;

class GrabPage final : public QObject {
 public:
  /// Wires the page's controls of `window`, which owns this object.
  explicit GrabPage(frmMain& window);

  void onNewClicked();
  void onDeleteClicked();
  void onClearAllClicked();
  /// Browse of page 5 (Grab Disc Image) or page 1 (Burn Data); other pages: nothing.
  void onBrowseClicked(int page);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void selectRow(int row);

  frmMain& window_;
  QLineEdit* FileName_;
  QTableWidget* vsDisc_;
};

}  // namespace mainwindow
