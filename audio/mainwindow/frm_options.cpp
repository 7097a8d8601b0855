/*
 * Lays out the options dialog, shows the stored settings in it and writes them back. Construction
 * runs buildControls and then Form_Load, which fills the lists, selects the stored positions,
 * binds the three check boxes to their flags and finally puts the language texts in place. Most
 * settings are stored as list positions, so the order in which a list is filled is part of the
 * stored format. Values go back to the shared TunemateState through storeOwnValues, which
 * overrides a hook of OptionsDialog.
 */
#include "audio/mainwindow/frm_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSlider>

#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/write_method.h"
#include "audio/tasks/tunemate_state.h"
#include "framework/lang_text.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"

namespace tunemate {
namespace {

using mainwindow::Indexed;
using mainwindow::PageBuilder;
using mainwindow::layout::Px;

const QString kOptions = QStringLiteral("Options");
constexpr int kMostReadAttempts = 10;
// Space between the write method label and its list, in the same layout units as the other
// positions, so it goes through Px before use.
constexpr int kMethodListGap = 200;

audio::TunemateState& state() { return framework::StateAs<audio::TunemateState>(framework::G()); }

QString named(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

// Selects a stored position if the list has it. A negative number, one past the end, or any number
// on an empty list returns false and leaves the present selection alone, so a bad setting falls
// back to what was selected before.
bool selectPosition(QComboBox& list, int position) {
  if (position < 0 || position >= list.count()) return false;
  list.setCurrentIndex(position);
  return true;
}

/// Fills `list` with texts `firstKey`.. of section "Options" and selects the first.
void fillOptionTexts(QComboBox& list, int firstKey, std::initializer_list<const char*> english) {
  // Reset Default fills the same lists again, so the old entries must go first or each reset would
  // append a second set.
  list.clear();
  // Text numbers run on from firstKey: with 33 and four texts, "Fast Mode" uses 33 and "Paranoid
  // Mode" 36. The English text is the default for its number.
  int key = firstKey;
  for (const char* text : english)
    list.addItem(framework::GetLangText(kOptions, key++, QString::fromLatin1(text)));
  list.setCurrentIndex(0);
}

// Gives -1 when nothing is selected, as with an empty list; selectPosition turns that value down
// when it is read back.
std::int16_t positionOf(const QComboBox& list) {
  return static_cast<std::int16_t>(list.currentIndex());
}

}  // namespace

frmOptions::frmOptions(mainwindow::OptionsWindowHost host, QWidget* parent)
    : OptionsDialog(std::move(host), parent) {
  // The controls must exist first, because Form_Load uses their pointers without a check.
  buildControls();
  Form_Load();
}

void frmOptions::buildControls() {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QStringLiteral("Default Options"));
  setFixedSize(Px(9000), Px(8760));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  PageBuilder window(*this);
  FRM_[0] = window.frame(named("FRM", 0), {240, 180, 8520, 1200}, QStringLiteral("Task"));
  FRM_[1] = window.frame(named("FRM", 1), {240, 1500, 8520, 1260}, QStringLiteral("Burn Audio CD"));
  FRM_[2] = window.frame(named("FRM", 2), {240, 2880, 8520, 5160}, QStringLiteral("Rip Audio CD"));

  // Each frame gets its own builder, so the positions below start again near the frame's top: the
  // second box begins at 720 and ends at 1020 of the frame's 1200.
  PageBuilder task = window.inside(*FRM_[0]);
  OPT_[0] = task.check(named("OPT", 0), {300, 330, 7800, 300},
                       QStringLiteral("Play sound when task done/abort"));
  OPT_[1] = task.check(named("OPT", 1), {300, 720, 7800, 300},
                       QStringLiteral("Separate bad disc from output tub"));

  PageBuilder burn = window.inside(*FRM_[1]);
  methodLabel_ = burn.label(named("DESC", 2), {300, 360, 2500, 300},
                            QStringLiteral("Audio CD write method:"));
  cbWriteMethod_ = burn.list(QStringLiteral("cbWriteMethod"), {2900, 330, 3000, 345});
  OPT_[2] = burn.check(named("OPT", 2), {300, 780, 7800, 300},
                       QStringLiteral("Finalize disc (No further writing possible)"));

  PageBuilder rip = window.inside(*FRM_[2]);
  rip.label(named("DESC", 0), {300, 300, 3000, 300}, QStringLiteral("Audio file options:"));
  // The two label names must be the same as those given to textRows in applyLanguageTexts, or the
  // rows would not find the labels.
  CTAB_ = new EncoderTabs(QStringLiteral("CTAB"), {named("DESC", 1), named("DESC", 3)}, FRM_[2]);
  CTAB_->setGeometry(Px(300), Px(630), Px(6540), Px(2910));
  rip.label(named("DESC", 7), {300, 3690, 3600, 300}, QStringLiteral("Read sector options:"));
  cbReadSector_ = rip.list(QStringLiteral("cbReadSector"), {4000, 3660, 3000, 345});
  rip.label(named("DESC", 4), {300, 4110, 3600, 300},
            QStringLiteral("Read attempts on read or synch error:"));
  cbReadError_ = rip.list(QStringLiteral("cbReadError"), {4000, 4080, 900, 345});
  rip.label(named("DESC", 8), {300, 4530, 3600, 300},
            QStringLiteral("Action on unrecoverable read errors:"));
  cbErrorAction_ = rip.list(QStringLiteral("cbErrorAction"), {4000, 4500, 1500, 345});

  cmd_[kResetDefault] = window.button(named("cmd", kResetDefault), {240, 8160, 1800, 405},
                                      QStringLiteral("Reset Default"));
  cmd_[kOk] = window.button(named("cmd", kOk), {5980, 8160, 1335, 405}, QStringLiteral("&OK"));
  cmd_[kCancel] =
      window.button(named("cmd", kCancel), {7425, 8160, 1335, 405}, QStringLiteral("&Cancel"));
  for (int index : {kCancel, kOk, kResetDefault}) {
    // Push buttons in a QDialog are auto-default, so whichever has the focus would take the Enter
    // key. Turning this off leaves Enter with OK, which is made the default after the loop.
    cmd_[index]->setAutoDefault(false);
    connect(cmd_[index], &QPushButton::clicked, this, [this, index] { cmd_Click(index); });
  }
  cmd_[kOk]->setDefault(true);
  // QComboBox::activated is sent for a choice by the user, not for setCurrentIndex. Code that
  // selects a write method must therefore call cbWriteMethod_Click itself, as fillWriteMethods
  // does.
  connect(cbWriteMethod_, &QComboBox::activated, this, &frmOptions::cbWriteMethod_Click);
}

// The order matters: the lists are filled before stored positions are selected, since
// selectPosition refuses positions that an empty list lacks. The Finalize box is bound to its flag
// before the write method rule is applied to it.
void frmOptions::Form_Load() {
  audio::TunemateState& s = state();
  CTAB_->setCurrentIndex(EncoderTabs::kMp3Tab);
  doInitOptionLists();
  doLoadOptionValues();
  bindFlag(OPT_[0], s.gPlaySound);
  bindFlag(OPT_[1], s.gSeparateBadDisc);
  bindFlag(OPT_[2], s.gFinalize);
  fillWriteMethods();
  CTAB_->setCurrentIndex(EncoderTabs::kMp3Tab);
  applyLanguageTexts();
}

// Serves both the first load and Reset Default. At load, doLoadOptionValues then selects the
// stored positions over these defaults; on a reset nothing follows, so the defaults stay on show.
void frmOptions::doInitOptionLists() {
  CTAB_->fillListDefaults();
  // There may be no WMA formats at all, in which case nothing is selected.
  if (CTAB_->fillWmaFormats() > 0) CTAB_->cbWMAFormat->setCurrentIndex(0);
  fillOptionTexts(*cbReadSector_, 33, {"Fast Mode", "Synch Mode", "Secure Mode", "Paranoid Mode"});
  cbReadError_->clear();
  // Eleven entries, 0 to 10, so that the position in the list is also the number of attempts.
  for (int attempts = 0; attempts <= kMostReadAttempts; ++attempts)
    cbReadError_->addItem(QString::number(attempts));
  cbReadError_->setCurrentIndex(0);
  fillOptionTexts(*cbErrorAction_, 39, {"STOP", "SILENCE", "CUT"});
}

// Relies on the defaults set by doInitOptionLists: a stored position that a list lacks, such as 12
// read attempts where the last entry is 10, leaves the first entry selected.
void frmOptions::doLoadOptionValues() {
  audio::TunemateState& s = state();
  selectPosition(*cbReadSector_, s.gAudioReadMode);
  selectPosition(*cbReadError_, s.gAudioErrorRetry);
  selectPosition(*cbErrorAction_, s.gAudioErrorAction);
  selectPosition(*CTAB_->cbMP3SampleRate, s.gMP3SampleRate);
  selectPosition(*CTAB_->cbMP3Channel, s.gMP3Channel);
  CTAB_->ctSlideMP3Bitrate->setValue(s.gMP3Bitrate);
  CTAB_->ctSlideMP3Quality->setValue(s.gMP3Quality);
  CTAB_->doShowMP3Bitrate(s.gMP3Bitrate);
  selectPosition(*CTAB_->cbOGGSampleRate, s.gOGGSampleRate);
  selectPosition(*CTAB_->cbOGGChannel, s.gOGGChannel);
  CTAB_->ctSlideOGGBitrate->setValue(s.gOGGBitrate);
  CTAB_->ctSlideOGGQuality->setValue(s.gOGGQuality);
  CTAB_->doShowOGGBitrate(s.gOGGBitrate);
  CTAB_->setQualityEnabled(s.gOGGQualityEnabled);
  QComboBox& formats = *CTAB_->cbWMAFormat;
  // The format list can be shorter than when the setting was stored. With 8 formats and 12 stored,
  // the setting itself becomes 7 and the last format is selected. An empty list is left out
  // because count() - 1 would then store -1.
  if (formats.count() > 0 && s.gWMAFormat >= formats.count())
    s.gWMAFormat = static_cast<std::int16_t>(formats.count() - 1);
  selectPosition(formats, s.gWMAFormat);
}

// The write method is chosen after the Finalize box shows the stored flag: a stored
// Session-At-Once or Disc-At-Once then fixes the box.
void frmOptions::fillWriteMethods() {
  fillOptionTexts(*cbWriteMethod_, 8, {"Track-At-Once", "Session-At-Once", "Disc-At-Once"});
  // Applies the rule for the first entry, Track-At-Once, and then once more if a stored method
  // could be selected, so the box matches the list even when the stored position is out of range.
  cbWriteMethod_Click();
  if (selectPosition(*cbWriteMethod_, state().gAudioWriteMethod)) cbWriteMethod_Click();
}

void frmOptions::applyLanguageTexts() {
  // Not the start page's "Options" group caption: the dialog has a title of its own.
  setWindowTitle(framework::GetLangText(kOptions, 1, windowTitle()));
  QList<mainwindow::TextEntry> rows;
  mainwindow::TextTableBuilder t(rows);
  t.section("Options");
  // Each pair is the control's index followed by its text number: FRM(1) takes text 5. The tables
  // below read the same way.
  const std::pair<int, int> frames[] = {{0, 2}, {1, 5}, {2, 11}};
  for (const auto& [index, key] : frames) t.caption(key, named("FRM", index));
  const std::pair<int, int> boxes[] = {{0, 3}, {1, 4}, {2, 6}};
  for (const auto& [index, key] : boxes) t.caption(key, named("OPT", index));
  const std::pair<int, int> buttons[] = {{kOk, 43}, {kCancel, 44}, {kResetDefault, 42}};
  for (const auto& [index, key] : buttons) t.caption(key, named("cmd", index));
  const std::pair<int, int> labels[] = {{2, 7}, {0, 12}, {7, 32}, {4, 37}, {8, 38}};
  for (const auto& [index, key] : labels) t.caption(key, named("DESC", index));
  rows << EncoderTabs::textRows({named("DESC", 1), named("DESC", 3)});
  // The rows are collected first and applied together here, so the label's size is taken only
  // after its final text is in place.
  mainwindow::ApplyTextTable(*this, rows);
  // A translated label may be wider or narrower than the English one. The label is fitted to its
  // text, then the list is moved to start Px(200) past its right edge, at its old height.
  methodLabel_->adjustSize();
  cbWriteMethod_->move(methodLabel_->x() + methodLabel_->width() + Px(kMethodListGap),
                       cbWriteMethod_->y());
}

void frmOptions::cmd_Click(int index) {
  switch (index) {
    case kOk: onOk(); break;
    case kCancel: reject(); break;
    // Changes the controls only and leaves the dialog open; the settings are written when OK is
    // chosen.
    case kResetDefault: doInitOptionLists(); break;
    default: break;
  }
}

void frmOptions::cbWriteMethod_Click() {
  ApplyWriteMethodRule(cbWriteMethod_->currentIndex(), *OPT_[2]);
}

// Writes list positions, not texts: "Secure Mode" is stored as 2. Inserting or reordering entries
// in doInitOptionLists or fillWriteMethods would change what stored settings mean. The play sound,
// bad disc and Finalize flags are not written here, as Form_Load handed them to bindFlag.
void frmOptions::storeOwnValues() {
  audio::TunemateState& s = state();
  s.gAudioWriteMethod = positionOf(*cbWriteMethod_);
  s.gAudioReadMode = positionOf(*cbReadSector_);
  s.gAudioErrorRetry = positionOf(*cbReadError_);
  s.gAudioErrorAction = positionOf(*cbErrorAction_);
  s.gMP3SampleRate = positionOf(*CTAB_->cbMP3SampleRate);
  s.gMP3Channel = positionOf(*CTAB_->cbMP3Channel);
  s.gMP3Bitrate = static_cast<std::int16_t>(CTAB_->ctSlideMP3Bitrate->value());
  s.gMP3Quality = static_cast<std::int16_t>(CTAB_->ctSlideMP3Quality->value());
  s.gOGGSampleRate = positionOf(*CTAB_->cbOGGSampleRate);
  s.gOGGChannel = positionOf(*CTAB_->cbOGGChannel);
  s.gOGGBitrate = static_cast<std::int16_t>(CTAB_->ctSlideOGGBitrate->value());
  s.gOGGQuality = static_cast<std::int16_t>(CTAB_->ctSlideOGGQuality->value());
  s.gOGGQualityEnabled = CTAB_->ckQuality->isChecked();
  s.gWMAFormat = positionOf(*CTAB_->cbWMAFormat);
}

}  // namespace tunemate
