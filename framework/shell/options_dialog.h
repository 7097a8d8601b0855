#pragma once
// What the applications' options dialogs share: a modal dialog made anew at each opening,
// without an owner window, whose check boxes are bound to flags of the application state (shown
// when it loads, stored on OK). OK stores the boxes and the dialog's own values, has the main
// window write the settings file, sets the start page's two option boxes and closes; Cancel and
// the close box store nothing. Thread: UI only.
#include <QDialog>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;

namespace mainwindow {

/// What an options dialog needs of the main window.
struct OptionsWindowHost {
  std::function<void()> doSaveInitData;                // writes the settings file
  std::function<void(int box, bool ticked)> setOPChk;  // start page box 0 sound, 1 bad disc
};

class OptionsDialog : public QDialog {
 protected:
  OptionsDialog(OptionsWindowHost host, QWidget* parent);

  /// Shows `flag` in `box` now and stores the box's state into `flag` on OK. `flag` must
  /// outlive the dialog.
  void bindFlag(QCheckBox* box, bool& flag);
  /// OK: with the wait pointer, the bound flags and the dialog's own values are stored, the
  /// settings written and the start page's boxes set; then the dialog closes.
  void onOk();
  /// The values of the dialog beyond its bound flags, stored on OK before the settings are
  /// written.
  virtual void storeOwnValues() {}

 private:
  const OptionsWindowHost host_;
  std::vector<std::pair<QCheckBox*, bool*>> flags_;
};

}  // namespace mainwindow
