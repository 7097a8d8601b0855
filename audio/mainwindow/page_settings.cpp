// The settings controls of frmMain's task pages: the handlers that a user's click runs (the
// control set-up runs them too), and the options of each page as the engines read them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/write_method.h"
#include "framework/settings.h"
#include "framework/shell/grid.h"
#include "framework/shell/task_page_frame.h"

namespace tunemate {
namespace {

audio::TunemateState& state() { return framework::StateAs<audio::TunemateState>(framework::G()); }

/// The position of the first chosen option of a group; `none` when none is chosen.
template <std::size_t N>
int firstChosen(const std::array<QRadioButton*, N>& options, int none) {
  for (std::size_t position = 0; position < N; ++position)
    if (options[position]->isChecked()) return static_cast<int>(position);
  return none;
}

std::int16_t leadingNumber(const QString& text) {
  return static_cast<std::int16_t>(framework::LeadingNumber(text));
}

}  // namespace

void frmMain::connectSettingsControls() {
  const RipPageControls& rip = pages_.rip;
  connect(rip.AudioFormat, &QComboBox::activated, this, &frmMain::AudioFormat_Click);
  for (QRadioButton* method : pages_.burn.aWriteMethod)
    connect(method, &QRadioButton::clicked, this, &frmMain::aWriteMethod_Click);
  connect(pages_.burn.DiscNum, &QComboBox::activated, this, &frmMain::doSetDiscButtons);
  // The rip page's bitrate and quality stand for the stored settings from the moment they
  // move, so that the settings file keeps the latest choice, made here or in the options
  // dialog.
  const EncoderTabs& tabs = *rip.CCTAB;
  const std::pair<QSlider*, std::int16_t audio::TunemateState::*> sliders[] = {
      {tabs.ctSlideMP3Bitrate, &audio::TunemateState::gMP3Bitrate},
      {tabs.ctSlideMP3Quality, &audio::TunemateState::gMP3Quality},
      {tabs.ctSlideOGGBitrate, &audio::TunemateState::gOGGBitrate},
      {tabs.ctSlideOGGQuality, &audio::TunemateState::gOGGQuality}};
  for (const auto& [slider, global] : sliders)
    connect(slider, &QSlider::valueChanged, this,
            [global](int position) { state().*global = static_cast<std::int16_t>(position); });
}

void frmMain::AudioFormat_Click() {
  // WAV, MP3, WMA and OGG by list position; the tabs are MP3, OGG, WMA, WAV.
  static constexpr int kTabOfFormat[4] = {EncoderTabs::kWavTab, EncoderTabs::kMp3Tab,
                                          EncoderTabs::kWmaTab, EncoderTabs::kOggTab};
  const int format = pages_.rip.AudioFormat->currentIndex();
  if (format >= 0 && format < 4) pages_.rip.CCTAB->setCurrentIndex(kTabOfFormat[format]);
}

void frmMain::aWriteMethod_Click() {
  ApplyWriteMethodRule(firstChosen(pages_.burn.aWriteMethod, -1), *pages_.burn.Finalize);
}

// ---- what the engines read ------------------------------------------------------------------------

audio::StartChoices frmMain::startChoices() {
  return {.playChime = c_.OPChk[0]->isChecked(), .separateBadDisc = c_.OPChk[1]->isChecked()};
}

audio::BurnOptions frmMain::burnOptions() {
  const BurnPageControls& burn = pages_.burn;
  const QComboBox& speed = *burn.WriteSpeedCD;
  return {.copies = leadingNumber(burn.DiscNum->currentText()),
          .totalDiscs = leadingNumber(burn.DiscQTY->text()),
          .writeMethod = static_cast<std::int16_t>(firstChosen(burn.aWriteMethod, 0)),
          .finalize = burn.Finalize->isChecked(),
          .writeSpeed = speed.currentIndex() == 0 ? 48 : leadingNumber(speed.currentText())};
}

QList<audio::BurnTitle> frmMain::burnTitles() {
  constexpr int kTitle = 2;
  constexpr int kTracks = 4;
  QList<audio::BurnTitle> titles;
  for (const QStringList& row : burnTitles_->titleRows())
    titles.append({row.value(kTitle), row.value(kTracks)});
  return titles;
}

audio::RipOptions frmMain::ripOptions() {
  const RipPageControls& rip = pages_.rip;
  const EncoderTabs& tabs = *rip.CCTAB;
  return {.folder = mainwindow::CellText(*rip.vsPH, 0, 0),
          .readMode = firstChosen(rip.optReadMode, 0),
          .retryCount = leadingNumber(rip.retry->currentText()),
          .errorAction = firstChosen(rip.optErrorAction, 0),
          .format = rip.AudioFormat->currentIndex(),
          .mp3SampleRate = tabs.cbMP3SampleRate->currentIndex(),
          .mp3Channel = tabs.cbMP3Channel->currentIndex(),
          .mp3Bitrate = tabs.ctSlideMP3Bitrate->value(),
          .mp3Quality = tabs.ctSlideMP3Quality->value(),
          .oggSampleRate = tabs.cbOGGSampleRate->currentIndex(),
          .oggChannel = tabs.cbOGGChannel->currentIndex(),
          .oggBitrate = tabs.ctSlideOGGBitrate->value(),
          .oggQuality = tabs.ctSlideOGGQuality->value(),
          .oggByQuality = tabs.ckQuality->isChecked(),
          .wmaFormat = tabs.cbWMAFormat->currentIndex()};
}

audio::EraseOptions frmMain::eraseOptions() {
  const ErasePageControls& erase = pages_.erase;
  return {.discCount = leadingNumber(erase.DiscNum->currentText()),
          .quick = erase.EraseMode[0]->isChecked(),
          .skipBlank = erase.SkipBlank->isChecked()};
}

void frmMain::setStopEnabled(bool enabled) {
  const int page = vars().TaskPage;
  if (page < 1 || page > kTaskPages) return;
  c_.page[static_cast<std::size_t>(page)]->controls().PBStop->setEnabled(enabled);
}

}  // namespace tunemate
