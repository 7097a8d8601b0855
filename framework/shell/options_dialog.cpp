/*
 * Carries check box states into the application flags on OK, then has the host save them and
 * refresh the start page.
 */
#include "framework/shell/options_dialog.h"

#include <QCheckBox>

#include "framework/app_state.h"
#include "framework/wait_pointer.h"

namespace mainwindow {

OptionsDialog::OptionsDialog(OptionsWindowHost host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      host_(std::move(host)) {}

void OptionsDialog::bindFlag(QCheckBox* box, bool& flag) {
  box->setChecked(flag);
  flags_.emplace_back(box, &flag);
}

void OptionsDialog::onOk() {
  {
    const framework::WaitPointer wait;
    // The flags are stored before the host saves, because the later steps read the state and not
    // the boxes.
    for (const auto& [box, flag] : flags_) *flag = box->checkState() == Qt::Checked;
    storeOwnValues();
    if (host_.doSaveInitData) host_.doSaveInitData();
    const framework::AppState& state = framework::G();
    if (host_.setOPChk) {
      host_.setOPChk(0, state.gPlaySound);
      host_.setOPChk(1, state.gSeparateBadDisc);
    }
  }
  // The block above has ended, so the wait pointer is gone before the dialog closes.
  accept();
}

}  // namespace mainwindow
