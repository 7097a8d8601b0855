// doInitControls: the task pages' lists, grids and run controls in their starting state in the
// current language, the chime, and the stored settings put on the burn and rip pages. Every
// list is emptied before it is filled, so that the run after each change of language never
// piles entries up. A selection that the set-up makes runs the control's handler as a user's
// click would, also when the position was selected already.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <algorithm>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/write_method.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/shell/chime.h"
#include "framework/shell/grid.h"
#include "platform/program_folder.h"

namespace tunemate {
namespace {

constexpr int kMostCopies = 100;
constexpr int kFastestCd = 48;
constexpr int kSlowest = 2;
constexpr int kMostReadAttempts = 10;
constexpr int kEventRowMinTwips = 210;
constexpr int kTitleRowTwips = 300;
constexpr double kTitlePoints = 9.0;
constexpr int kPreferredWmaPosition = 38;
enum DesignPosition { kFirstRetry = 1, kMp3Format = 1 };

const QString kDefault = QStringLiteral("Default");
const QString kRip = QStringLiteral("Rip_AudioCD");

audio::TunemateState& state() { return framework::StateAs<audio::TunemateState>(framework::G()); }

/// Selects `position` of `list`; false, changing nothing, for a position outside the list.
bool selectPosition(QComboBox& list, int position) {
  if (position < 0 || position >= list.count()) return false;
  list.setCurrentIndex(position);
  return true;
}

/// Selects option `position` of a group; false for a position outside it.
template <std::size_t N>
bool chooseOption(const std::array<QRadioButton*, N>& options, int position) {
  if (position < 0 || position >= static_cast<int>(N)) return false;
  options[static_cast<std::size_t>(position)]->setChecked(true);
  return true;
}

/// A code above `last` becomes 0 (in the global too).
std::int16_t corrected(std::int16_t& code, int last) {
  if (code > last) code = 0;
  return code;
}

}  // namespace

void frmMain::doInitControls() {
  audio::TunemateState& s = state();
  InvalidTitleChars = QStringLiteral("./\\:*?\"<>|");
  const QString chime = QString::fromStdString(platform::resourcePath("Bin/CHIMES.WAV").string());
  if (framework::FileExists(chime)) PWAV().setSoundFile(chime);
  for (int page = 1; page <= kTaskPages; ++page) c_.page[page]->resetRunControls();

  BurnPageControls& burn = pages_.burn;
  // A change of language sets the controls up again: the titles being prepared are the user's
  // unsaved work and stay, with the title that was current.
  const framework::ListRows keptTitles = burnTitles_->titleRows();
  const int keptCurrent = burn.vsDisc->currentRow();
  const int keptCopies = std::max(0, burn.DiscNum->currentIndex());
  burn.DiscNum->clear();
  for (int copies = 1; copies <= kMostCopies; ++copies) burn.DiscNum->addItem(QString::number(copies));
  if (selectPosition(*burn.DiscNum, keptTitles.isEmpty() ? 0 : keptCopies)) doSetDiscButtons();
  QComboBox& discs = *pages_.erase.DiscNum;
  discs.clear();
  discs.addItem(framework::GetLangText(kDefault, 1, QStringLiteral("Auto detect")));
  for (int count = 1; count <= kMostCopies; ++count) discs.addItem(QString::number(count));
  selectPosition(discs, 0);
  burn.WriteSpeedCD->clear();
  burn.WriteSpeedCD->addItem(framework::GetLangText(kDefault, 3, QStringLiteral("Max.")));
  for (int speed = kFastestCd; speed >= kSlowest; speed -= 2)
    burn.WriteSpeedCD->addItem(QStringLiteral("%1x").arg(speed));
  selectPosition(*burn.WriteSpeedCD, 0);

  for (int page = 1; page <= kTaskPages; ++page) {
    c_.page[page]->controls().vsDiscLOG->setColumnHidden(2, true);
    c_.page[page]->formatEventList(kEventRowMinTwips, kTitleRowTwips, kTitlePoints);
  }
  c_.page[audio::kPageErase]->controls().vsDiscLOG->setColumnHidden(4, true);
  mainwindow::CutToTitleRow(*burn.vsDisc);
  for (int column : {0, 4}) burn.vsDisc->setColumnHidden(column, true);
  mainwindow::CutToTitleRow(*burn.vsContents);
  burn.vsContents->setColumnHidden(0, true);
  if (!keptTitles.isEmpty()) {
    burnTitles_->setTitleRows(keptTitles);
    if (keptCurrent > 0) burn.vsDisc->setCurrentCell(keptCurrent, 1);
  }
  doSetDiscButtons();
  burnTitles_->doSetContentButtons();
  RipPageControls& rip = pages_.rip;
  for (int column : {4, 5, 6}) rip.vsTrackList->setColumnHidden(column, true);

  rip.retry->clear();
  for (int attempts = 0; attempts <= kMostReadAttempts; ++attempts)
    rip.retry->addItem(QString::number(attempts));
  selectPosition(*rip.retry, kFirstRetry);
  selectPosition(*rip.retry, s.gAudioErrorRetry);

  rip.AudioFormat->clear();
  static const char* const kFormats[4] = {"WAV (Waveform Audio)", "MP3 (MPEG Layer-3)",
                                          "WMA (Windows Media Audio)", "OGG (Ogg Vorbis)"};
  for (int format = 0; format < 4; ++format)
    rip.AudioFormat->addItem(framework::GetLangText(kRip, 21 + format, QLatin1String(kFormats[format])));
  if (selectPosition(*rip.AudioFormat, kMp3Format)) AudioFormat_Click();
  if (selectPosition(*rip.AudioFormat, s.gAudioFileFormat)) AudioFormat_Click();

  chooseOption(rip.optReadMode, corrected(s.gAudioReadMode, 3));
  chooseOption(rip.optErrorAction, corrected(s.gAudioErrorAction, 2));
  if (selectPosition(*rip.AudioFormat, corrected(s.gAudioFileFormat, 3))) AudioFormat_Click();
  if (chooseOption(burn.aWriteMethod, corrected(s.gAudioWriteMethod, kDiscAtOnce)))
    aWriteMethod_Click();

  doInitFormatLists();
  EncoderTabs& tabs = *rip.CCTAB;
  selectPosition(*tabs.cbMP3SampleRate, s.gMP3SampleRate);
  selectPosition(*tabs.cbMP3Channel, s.gMP3Channel);
  tabs.ctSlideMP3Bitrate->setValue(s.gMP3Bitrate);
  tabs.ctSlideMP3Quality->setValue(s.gMP3Quality);
  tabs.doShowMP3Bitrate(s.gMP3Bitrate);
  selectPosition(*tabs.cbOGGSampleRate, s.gOGGSampleRate);
  selectPosition(*tabs.cbOGGChannel, s.gOGGChannel);
  tabs.ctSlideOGGBitrate->setValue(s.gOGGBitrate);
  tabs.ctSlideOGGQuality->setValue(s.gOGGQuality);
  tabs.doShowOGGBitrate(s.gOGGBitrate);
  tabs.setQualityEnabled(s.gOGGQualityEnabled);
  selectStoredWmaFormat();
  mainwindow::SetCellText(*rip.vsPH, 0, 0, s.gTempFolder);
}

void frmMain::doInitFormatLists() {
  EncoderTabs& tabs = *pages_.rip.CCTAB;
  tabs.fillListDefaults();
  const int formats = tabs.fillWmaFormats();
  if (formats > kPreferredWmaPosition) {
    tabs.cbWMAFormat->setCurrentIndex(kPreferredWmaPosition);
  } else if (formats > 0) {
    tabs.cbWMAFormat->setCurrentIndex(formats - 1);
  }
}

// A stored position past the end of the encoder's list means its last format.
void frmMain::selectStoredWmaFormat() {
  audio::TunemateState& s = state();
  QComboBox& formats = *pages_.rip.CCTAB->cbWMAFormat;
  if (formats.count() > 0 && s.gWMAFormat >= formats.count())
    s.gWMAFormat = static_cast<std::int16_t>(formats.count() - 1);
  selectPosition(formats, s.gWMAFormat);
}

}  // namespace tunemate
