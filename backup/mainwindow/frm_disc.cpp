/*
 * Puts the last question before a backup to the user and brings back the range of discs to burn.
 * AskReadyToBurn clears the answer in the shared state, runs the dialog modally, and reads the
 * answer once the dialog is gone. The constructor goes from controls to countdown, then to
 * translated texts and placing, and last to the project's figures; later steps overwrite or
 * measure what earlier ones set. The two disc lists are kept in order on each user choice, so
 * confirm can copy them to the state without checking.
 */
#include "backup/mainwindow/frm_disc.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/placing.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/settings.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"

namespace backup {
namespace {

using mainwindow::Indexed;
using mainwindow::layout::Px;

constexpr int kDialogWidth = 7200;
constexpr int kDialogHeight = 4560;
constexpr int kValueGap = 150;
constexpr int kListGap = 100;
// The value confirm leaves in gAddFilesMode. It must differ from the 0 that AskReadyToBurn sets
// first, or a cancelled dialog would read as a start.
constexpr int kStartAnswer = 1;

QString at(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

QList<mainwindow::TextEntry> buildTable() {
  QList<mainwindow::TextEntry> entries;
  mainwindow::TextTableBuilder t(entries);
  t.section("Ready_Prompt");
  t.windowTitle(1, QStringLiteral("frmDisc"));
  // Each pair is a text number of the section and the control that shows it, under the same name
  // buildControls gives it. The labels for values (project name, DiscType, DISC, SEC) are left
  // out, so no translation overwrites them.
  t.captions({{2, at("DESC", 3)}, {3, at("DESC", 14)}, {4, at("LB", 1)}, {5, at("LB", 2)},
              {6, at("LB", 3)}, {7, at("DESC", 1)}, {8, at("DESC", 2)}, {9, at("DESC", 0)},
              {12, at("CMD", 2)}, {13, at("CMD", 1)}, {14, at("CMD", 0)}});
  return entries;
}

/// A one-line label that sizes itself to its text.
void setSizedText(QLabel& label, const QString& text) {
  // The text goes in before the measuring, because sizeHint depends on the text the label holds at
  // that moment. The height stays as designed.
  label.setText(text);
  label.resize(label.sizeHint().width(), label.height());
}

/// The whole number a list item shows ("3" -> 3).
int numberOf(const QComboBox& list) {
  return static_cast<int>(std::lround(framework::LeadingNumber(list.currentText())));
}

}  // namespace

const QList<mainwindow::TextEntry>& frmDisc::TextTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QList<mainwindow::TextEntry> table = buildTable();
  return table;
}

frmDisc::frmDisc(const ReadyToBurnFacts& facts, int tickMs, QWidget* parent)
    : ReadyDialog(parent) {
  buildControls();
  startCountdownControls(tickMs);
  // Must come before fill: the text table writes a bare caption into LB(2), and fill then replaces
  // it with caption and size together. In the other order the size would be lost.
  Form_Load();
  fill(facts);
}

void frmDisc::buildControls() {
  setObjectName(QStringLiteral("frmDisc"));
  setWindowTitle(QStringLiteral("Ready to Burn Backup"));
  setFixedSize(Px(kDialogWidth), Px(kDialogHeight));
  mainwindow::PageBuilder dialog(*this);
  dialog.label(at("DESC", 3), {360, 240, 1500, 285}, QStringLiteral("Project Name:"));
  dialog.label(at("LB", 0), {1980, 240, 4800, 285}, QStringLiteral("Project Name"));
  dialog.label(at("LB", 1), {360, 600, 1500, 285}, QStringLiteral("Disc Type:"));
  DiscType_ = dialog.label(QStringLiteral("DiscType"), {1980, 600, 3000, 285},
                           QStringLiteral("DVD 4.7 GB"));
  dialog.label(at("LB", 2), {360, 960, 6400, 285}, QStringLiteral("Total File Size:"));
  dialog.label(at("LB", 3), {360, 1320, 1800, 285}, QStringLiteral("Required Disc(s): "));
  DISC_ = dialog.label(QStringLiteral("DISC"), {2280, 1320, 900, 285}, QStringLiteral("5"));
  dialog.label(at("DESC", 14), {360, 1740, 6480, 600},
               QStringLiteral("Please turn on the Mirabant drive and put the required number of "
                              "discs into the disc input tank."),
               true);
  dialog.label(at("DESC", 1), {360, 2520, 1800, 285}, QStringLiteral("Burn from Backup #"));
  FromDisc_ = dialog.list(QStringLiteral("FromDisc"), {2280, 2475, 900, 345});
  dialog.label(at("DESC", 2), {3330, 2520, 1200, 285}, QStringLiteral("to Backup #"));
  ToDisc_ = dialog.list(QStringLiteral("ToDisc"), {4650, 2475, 900, 345});
  dialog.label(at("DESC", 0), {360, 3060, 3600, 285},
               QStringLiteral("The task will automatically start in:"));
  // SEC_ and CMD_ are inherited from ReadyDialog. They are set here, before the constructor calls
  // startCountdownControls.
  SEC_ = dialog.label(QStringLiteral("SEC"), {4080, 3060, 1500, 285}, QStringLiteral("60 seconds"));
  CMD_[kStart] = dialog.button(at("CMD", 0), {2280, 3780, 1455, 435}, QStringLiteral("&Start"));
  CMD_[kCancel] = dialog.button(at("CMD", 1), {3870, 3780, 1455, 435}, QStringLiteral("&Cancel"));
  CMD_[kPause] = dialog.button(at("CMD", 2), {5460, 3780, 1455, 435}, QStringLiteral("&Pause"));
  for (QComboBox* list : {FromDisc_, ToDisc_})
    connect(list, &QComboBox::activated, this, &frmDisc::doCheckDiscRange);
}

void frmDisc::Form_Load() {
  PlaceAboutScreenCentre(*this, 500, 350);
  // The texts come before placeValues, since the values are placed by captions whose length
  // depends on the language.
  mainwindow::ApplyTextTable(*this, TextTable());
  placeValues();
}

// Each value follows its caption, in this order, so that a longer translation shifts the
// whole line of the two lists.
void frmDisc::placeValues() {
  PlaceAfter(*LB(1), *DiscType_, kValueGap);
  PlaceAfter(*LB(3), *DISC_, kValueGap);
  PlaceAfter(*DESC(1), *FromDisc_, kListGap);
  PlaceRightOf(*FromDisc_, *DESC(2), kValueGap);
  PlaceAfter(*DESC(2), *ToDisc_, kListGap);
  PlaceAfter(*DESC(0), *SEC_, kListGap);
}

void frmDisc::fill(const ReadyToBurnFacts& facts) {
  // A name of blanks counts as none and is shown as the translated "New Project".
  const QString name = facts.projectName.trimmed();
  setSizedText(*LB(0), name.isEmpty() ? framework::GetLangText(QStringLiteral("Burn_Backup"), 25,
                                                               QStringLiteral("New Project"))
                                      : name);
  setSizedText(*DiscType_, facts.discType);
  setSizedText(*LB(2), framework::GetLangText(QStringLiteral("Event_Message"), 8,
                                              QStringLiteral("Total File Size:")) +
                           QStringLiteral("  ") + framework::FormatSize(3, true, facts.totalBytes));
  setSizedText(*DISC_, QString::number(facts.discs));
  // Both lists get the numbers 1 to N, and the whole set is preselected: with 3 discs, from 1
  // (index 0) to 3 (index 2). With a single disc there is nothing to choose and both lists are
  // disabled.
  for (int disc = 1; disc <= facts.discs; ++disc) {
    FromDisc_->addItem(QString::number(disc));
    ToDisc_->addItem(QString::number(disc));
  }
  FromDisc_->setCurrentIndex(0);
  ToDisc_->setCurrentIndex(ToDisc_->count() - 1);
  const bool aRange = facts.discs > 1;
  FromDisc_->setEnabled(aRange);
  ToDisc_->setEnabled(aRange);
}

void frmDisc::confirm() {
  StowmateState& state = StowmateG();
  state.gAddFilesMode = kStartAnswer;
  // Reads the numbers from the shown item texts, not from the list indexes, which are one lower.
  state.gFromDisc = static_cast<std::int16_t>(numberOf(*FromDisc_));
  state.gToDisc = static_cast<std::int16_t>(numberOf(*ToDisc_));
}

void frmDisc::doCheckDiscRange() {
  // Equal numbers pass and mean a single disc. A reversed choice falls back to the whole set: from
  // 4 to 2 of 5 discs becomes 1 to 5.
  if (numberOf(*FromDisc_) > numberOf(*ToDisc_)) {
    FromDisc_->setCurrentIndex(0);
    ToDisc_->setCurrentIndex(ToDisc_->count() - 1);
  }
}

std::optional<DiscRange> AskReadyToBurn(const ReadyToBurnFacts& facts, int tickMs) {
  StowmateState& state = StowmateG();
  // A 1 left over from an earlier question would otherwise count as Start even when this dialog is
  // cancelled.
  state.gAddFilesMode = 0;
  {
    frmDisc dialog(facts, tickMs);
    // The return value of exec is not used; the answer is what confirm wrote to the state.
    dialog.exec();
  }
  // The block above has already destroyed the dialog, so pending events, such as repainting the
  // windows it covered, are handled before the caller goes on.
  QCoreApplication::processEvents();
  if (state.gAddFilesMode != kStartAnswer) return std::nullopt;
  // Consumes the answer, so that later users of this shared field do not find the 1. The range
  // fields keep their values.
  state.gAddFilesMode = 0;
  return DiscRange{state.gFromDisc, state.gToDisc};
}

}  // namespace backup
