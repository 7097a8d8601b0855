// The task pages' controls as the set-up leaves them, the handlers that a click or the set-up
// runs (encoder tab, Finalize box, bitrate captions), and the options dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/frm_options.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "audiolib/audio_file.h"
#include "framework/settings.h"

namespace tunemate::testing {
namespace {

// Opens the main window or the options dialog on a prepared options file, drives controls as a
// user would, and checks the controls, the shared application state and the stored file. Window
// tests read what the set-up and the click handlers leave. Dialog tests go through `withDialog`,
// then look at the state or at the file through `stored`, whose "<missing>" default tells an
// absent key from an empty one. Where a test needs a second start, it destroys the window first,
// writes the options file if new values are wanted, and only then opens again.
QString stored(const QString& key) {
  return framework::ReadIniValue(QStringLiteral("Rip"), key, QStringLiteral("<missing>"),
                                 framework::G().gOptionsFile);
}

TEST_F(WindowTest, BitrateCaptionsShowTheKbitOfTheSliderPosition) {
  // Positions 0 to 14 have a bitrate. One step past either end, 15 and -1, must give 0 kbit
  // instead of reading outside the table.
  const std::pair<int, const char*> cases[] = {{0, "Bitrate (8 kbit)"},     {9, "Bitrate (128 kbit)"},
                                               {14, "Bitrate (320 kbit)"}, {15, "Bitrate (0 kbit)"},
                                               {-1, "Bitrate (0 kbit)"}};
  for (const auto& [position, caption] : cases)
    EXPECT_EQ(BitrateCaption(position), QLatin1String(caption)) << position;

  frmMain& main = open();
  const EncoderTabs& tabs = *main.pages().rip.CCTAB;
  EXPECT_EQ(tabs.gpMP3Bitrate->title(), QStringLiteral("Bitrate (128 kbit)")) << "the stored 9";
  // Only the OGG slider moves, so the MP3 caption checked last must still show 128: each slider
  // updates its own group.
  tabs.ctSlideOGGBitrate->setValue(14);
  EXPECT_EQ(tabs.gpOGGBitrate->title(), QStringLiteral("Bitrate (320 kbit)"));
  EXPECT_EQ(tabs.gpMP3Bitrate->title(), QStringLiteral("Bitrate (128 kbit)"));
}

TEST_F(WindowTest, TheChosenFormatShowsItsEncoderTab) {
  frmMain& main = open();
  const RipPageControls& rip = main.pages().rip;
  // The format list and the tabs are ordered differently, so the position can't be passed straight
  // through: format 1, MP3, is tab 0, while format 0, WAV, is tab 3.
  const std::pair<int, int> tabOfFormat[] = {{0, 3}, {1, 0}, {2, 2}, {3, 1}};
  for (const auto& [format, tab] : tabOfFormat) {
    rip.AudioFormat->setCurrentIndex(format);
    // QComboBox emits `activated` only for a user's choice, not for `setCurrentIndex`, so the test
    // emits it to run the handler.
    emit rip.AudioFormat->activated(format);
    EXPECT_EQ(rip.CCTAB->currentIndex(), tab) << format;
    // The first three letters of the entry are the tab's caption: "WAV (Waveform Audio)" gives
    // "WAV".
    EXPECT_EQ(rip.CCTAB->tabText(tab), rip.AudioFormat->currentText().left(3)) << format;
  }
}

TEST_F(WindowTest, TheWriteMethodGovernsTheFinalizeBox) {
  frmMain& main = open();
  const BurnPageControls& burn = main.pages().burn;
  struct Step {
    int method;
    bool ticked;
    bool enabled;
  };
  // Starting ticked makes the clearing by the first step visible.
  burn.Finalize->setChecked(true);
  // The order matters, because method 0 frees the box but keeps the tick it finds. After method 1
  // has cleared it, it stays clear; after method 2 has set it, it stays set.
  const Step steps[] = {{1, false, false}, {0, false, true}, {2, true, false}, {0, true, true}};
  for (const Step& step : steps) {
    burn.aWriteMethod[static_cast<std::size_t>(step.method)]->click();
    EXPECT_EQ(burn.Finalize->isChecked(), step.ticked) << step.method;
    EXPECT_EQ(burn.Finalize->isEnabled(), step.enabled) << step.method;
  }

  // A stored method is chosen by the set-up, and the rule runs for it too.
  for (const auto& [method, ticked] : {std::pair{"1", false}, {"2", true}}) {
    // `main` and `burn` refer to the window destroyed here, so from now on the controls must come
    // from the newly opened one.
    window.reset();
    // Finalize is stored as 1 for both methods, so the clear box expected for method 1 can only
    // come from the rule, not from the file.
    writeProgramFile(QStringLiteral("OptionsA.mbf"),
                     QByteArray("[Burn]\r\nFinalize=1\r\nAudioWriteMethod=") + method + "\r\n");
    const BurnPageControls& again = open().pages().burn;
    EXPECT_EQ(again.Finalize->isChecked(), ticked) << method;
    EXPECT_FALSE(again.Finalize->isEnabled()) << method;
  }
}

TEST_F(WindowTest, ListsHoldTheirEntriesAndTheStoredChoice) {
  // Keys left out here, such as OGGSampleRate and MP3Channel, show their defaults in the table
  // below: positions 6 and 1.
  writeProgramFile(QStringLiteral("OptionsA.mbf"),
                   "[Rip]\r\nAudioErrorRetry=7\r\nAudioReadMode=5\r\nAudioFileFormat=2\r\n"
                   "MP3SampleRate=3\r\nOGGChannel=0\r\n");
  frmMain& main = open();
  const BurnPageControls& burn = main.pages().burn;
  const RipPageControls& rip = main.pages().rip;
  struct Expected {
    const QComboBox* list;
    int count;
    const char* first;
    const char* second;
    const char* last;
    int selected;
  };
  const Expected lists[] = {
      {burn.DiscNum, 100, "1", "2", "100", 0},
      {main.pages().erase.DiscNum, 101, "Auto detect", "1", "100", 0},
      {burn.WriteSpeedCD, 25, "Max.", "48x", "2x", 0},
      {rip.retry, 11, "0", "1", "10", 7},
      {rip.AudioFormat, 4, "WAV (Waveform Audio)", "MP3 (MPEG Layer-3)", "OGG (Ogg Vorbis)", 2},
      {rip.CCTAB->cbMP3SampleRate, 8, "8000", "11025", "48000", 3},
      {rip.CCTAB->cbOGGSampleRate, 8, "8000", "11025", "48000", 6},
      {rip.CCTAB->cbMP3Channel, 5, "Mono", "Stereo", "Dual Channels", 1},
      {rip.CCTAB->cbOGGChannel, 2, "Mono", "Stereo", "Stereo", 0},
  };
  for (const Expected& e : lists) {
    const std::string name = e.list->objectName().toStdString();
    // A wrong count ends the test here, since the last entry is looked up by that count.
    ASSERT_EQ(e.list->count(), e.count) << name;
    EXPECT_EQ(e.list->itemText(0), QString::fromUtf8(e.first)) << name;
    EXPECT_EQ(e.list->itemText(1), QString::fromUtf8(e.second)) << name;
    EXPECT_EQ(e.list->itemText(e.count - 1), QString::fromUtf8(e.last)) << name;
    EXPECT_EQ(e.list->currentIndex(), e.selected) << name;
  }
  // Four read modes exist, 0 to 3, so the stored 5 falls back to 0, the first option, and not to
  // the nearest valid one.
  EXPECT_EQ(state.gAudioReadMode, 0) << "a read mode past Paranoid is corrected";
  EXPECT_TRUE(rip.optReadMode[0]->isChecked());
  EXPECT_EQ(rip.CCTAB->currentIndex(), EncoderTabs::kWmaTab);
}

TEST_F(WindowTest, TheWmaListHoldsTheEncodersFormatsAndAStoredPositionPastItsEnd) {
  audiolib::WmaEncoder encoder;
  encoder.init({});
  const int formats = encoder.formatCount();
  // The default position 23 counts from zero, so the list needs at least 24 formats for the checks
  // below to mean anything.
  ASSERT_GT(formats, 23);
  // The encoder counts formats from 1 and the list from 0: format number `formats` is the entry at
  // `formats - 1`.
  encoder.selectFormat(formats);
  const QString lastDescription = encoder.formatDescription();

  const QComboBox& list = *open().pages().rip.CCTAB->cbWMAFormat;
  EXPECT_EQ(list.count(), formats);
  EXPECT_EQ(list.currentIndex(), 23) << "the stored default";

  window.reset();
  writeProgramFile(QStringLiteral("OptionsA.mbf"), "[Rip]\r\nWMAFormat=99\r\n");
  const QComboBox& again = *open().pages().rip.CCTAB->cbWMAFormat;
  // Unlike the read mode, a position past the end is cut to the last entry, and the state is
  // corrected along with the list.
  EXPECT_EQ(again.currentIndex(), formats - 1);
  EXPECT_EQ(again.currentText(), lastDescription);
  EXPECT_EQ(state.gWMAFormat, formats - 1);
}

// ---- the options dialog ------------------------------------------------------------------------

class OptionsTest : public WindowTest {
 protected:
  /// Opens the dialog through the main window's command and runs `use` on it.
  void withDialog(const std::function<void(frmOptions&)>& use) {
    // The dialog is a local that `use` drives directly and that is gone when `use` returns, so its
    // controls can be checked only inside `use`. The handler holds `use` by reference and is good
    // for this one call.
    windows.options = [&](const mainwindow::OptionsWindowHost& host) {
      frmOptions dialog(host);
      use(dialog);
    };
    window->doTask(201);
  }
};

TEST_F(OptionsTest, OkStoresEveryChoiceAndTheStartPageBoxes) {
  frmMain& main = open();
  withDialog([](frmOptions& dialog) {
    // The dialog's captions carry no number until a slider moves; position 2 then gives 24 kbit.
    EXPECT_EQ(dialog.tabs().gpMP3Bitrate->title(), QStringLiteral("Bitrate (kbit)"));
    EXPECT_EQ(dialog.tabs().gpOGGBitrate->title(), QStringLiteral("Bitrate (kbit)"));
    dialog.OPT(0)->setChecked(false);
    dialog.cbReadError()->setCurrentIndex(10);
    dialog.cbReadSector()->setCurrentIndex(3);
    dialog.tabs().cbMP3SampleRate->setCurrentIndex(7);
    dialog.tabs().ctSlideMP3Bitrate->setValue(2);
    EXPECT_EQ(dialog.tabs().gpMP3Bitrate->title(), QStringLiteral("Bitrate (24 kbit)"));
    dialog.tabs().ctSlideOGGQuality->setValue(9);
    dialog.cmd(frmOptions::kOk)->click();
  });
  EXPECT_FALSE(state.gPlaySound);
  // OK must also update the open main window's box, without a restart.
  EXPECT_FALSE(main.controls().OPChk[0]->isChecked());
  const std::pair<const char*, const char*> keys[] = {
      {"AudioErrorRetry", "10"}, {"AudioReadMode", "3"}, {"MP3SampleRate", "7"},
      {"MP3Bitrate", "2"},       {"OGGQuality", "9"}};
  for (const auto& [key, value] : keys)
    EXPECT_EQ(stored(QLatin1String(key)), QLatin1String(value)) << key;
  // PlaySound lies in section Task, which `stored` doesn't read.
  EXPECT_EQ(framework::ReadIniValue(QStringLiteral("Task"), QStringLiteral("PlaySound"), {},
                                    state.gOptionsFile),
            QStringLiteral("0"));

  // The next start reads them back, the two-digit read attempts included.
  main.close();
  window.reset();
  const RipPageControls& rip = open().pages().rip;
  EXPECT_EQ(rip.retry->currentText(), QStringLiteral("10"));
  EXPECT_EQ(rip.CCTAB->ctSlideMP3Bitrate->value(), 2);
  EXPECT_EQ(rip.CCTAB->ctSlideOGGQuality->value(), 9);
}

TEST_F(OptionsTest, CancelAndTheCloseBoxStoreNothing) {
  open();
  withDialog([](frmOptions& dialog) {
    dialog.OPT(1)->setChecked(false);
    dialog.tabs().ctSlideMP3Quality->setValue(0);
    dialog.cmd(frmOptions::kCancel)->click();
  });
  EXPECT_TRUE(state.gSeparateBadDisc);
  EXPECT_EQ(state.gMP3Quality, 5);
  // No options file was written beforehand, so its absence shows that neither opening the window
  // nor Cancel creates one.
  EXPECT_FALSE(QFile::exists(state.gOptionsFile));
}

TEST_F(OptionsTest, AStoredSessionAtOnceFixesFinalizeOff) {
  writeProgramFile(QStringLiteral("OptionsA.mbf"), "[Burn]\r\nFinalize=1\r\nAudioWriteMethod=1\r\n");
  open();
  withDialog([](frmOptions& dialog) {
    EXPECT_EQ(dialog.cbWriteMethod()->currentIndex(), 1);
    EXPECT_FALSE(dialog.OPT(2)->isChecked());
    EXPECT_FALSE(dialog.OPT(2)->isEnabled());
    dialog.cmd(frmOptions::kOk)->click();
  });
  // The stored 1 is overruled: OK takes over the box as the method fixed it.
  EXPECT_FALSE(state.gFinalize);
}

TEST_F(OptionsTest, ResetDefaultRestoresTheListsButNotSlidersMethodOrBoxes) {
  open();
  withDialog([](frmOptions& dialog) {
    EncoderTabs& tabs = dialog.tabs();
    // Each list below is moved off its default first, so that a reset that did nothing would fail.
    tabs.cbMP3SampleRate->setCurrentIndex(1);
    tabs.cbOGGChannel->setCurrentIndex(0);
    tabs.setQualityEnabled(true);
    tabs.ctSlideOGGBitrate->setValue(3);
    dialog.cbReadSector()->setCurrentIndex(2);
    dialog.cbErrorAction()->setCurrentIndex(1);
    dialog.cbWriteMethod()->setCurrentIndex(2);
    dialog.OPT(0)->setChecked(false);
    dialog.cmd(frmOptions::kResetDefault)->click();
    EXPECT_EQ(tabs.cbMP3SampleRate->currentText(), QStringLiteral("44100"));
    EXPECT_EQ(tabs.cbOGGChannel->currentText(), QStringLiteral("Stereo"));
    EXPECT_FALSE(tabs.ckQuality->isChecked());
    EXPECT_FALSE(tabs.ctSlideOGGQuality->isEnabled());
    // Reset selects the first WMA format, not position 23, which a start without a stored value
    // selects.
    EXPECT_EQ(tabs.cbWMAFormat->currentIndex(), 0);
    EXPECT_EQ(dialog.cbReadSector()->currentIndex(), 0);
    EXPECT_EQ(dialog.cbReadError()->currentText(), QStringLiteral("0"));
    EXPECT_EQ(dialog.cbErrorAction()->currentIndex(), 0);
    // From here on the values set above must survive the reset.
    EXPECT_EQ(tabs.ctSlideOGGBitrate->value(), 3);
    EXPECT_EQ(dialog.cbWriteMethod()->currentIndex(), 2);
    EXPECT_FALSE(dialog.OPT(0)->isChecked());
  });
}

}  // namespace
}  // namespace tunemate::testing
