/*
 * Builds the four encoder tabs, fills their lists and keeps the bitrate captions and the OGG
 * quality switch in step with the controls. The constructor creates the controls first and
 * connects their signals afterwards, so building runs no handler. The sample-rate, channel and WMA
 * lists are filled by separate calls, which clear them first. Texts come from section "Options" by
 * number, and textRows finds frames and labels by object name, so the names there and at creation
 * must match.
 */
#include "audio/mainwindow/encoder_tabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include "audio/tasks/encoder_tables.h"
#include "audiolib/audio_file.h"
#include "framework/lang_text.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"

namespace tunemate {
namespace {

using mainwindow::Indexed;
using mainwindow::layout::Px;
using mainwindow::PageBuilder;
using mainwindow::Place;

const QString kOptions = QStringLiteral("Options");
// Row of "Stereo" in kModes and so in both channel lists; reordering the modes means changing this
// too.
constexpr int kStereo = 1;
constexpr int kCdSampleRate = 6;  // 44100 Hz
constexpr int kBitrateDesignPosition = 9;
constexpr int kQualityDesignPosition = 5;
constexpr int kMp3LastQuality = 9;
constexpr int kOggLastQuality = 10;

QString optionText(int number, const char* english) {
  return framework::GetLangText(kOptions, number, QString::fromUtf8(english));
}

// The frame owns the control as its Qt parent. The slider spans 120 to 3900 of a 4020-wide frame,
// leaving 120 free on either side.
QSlider* slider(QWidget& frame, const QString& name, int last, int position) {
  auto* control = new QSlider(Qt::Horizontal, &frame);
  control->setObjectName(name);
  // The range goes first, because QSlider clamps a value to the range in force when it is set.
  control->setRange(0, last);
  control->setValue(position);
  control->setPageStep(1);
  control->setTickPosition(QSlider::TicksBelow);
  control->setGeometry(Px(120), Px(270),
                       Px(3780), Px(420));
  return control;
}

/// A frame of a tab page holding one list.
QComboBox* listFrame(PageBuilder& page, QGroupBox*& frame, const QString& frameName, int top,
                     const QString& caption, const QString& listName) {
  // The new frame goes back through the reference, the list through the return value, so one call
  // sets both members.
  frame = page.frame(frameName, {120, top, 1900, 780}, caption);
  return page.inside(*frame).list(listName, {120, 330, 1660, 345});
}

void fillSampleRates(QComboBox& list) {
  list.clear();
  for (int rate : audio::kSampleRates) list.addItem(QString::number(rate));
  list.setCurrentIndex(kCdSampleRate);
}

// The texts are numbered from 15: MP3 with 5 modes uses 15 to 19, OGG with 2 uses 15 and 16.
// `modes` must not exceed the five entries of kModes, or the loop reads past the array. Each call
// puts the choice back to Stereo.
void fillChannels(QComboBox& list, int modes) {
  static const char* const kModes[] = {"Mono", "Stereo", "Joint Stereo", "Forced Joint Stereo",
                                       "Dual Channels"};
  list.clear();
  for (int mode = 0; mode < modes; ++mode) list.addItem(optionText(15 + mode, kModes[mode]));
  list.setCurrentIndex(kStereo);
}

}  // namespace

// The slider position is an index, which BitrateOf turns into kbit. If it gives 128, the English
// caption reads "Bitrate (128 kbit)".
QString BitrateCaption(int position) {
  return optionText(20, "Bitrate") + QStringLiteral(" (") +
         QString::number(audio::BitrateOf(position)) + QStringLiteral(" kbit)");
}

EncoderTabs::EncoderTabs(const QString& objectName, const LabelNames& labels, QWidget* parent)
    : QTabWidget(parent) {
  setObjectName(objectName);
  // addTab numbers the pages in call order, so these four calls must stay in the order of the enum
  // Tab, where MP3 is 0 and WAV is 3.
  buildMp3Tab();
  buildOggTab();
  buildWmaTab(labels.wma);
  buildWavTab(labels.wav);
  // valueChanged also fires when code moves a slider, but not when it sets the position already
  // held. Construction therefore leaves the plain "Bitrate (kbit)" captions until a slider changes
  // or the handler is called directly.
  connect(ctSlideMP3Bitrate, &QSlider::valueChanged, this, &EncoderTabs::doShowMP3Bitrate);
  connect(ctSlideOGGBitrate, &QSlider::valueChanged, this, &EncoderTabs::doShowOGGBitrate);
  // setChecked does not emit clicked, which is why setQualityEnabled calls the handler itself.
  connect(ckQuality, &QCheckBox::clicked, this, &EncoderTabs::ckQuality_Click);
}

void EncoderTabs::buildMp3Tab() {
  // Created without a parent; addTab makes the page a descendant of the tab control, which then
  // deletes it.
  auto* tab = new QWidget;
  addTab(tab, QStringLiteral("MP3"));
  PageBuilder page(*tab);
  cbMP3SampleRate = listFrame(page, GroupBoxSampleRate[0], Indexed(QStringLiteral("GroupBoxSampleRate"), 0),
                              60, QStringLiteral("Sample Rate (Hz)"), QStringLiteral("cbMP3SampleRate"));
  cbMP3Channel = listFrame(page, frmChMode[0], Indexed(QStringLiteral("frmChMode"), 0), 900,
                           QStringLiteral("Channels"), QStringLiteral("cbMP3Channel"));

  gpMP3Bitrate = page.frame(QStringLiteral("gpMP3Bitrate"), {2160, 60, 4020, 1080},
                            QStringLiteral("Bitrate (kbit)"));
  PageBuilder bitrate = page.inside(*gpMP3Bitrate);
  ctSlideMP3Bitrate = slider(*gpMP3Bitrate, QStringLiteral("ctSlideMP3Bitrate"),
                             audio::kLastBitratePosition, kBitrateDesignPosition);
  LabelPoorQuality[0] = bitrate.label(Indexed(QStringLiteral("LabelPoorQuality"), 0),
                                      {120, 720, 1500, 255}, QStringLiteral("poor"));
  LabelBestQuality[0] = bitrate.label(Indexed(QStringLiteral("LabelBestQuality"), 0),
                                      {2400, 720, 1500, 255}, QStringLiteral("best"));
  // The label ends at 2400 + 1500 = 3900, the slider's right end, so right alignment puts the text
  // under the last position.
  LabelBestQuality[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  frmQuality = page.frame(Indexed(QStringLiteral("frmQuality"), 0), {2160, 1200, 4020, 1080},
                          QStringLiteral("Encoder Quality"));
  PageBuilder quality = page.inside(*frmQuality);
  ctSlideMP3Quality = slider(*frmQuality, QStringLiteral("ctSlideMP3Quality"), kMp3LastQuality,
                             kQualityDesignPosition);
  LabelBetter = quality.label(QStringLiteral("LabelBetter"), {120, 720, 1500, 255},
                              QStringLiteral("better"));
  LabelFaster = quality.label(QStringLiteral("LabelFaster"), {2400, 720, 1500, 255},
                              QStringLiteral("faster"));
  LabelFaster->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void EncoderTabs::buildOggTab() {
  auto* tab = new QWidget;
  addTab(tab, QStringLiteral("OGG"));
  PageBuilder page(*tab);
  cbOGGSampleRate = listFrame(page, GroupBoxSampleRate[1], Indexed(QStringLiteral("GroupBoxSampleRate"), 1),
                              60, QStringLiteral("Sample Rate (Hz)"), QStringLiteral("cbOGGSampleRate"));
  cbOGGChannel = listFrame(page, frmChMode[1], Indexed(QStringLiteral("frmChMode"), 1), 900,
                           QStringLiteral("Channels"), QStringLiteral("cbOGGChannel"));

  gpOGGBitrate = page.frame(QStringLiteral("gpOGGBitrate"), {2160, 60, 4020, 1080},
                            QStringLiteral("Bitrate (kbit)"));
  PageBuilder bitrate = page.inside(*gpOGGBitrate);
  ctSlideOGGBitrate = slider(*gpOGGBitrate, QStringLiteral("ctSlideOGGBitrate"),
                             audio::kLastBitratePosition, kBitrateDesignPosition);
  LabelPoorQuality[1] = bitrate.label(Indexed(QStringLiteral("LabelPoorQuality"), 1),
                                      {120, 720, 1500, 255}, QStringLiteral("poor"));
  LabelBestQuality[1] = bitrate.label(Indexed(QStringLiteral("LabelBestQuality"), 1),
                                      {2400, 720, 1500, 255}, QStringLiteral("best"));
  LabelBestQuality[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The box sits on the page and not inside the quality frame: a disabled group box disables its
  // children, and the box could then no longer be ticked.
  ckQuality = page.check(QStringLiteral("ckQuality"), {2280, 1170, 3600, 285},
                         QStringLiteral("Quality Enabled"));
  gpOGGQuality = page.frame(QStringLiteral("gpOGGQuality"), {2160, 1470, 4020, 1020},
                            QStringLiteral("Quality (Compression)"));
  PageBuilder quality = page.inside(*gpOGGQuality);
  ctSlideOGGQuality = slider(*gpOGGQuality, QStringLiteral("ctSlideOGGQuality"), kOggLastQuality,
                             kQualityDesignPosition);
  LabelLowQuality = quality.label(QStringLiteral("LabelLowQuality"), {120, 690, 1500, 255},
                                  QStringLiteral("low"));
  LabelHighQuality = quality.label(QStringLiteral("LabelHighQuality"), {2400, 690, 1500, 255},
                                   QStringLiteral("high"));
  LabelHighQuality->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  gpOGGQuality->setEnabled(false);
}

void EncoderTabs::buildWmaTab(const QString& labelName) {
  auto* tab = new QWidget;
  addTab(tab, QStringLiteral("WMA"));
  PageBuilder page(*tab);
  wmaLabel = page.label(labelName, {120, 150, 6000, 300},
                        QStringLiteral("WMA format (Windows Profile):"));
  cbWMAFormat = page.list(QStringLiteral("cbWMAFormat"), {120, 480, 5400, 345});
}

void EncoderTabs::buildWavTab(const QString& labelName) {
  auto* tab = new QWidget;
  addTab(tab, QStringLiteral("WAV"));
  PageBuilder page(*tab);
  wavLabel = page.label(labelName, {120, 150, 6000, 300},
                        QStringLiteral("Uncompressed WAV PCM, 44100 Hz, 16-bit, Stereo"));
}

void EncoderTabs::fillListDefaults() {
  fillSampleRates(*cbMP3SampleRate);
  fillChannels(*cbMP3Channel, 5);
  fillSampleRates(*cbOGGSampleRate);
  fillChannels(*cbOGGChannel, 2);
  setQualityEnabled(false);
}

int EncoderTabs::fillWmaFormats() {
  audiolib::WmaEncoder encoder;
  encoder.init({});
  cbWMAFormat->clear();
  const int formats = encoder.formatCount();
  // Encoder formats count from 1 but list rows from 0, so row 0 is format 1 and row 4 is format 5.
  // selectFormat comes first because formatDescription takes no number. With no formats the list
  // stays empty and 0 is returned.
  for (int number = 1; number <= formats; ++number) {
    encoder.selectFormat(number);
    cbWMAFormat->addItem(encoder.formatDescription());
  }
  return formats;
}

void EncoderTabs::doShowMP3Bitrate(int position) { gpMP3Bitrate->setTitle(BitrateCaption(position)); }

void EncoderTabs::doShowOGGBitrate(int position) { gpOGGBitrate->setTitle(BitrateCaption(position)); }

void EncoderTabs::ckQuality_Click() {
  const bool enabled = ckQuality->isChecked();
  gpOGGQuality->setEnabled(enabled);
  // Qt keeps a widget that was disabled directly off even when its parent is enabled again, so the
  // slider must be switched together with its frame.
  ctSlideOGGQuality->setEnabled(enabled);
}

void EncoderTabs::setQualityEnabled(bool enabled) {
  ckQuality->setChecked(enabled);
  ckQuality_Click();
}

QList<mainwindow::TextEntry> EncoderTabs::textRows(const LabelNames& labels) {
  QList<mainwindow::TextEntry> rows;
  mainwindow::TextTableBuilder t(rows);
  t.section("Options");
  // Format 0 is MP3 and 1 is OGG, matching the index in names such as "frmChMode(1)". Shared
  // captions use the same text numbers for both; the quality captions differ, 23 to 25 for MP3 and
  // 26 to 29 for OGG.
  for (int format = 0; format < 2; ++format) {
    const QString bitrate = format == 0 ? QStringLiteral("gpMP3Bitrate") : QStringLiteral("gpOGGBitrate");
    t.literal(13, Indexed(QStringLiteral("GroupBoxSampleRate"), format), "Sample Rate", " (Hz)")
        .caption(14, Indexed(QStringLiteral("frmChMode"), format))
        .literal(20, bitrate, "Bitrate", " (kbit)");
    if (format == 0) {
      t.caption(23, Indexed(QStringLiteral("frmQuality"), 0));
    } else {
      t.caption(26, QStringLiteral("gpOGGQuality"));
    }
    t.caption(21, Indexed(QStringLiteral("LabelPoorQuality"), format))
        .caption(22, Indexed(QStringLiteral("LabelBestQuality"), format));
    if (format == 0) {
      t.caption(24, QStringLiteral("LabelBetter")).caption(25, QStringLiteral("LabelFaster"));
    } else {
      t.caption(27, QStringLiteral("LabelLowQuality"))
          .caption(28, QStringLiteral("LabelHighQuality"))
          .caption(29, QStringLiteral("ckQuality"));
    }
  }
  t.caption(30, labels.wma).caption(31, labels.wav);
  return rows;
}

}  // namespace tunemate
