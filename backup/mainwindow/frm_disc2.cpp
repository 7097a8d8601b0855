/*
 * Asks the user to confirm that the backup found is the one to restore, and returns yes or no. The
 * constructor creates the controls, starts the countdown, applies the translated texts and then
 * writes the set's figures over them. The answer travels through gAddFilesMode in the shared
 * state: AskReadyToRestore sets it to 0, confirm sets it to 1, and it is read after the dialog has
 * been destroyed.
 */
#include "backup/mainwindow/frm_disc2.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/placing.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"

namespace backup {
namespace {

using mainwindow::Indexed;
using mainwindow::layout::Px;

constexpr int kDialogWidth = 8355;
constexpr int kDialogHeight = 6030;
constexpr int kCountdownGap = 100;
constexpr int kConfirmed = 1;

QString at(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

QList<mainwindow::TextEntry> buildTable() {
  // The pairs name controls exactly as buildControls does. LB(0), which holds the project name, is
  // not in the table and keeps what fill gives it.
  QList<mainwindow::TextEntry> entries;
  mainwindow::TextTableBuilder t(entries);
  t.section("Ready_Prompt");
  t.windowTitle(15, QStringLiteral("frmDisc2"));
  t.captions({{2, at("DESC", 1)}, {16, at("DESC", 14)}, {17, at("LB", 1)}, {18, at("LB", 2)},
              {19, at("LB", 3)}, {5, at("LB", 4)}, {20, at("LB", 5)}, {9, at("DESC", 0)},
              {12, at("CMD", 2)}, {13, at("CMD", 1)}, {21, at("CMD", 0)}});
  return entries;
}

}  // namespace

const QList<mainwindow::TextEntry>& frmDisc2::TextTable() {
  static const QList<mainwindow::TextEntry> table = buildTable();
  return table;
}

frmDisc2::frmDisc2(const ReadyToRestoreFacts& facts, int tickMs, QWidget* parent)
    : ReadyDialog(parent) {
  buildControls();
  startCountdownControls(tickMs);
  Form_Load();
  // Last, because Form_Load writes captions into the same five lines that fill sets.
  fill(facts);
}

void frmDisc2::buildControls() {
  setObjectName(QStringLiteral("frmDisc2"));
  setWindowTitle(QStringLiteral("Ready to Restore Backup"));
  setFixedSize(Px(kDialogWidth), Px(kDialogHeight));
  mainwindow::PageBuilder dialog(*this);
  dialog.label(at("DESC", 1), {360, 300, 1600, 285}, QStringLiteral("Project Name:"));
  dialog.label(at("LB", 0), {2100, 300, 5900, 285}, QStringLiteral("Project Name"));
  const char* lines[] = {"Backup Date:", "Number of Disc(s):", "Total File(s):", "Total File Size:",
                         "Split File(s):"};
  for (int line = 1; line <= 5; ++line)
    dialog.label(at("LB", line), {600, 420 + line * 360, 7400, 285},
                 QString::fromLatin1(lines[line - 1]));
  dialog.label(at("DESC", 14), {360, 2820, 7600, 900},
               QStringLiteral("Press [OK] button to confirm the backup disc you are going to "
                              "restore is correct, or press [Cancel] button to abort the task."),
               true);
  dialog.label(at("DESC", 0), {360, 4020, 3600, 285},
               QStringLiteral("The task will automatically start in:"));
  SEC_ = dialog.label(QStringLiteral("SEC"), {4080, 4020, 1500, 285}, QStringLiteral("60 Seconds"));
  // The button's number in its name is also its place in the inherited CMD_ array: kOk is the
  // base's kConfirm.
  CMD_[kOk] = dialog.button(at("CMD", 0), {3240, 5280, 1455, 435}, QStringLiteral("&OK"));
  CMD_[kCancel] = dialog.button(at("CMD", 1), {4830, 5280, 1455, 435}, QStringLiteral("&Cancel"));
  CMD_[kPause] = dialog.button(at("CMD", 2), {6420, 5280, 1455, 435}, QStringLiteral("&Pause"));
}

void frmDisc2::Form_Load() {
  PlaceAboutScreenCentre(*this, 500, 250);
  mainwindow::ApplyTextTable(*this, TextTable());
  // After the texts, since the place of the seconds depends on the length of the translated
  // caption.
  PlaceAfter(*DESC(0), *SEC_, kCountdownGap);
}

void frmDisc2::fill(const ReadyToRestoreFacts& facts) {
  LB(0)->setText(facts.projectName);
  const ReadyToRestoreLines lines = LinesOf(facts);
  // Pointers into the local `lines`, which therefore has to live until the loop ends. Their order
  // must match the labels LB(1) to LB(5).
  const QString* texts[] = {&lines.backupTime, &lines.discs, &lines.files, &lines.totalSize,
                            &lines.splitFiles};
  // Replaces each label's text whole, including the caption from the text table, so whatever
  // LinesOf returns is all the user sees.
  for (int line = 1; line <= 5; ++line) LB(line)->setText(*texts[line - 1]);
}

void frmDisc2::confirm() { StowmateG().gAddFilesMode = kConfirmed; }

bool AskReadyToRestore(const ReadyToRestoreFacts& facts, int tickMs) {
  StowmateState& state = StowmateG();
  // Cleared before the dialog opens, so that only a confirmation in this dialog can leave a 1.
  state.gAddFilesMode = 0;
  {
    frmDisc2 dialog(facts, tickMs);
    dialog.exec();
  }
  // Runs after the dialog's destruction, so the screen can catch up before the restore goes on.
  QCoreApplication::processEvents();
  if (state.gAddFilesMode != kConfirmed) return false;
  // Set back once read, because frmDisc uses the same field for its answer.
  state.gAddFilesMode = 0;
  return true;
}

}  // namespace backup
