#pragma once
// The encoder settings of ripped tracks as the rip page and the options dialog both show them:
// a tab control with the tabs "MP3", "OGG", "WMA" and "WAV" (captions never translated), the
// sample-rate and channel lists, the bitrate and quality sliders, the "Quality Enabled" box
// of OGG and the WMA encoder's list of formats. Each instance works on its own controls; their
// object names are the design's ("cbMP3SampleRate", "GroupBoxSampleRate(0)", ...), except the
// two labels of the WMA and WAV tabs, which the owner names.
//
// Handlers that the program runs as a user's click would: ckQuality_Click (the quality switch)
// and the bitrate captions; a bitrate slider that moves writes its caption itself.
// Thread: UI.
#include <QString>
#include <QTabWidget>
#include <array>

#include "framework/shell/language_table.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;

namespace tunemate {

class EncoderTabs final : public QTabWidget {
  Q_OBJECT

 public:
  enum Tab { kMp3Tab = 0, kOggTab = 1, kWmaTab = 2, kWavTab = 3 };

  /// The names of the labels on the WMA and WAV tabs ("DESC(15)", "DESC(16)" on the rip page).
  struct LabelNames {
    QString wma;
    QString wav;
  };

  EncoderTabs(const QString& objectName, const LabelNames& labels, QWidget* parent);

  /// The first five steps of both windows' list defaults: the sample-rate lists at 44100, the
  /// channel lists (texts of section "Options") at Stereo, "Quality Enabled" unticked (its
  /// switch runs).
  void fillListDefaults();
  /// Fills the WMA list with the encoder's format descriptions, format 1 first; returns their
  /// number. Selects nothing.
  int fillWmaFormats();

  /// The caption of the bitrate frame: "Bitrate" (section "Options" 20), " (", the kbit value
  /// of `position` (0 outside the bitrate table) and " kbit)".
  void doShowMP3Bitrate(int position);
  void doShowOGGBitrate(int position);
  /// The quality switch: the OGG quality frame and slider are enabled exactly while
  /// "Quality Enabled" is ticked; the slider keeps its position.
  void ckQuality_Click();
  /// Ticks or unticks "Quality Enabled" and runs its switch.
  void setQualityEnabled(bool enabled);

  /// The lookups of the frame captions and labels of a panel whose WMA and WAV labels are
  /// named `labels` (section "Options"), in their order.
  static QList<mainwindow::TextEntry> textRows(const LabelNames& labels);

  std::array<QGroupBox*, 2> GroupBoxSampleRate{};  // MP3, OGG
  std::array<QGroupBox*, 2> frmChMode{};
  std::array<QLabel*, 2> LabelPoorQuality{};
  std::array<QLabel*, 2> LabelBestQuality{};
  QComboBox* cbMP3SampleRate = nullptr;
  QComboBox* cbMP3Channel = nullptr;
  QGroupBox* gpMP3Bitrate = nullptr;
  QSlider* ctSlideMP3Bitrate = nullptr;
  QGroupBox* frmQuality = nullptr;
  QSlider* ctSlideMP3Quality = nullptr;
  QLabel* LabelBetter = nullptr;
  QLabel* LabelFaster = nullptr;
  QComboBox* cbOGGSampleRate = nullptr;
  QComboBox* cbOGGChannel = nullptr;
  QGroupBox* gpOGGBitrate = nullptr;
  QSlider* ctSlideOGGBitrate = nullptr;
  QCheckBox* ckQuality = nullptr;
  QGroupBox* gpOGGQuality = nullptr;
  QSlider* ctSlideOGGQuality = nullptr;
  QLabel* LabelLowQuality = nullptr;
  QLabel* LabelHighQuality = nullptr;
  QLabel* wmaLabel = nullptr;
  QComboBox* cbWMAFormat = nullptr;
  QLabel* wavLabel = nullptr;

 private:
  void buildMp3Tab();
  void buildOggTab();
  void buildWmaTab(const QString& labelName);
  void buildWavTab(const QString& labelName);
};

/// The kbit caption of a bitrate frame for slider `position`.
QString BitrateCaption(int position);

}  // namespace tunemate
