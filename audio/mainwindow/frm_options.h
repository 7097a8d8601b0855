#pragma once
// frmOptions: the audio application's options dialog ("Default Options"). It edits the stored
// settings of audio::TunemateState: the chime and the separation of bad discs, the write
// method with its Finalize box, and the rip settings (read mode, read attempts, error action,
// and the MP3, OGG and WMA encoders). Made anew at each opening from the globals; OK stores
// every value, has the main window write the settings file and sets the start page's boxes;
// Cancel and the close box store nothing; Reset Default puts the lists back to their defaults
// (the sliders, the write method and the three boxes keep theirs). The main window's pages
// take the new settings at their next control set-up. Thread: UI only.
#include <array>

#include "framework/shell/options_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tunemate {

class EncoderTabs;

class frmOptions final : public mainwindow::OptionsDialog {
  Q_OBJECT

 public:
  enum Command { kOk = 0, kCancel = 1, kResetDefault = 2 };

  explicit frmOptions(mainwindow::OptionsWindowHost host, QWidget* parent = nullptr);

  /// The one handler of the three buttons, by index: kOk, kCancel, kResetDefault.
  void cmd_Click(int index);
  /// The Finalize box as the chosen write method asks.
  void cbWriteMethod_Click();

  QGroupBox* FRM(int index) const { return FRM_.at(index); }
  QCheckBox* OPT(int index) const { return OPT_.at(index); }
  QPushButton* cmd(int index) const { return cmd_.at(index); }
  QComboBox* cbWriteMethod() const { return cbWriteMethod_; }
  QComboBox* cbReadSector() const { return cbReadSector_; }
  QComboBox* cbReadError() const { return cbReadError_; }
  QComboBox* cbErrorAction() const { return cbErrorAction_; }
  EncoderTabs& tabs() const { return *CTAB_; }

 private:
  void buildControls();
  void Form_Load();
  void doInitOptionLists();
  void doLoadOptionValues();
  void fillWriteMethods();
  void applyLanguageTexts();
  void storeOwnValues() override;

  std::array<QGroupBox*, 3> FRM_{};
  std::array<QCheckBox*, 3> OPT_{};
  std::array<QPushButton*, 3> cmd_{};
  QLabel* methodLabel_ = nullptr;  // DESC(2)
  QComboBox* cbWriteMethod_ = nullptr;
  EncoderTabs* CTAB_ = nullptr;
  QComboBox* cbReadSector_ = nullptr;
  QComboBox* cbReadError_ = nullptr;
  QComboBox* cbErrorAction_ = nullptr;
};

}  // namespace tunemate
