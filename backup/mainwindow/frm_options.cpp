/*
 * Shows the default options for tasks, burning and restoring in a dialog of fixed size and moves
 * them between its controls and the shared application state. The constructor builds the controls
 * and then loads the state into them, and the chosen restore mode and list entries go back through
 * storeOwnValues. Lists and option buttons work by position: the state keeps an index, not the
 * text shown. Control names made from a base and an index connect the builder, the text table and
 * the label lookup, so a name has to be the same in all three.
 */
#include "backup/mainwindow/frm_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "backup/engine/backup_options.h"
#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/placing.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"

namespace backup {
namespace {

using mainwindow::Indexed;
using mainwindow::PageBuilder;
using mainwindow::layout::Px;

// Space between the end of a label and the list that follows it, in design units.
constexpr int kListGap = 250;
constexpr int kDialogWidth = 8445;
constexpr int kDialogHeight = 7380;

QString at(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

// The text numbers run from 1 to 18 without a gap, but the control indexes do not follow them:
// text 8 belongs to DESC 36 and text 9 to DESC 3.
QList<mainwindow::TextEntry> buildTable() {
  QList<mainwindow::TextEntry> entries;
  mainwindow::TextTableBuilder t(entries);
  t.section("Options");
  t.windowTitle(1, QStringLiteral("frmOptions"));
  t.captions({{2, at("FRM", 0)}, {3, at("Opt", 0)}, {4, at("Opt", 1)}, {5, at("FRM", 1)},
              {6, at("Opt", 2)}, {7, at("Opt", 3)}, {8, at("DESC", 36)}, {9, at("DESC", 3)},
              {10, at("DESC", 6)}, {11, at("DESC", 5)}, {12, at("FRM", 2)},
              {13, at("RestoreOpt", 0)}, {14, at("RestoreOpt", 1)}, {15, at("RestoreOpt", 2)},
              {16, at("RestoreOpt", 3)}, {17, at("CMD", 0)}, {18, at("CMD", 1)}});
  return entries;
}

// Fills a list and selects the stored index, after forcing it into range. With 10 items a stored
// 15 becomes 9 and -3 becomes 0. The upper limit is tested first, so an empty list gives -1 and
// then 0. The option is a reference into the application state, so a corrected value stays there
// even if the dialog is cancelled.
void fill(QComboBox& list, const QStringList& items, std::int16_t& option) {
  list.clear();
  list.addItems(items);
  if (option > list.count() - 1) option = static_cast<std::int16_t>(list.count() - 1);
  if (option < 0) option = 0;
  list.setCurrentIndex(option);
}

}  // namespace

const QList<mainwindow::TextEntry>& frmOptions::TextTable() {
  static const QList<mainwindow::TextEntry> table = buildTable();
  return table;
}

// The controls have to exist before Form_Load, which binds, fills and moves them.
frmOptions::frmOptions(mainwindow::OptionsWindowHost host, QWidget* parent)
    : OptionsDialog(std::move(host), parent) {
  buildControls();
  Form_Load();
}

// The three frames are stacked with a gap of 120: the first ends at 120 + 1170 = 1290 and the next
// starts at 1410. Places of controls within a frame are relative to that frame, so a frame can be
// moved without touching its contents.
void frmOptions::buildControls() {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QStringLiteral("Default Options"));
  setFixedSize(Px(kDialogWidth), Px(kDialogHeight));
  PageBuilder dialog(*this);
  QGroupBox* task = dialog.frame(at("FRM", 0), {240, 120, 7965, 1170}, QStringLiteral("Task"));
  QGroupBox* burn =
      dialog.frame(at("FRM", 1), {240, 1410, 7965, 3330}, QStringLiteral("Burn Backup"));
  QGroupBox* restore =
      dialog.frame(at("FRM", 2), {240, 4860, 7965, 1770}, QStringLiteral("Restore Backup"));

  PageBuilder inTask = dialog.inside(*task);
  Opt_[0] = inTask.check(at("Opt", 0), {300, 330, 7400, 315},
                         QStringLiteral("Play sound when task done/abort"));
  Opt_[1] = inTask.check(at("Opt", 1), {300, 720, 7400, 315},
                         QStringLiteral("Separate bad disc from output tub"));

  PageBuilder inBurn = dialog.inside(*burn);
  Opt_[2] = inBurn.check(at("Opt", 2), {300, 330, 7400, 315},
                         QStringLiteral("Finalize disc (No further writing possible)"));
  Opt_[3] = inBurn.check(
      at("Opt", 3), {300, 720, 7550, 315},
      QStringLiteral("Automatically erase non-empty rewritable disc (CD-RW, DVD-RW, DVD+RW)"));
  inBurn.label(at("DESC", 36), {300, 1200, 3900, 315},
               QStringLiteral("Stop task on disc burning error counted:"));
  StopTask_ = inBurn.list(QStringLiteral("StopTask"), {4450, 1170, 900, 345});
  inBurn.label(
      at("DESC", 3), {300, 1680, 7500, 540},
      QStringLiteral(
          "When a file size is larger than the disc free space, split it and span discs only if:"),
      true);
  inBurn.label(at("DESC", 6), {600, 2340, 3000, 315},
               QStringLiteral("The file size is larger than:"));
  FileSize_ = inBurn.list(QStringLiteral("FileSize"), {3850, 2310, 1300, 345});
  inBurn.label(at("DESC", 5), {600, 2790, 3000, 315},
               QStringLiteral("Disc free space is larger than:"));
  DiscSize_ = inBurn.list(QStringLiteral("DiscSize"), {3850, 2760, 1300, 345});

  PageBuilder inRestore = dialog.inside(*restore);
  const char* modes[] = {"Replace ALL", "Confirm before replace existing file",
                         "Replace existing file if date is older ", "Skip existing file"};
  auto* group = new QButtonGroup(this);
  // The index of a button is the value kept in gRestoreMode, so changing the order of the modes
  // would change the meaning of saved settings. The rows are 330 apart, at 300, 630, 960 and 1290.
  for (int mode = 0; mode < 4; ++mode) {
    RestoreOpt_[static_cast<std::size_t>(mode)] =
        inRestore.option(at("RestoreOpt", mode), {300, 300 + 330 * mode, 7400, 315},
                         QString::fromLatin1(modes[mode]));
    group->addButton(RestoreOpt(mode), mode);
  }

  CMD_[kOk] = dialog.button(at("CMD", 0), {5400, 6780, 1335, 405}, QStringLiteral("&OK"));
  CMD_[kCancel] =
      dialog.button(at("CMD", 1), {6870, 6780, 1335, 405}, QStringLiteral("&Cancel"));
  for (int index : {kOk, kCancel})
    connect(CMD(index), &QPushButton::clicked, this, [this, index] { CMD_Click(index); });
  // Makes Enter press OK.
  CMD(kOk)->setDefault(true);
}

// Labels are not kept as members but found by object name; an index for which no label was built
// gives null.
QLabel* frmOptions::DESC(int index) const { return findChild<QLabel*>(at("DESC", index)); }

// Loads the state into the controls. The four check boxes are bound to their flags here, which is
// why storeOwnValues does not mention them.
void frmOptions::Form_Load() {
  StowmateState& state = StowmateG();
  bindFlag(Opt(0), state.gPlaySound);
  bindFlag(Opt(1), state.gSeparateBadDisc);
  bindFlag(Opt(2), state.gFinalize);
  bindFlag(Opt(3), state.gAutoErase);
  // A stored mode outside the range checks no button instead of indexing past the four.
  if (state.gRestoreMode >= 0 && state.gRestoreMode <= kSkipExisting)
    RestoreOpt(state.gRestoreMode)->setChecked(true);
  fill(*StopTask_, StopTaskItems(), state.gStopTaskErrors);
  fill(*FileSize_, FileSizeItems(), state.gSplitSize);
  fill(*DiscSize_, DiscSizeItems(), state.gSplitSize2);
  mainwindow::ApplyTextTable(*this, TextTable());
  // Placing comes after the texts are applied, since the width a label needs depends on the
  // language and each list is put behind its label.
  PlaceAfter(*DESC(36), *StopTask_, kListGap);
  PlaceAfter(*DESC(6), *FileSize_, kListGap);
  PlaceAfter(*DESC(5), *DiscSize_, kListGap);
}

void frmOptions::CMD_Click(int index) {
  if (index == kOk) {
    onOk();
  } else if (index == kCancel) {
    reject();
  }
}

// Copies the restore mode and the three list positions into the state; choosing the third entry of
// a list stores 2. If no restore option is checked, the loop ends without a hit and gRestoreMode
// keeps its former value.
void frmOptions::storeOwnValues() {
  StowmateState& state = StowmateG();
  for (int mode = 0; mode <= kSkipExisting; ++mode) {
    if (RestoreOpt(mode)->isChecked()) {
      state.gRestoreMode = static_cast<std::int16_t>(mode);
      break;
    }
  }
  state.gStopTaskErrors = static_cast<std::int16_t>(StopTask_->currentIndex());
  state.gSplitSize = static_cast<std::int16_t>(FileSize_->currentIndex());
  state.gSplitSize2 = static_cast<std::int16_t>(DiscSize_->currentIndex());
}

}  // namespace backup
