/*
 * Checks the options dialog in both directions: how it shows the shared state, and what it hands
 * back. Ticks and a chosen folder stay inside the dialog until OK, which stores them in the state,
 * asks its host to save and sets the two start page boxes. Cancel and the close box do none of
 * this. The fixture supplies a host that records those calls, and folder choices come from the
 * scripted prompt, so a folder must be queued before Browse is clicked.
 */
#include "burning/mainwindow/frm_options.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "framework/shell/option_settings.h"
#include "framework/testing/clipped_captions.h"
#include "burning/mainwindow/tests/lists/list_fixture.h"

namespace mainwindow::testing {
namespace {

// Starts from a mix of flags that are on and off, so a box tied to the wrong flag is likely to
// show. The options file lies in the private folder and does not exist until something saves.
class OptionsTest : public ListTest {
 protected:
  OptionsTest() {
    state.gOptionsFile = path("Options.mbf");
    state.gTempFolder = "/var/tmp/old/";
    state.gLangIndex = 2;
    state.gPlaySound = true;
    state.gSeparateBadDisc = false;
    state.gFinalize = false;
    state.gAutoErase = true;
  }

  std::unique_ptr<frmOptions> open() {
    // The save callback runs the real SaveOptions, so tests can check the file as well as the
    // count. Both callbacks hold the fixture, which therefore has to outlive the dialog.
    return std::make_unique<frmOptions>(
        prompt_, OptionsWindowHost{[this] {
                                     ++saves_;
                                     SaveOptions(state);
                                   },
                                   [this](int box, bool ticked) { startBoxes_[box] = ticked; }});
  }

  /// The settings file's lines, read as text.
  QStringList optionsLines() const {
    // Skipping empty parts drops the piece after the last line end. Blank lines between sections
    // would go unnoticed too.
    return QString::fromUtf8(fileBytes(state.gOptionsFile)).split("\r\n", Qt::SkipEmptyParts);
  }

  int saves_ = 0;
  // Holds only the boxes the host was told to set, so an empty map means that it was never called.
  // Setting a box twice keeps the last value.
  std::map<int, bool> startBoxes_;
};

TEST_F(OptionsTest, ShowsTheStateWithDesignTexts) {
  const auto dialog = open();
  dialog->show();
  // Lets pending events run, so that the layout is settled before the captions are measured.
  QTest::qWait(5);
  const QStringList clipped = framework::testing::ClippedCaptions(*dialog);
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();

  EXPECT_TRUE(dialog->OPT(0)->isChecked());
  EXPECT_FALSE(dialog->OPT(1)->isChecked());
  EXPECT_FALSE(dialog->OPT(2)->isChecked());
  EXPECT_TRUE(dialog->OPT(3)->isChecked());
  EXPECT_EQ(dialog->folderCell(), "/var/tmp/old/");

  EXPECT_EQ(dialog->windowTitle(), "Options");
  EXPECT_EQ(dialog->FRM(2)->title(), "Folder for Temporary Files");
  EXPECT_EQ(dialog->OPT(3)->text(),
            "Automatically erase non-empty rewritable disc (CD-RW, DVD-RW, DVD+RW)");
  EXPECT_EQ(dialog->LB()->text(), "Folder path:");
  EXPECT_EQ(dialog->CMD(frmOptions::kBrowse)->text(), "&Browse...");
  EXPECT_EQ(dialog->size(), QSize(563, 387));
}

TEST_F(OptionsTest, TextsComeFromTheirKeys) {
  QStringList lines = {"[Start_Page]", "20=Réglages", "[Options]"};
  for (int key = 2; key <= 12; ++key)
    lines << QStringLiteral("%1=T%2").arg(key, 2, 10, QChar('0')).arg(key);
  // Key 20 comes again under another section: a lookup that ignored sections could pick this text
  // for the window title.
  lines << "[Options2]"
        << "20=wrong section";
  useLanguageFile(lines);
  const auto dialog = open();
  EXPECT_EQ(dialog->windowTitle(), "Réglages");
  // Listed in key order, from key 2 for the first frame to key 12 for Cancel, so a control reading
  // a neighbour's key shows up as a text out of sequence.
  const QStringList shown = {dialog->FRM(0)->title(),
                             dialog->OPT(0)->text(),
                             dialog->OPT(1)->text(),
                             dialog->FRM(1)->title(),
                             dialog->OPT(2)->text(),
                             dialog->OPT(3)->text(),
                             dialog->FRM(2)->title(),
                             dialog->LB()->text(),
                             dialog->CMD(frmOptions::kBrowse)->text(),
                             dialog->CMD(frmOptions::kOk)->text(),
                             dialog->CMD(frmOptions::kCancel)->text()};
  EXPECT_EQ(shown,
            QStringList({"T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11", "T12"}));

  // The folder frame's key also titles the folder dialog.
  dialog->CMD_Click(frmOptions::kBrowse);
  ASSERT_EQ(prompt_.asked.size(), 1u);
  EXPECT_EQ(prompt_.asked[0].title, "T8:");
}

TEST_F(OptionsTest, OkStoresWritesAndSetsTheStartPageBoxes) {
  const auto dialog = open();
  // Every box is turned from its starting value, so a flag that OK failed to store would keep its
  // old value and be seen.
  dialog->OPT(0)->setChecked(false);
  dialog->OPT(1)->setChecked(true);
  dialog->OPT(2)->setChecked(true);
  dialog->OPT(3)->setChecked(false);
  prompt_.folders = {"/srv/burn work"};
  // A real click also tests the button's connection, which a direct call of CMD_Click passes by.
  QTest::mouseClick(dialog->CMD(frmOptions::kBrowse), Qt::LeftButton);
  ASSERT_EQ(prompt_.asked.size(), 1u);
  EXPECT_EQ(prompt_.asked[0].title, "Select folder for temporary files:");
  EXPECT_EQ(dialog->folderCell(), "/srv/burn work/");
  EXPECT_EQ(state.gTempFolder, "/var/tmp/old/");  // only OK stores it

  QTest::mouseClick(dialog->CMD(frmOptions::kOk), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(state.gPlaySound);
  EXPECT_TRUE(state.gSeparateBadDisc);
  EXPECT_TRUE(state.gFinalize);
  EXPECT_FALSE(state.gAutoErase);
  EXPECT_EQ(state.gTempFolder, "/srv/burn work/");
  EXPECT_EQ(saves_, 1);
  // The whole file is compared, order included. The language is written as well, although this
  // dialog does not edit it.
  EXPECT_EQ(optionsLines(), QStringList({"[Task]", "PlaySound=0", "BadDisc=1", "[Burn]",
                                         "Finalize=1", "AutoErase=0", "[Folder]",
                                         "TEMP=/srv/burn work/", "[Language]", "Default=2"}));
  EXPECT_EQ(startBoxes_, (std::map<int, bool>{{0, false}, {1, true}}));
}

TEST_F(OptionsTest, OkWithoutChangesStillWritesAndSetsTheBoxes) {
  const auto dialog = open();
  // OK does not compare with the old values: it saves and sets both boxes even when nothing was
  // touched.
  dialog->CMD_Click(frmOptions::kOk);
  EXPECT_EQ(saves_, 1);
  EXPECT_TRUE(optionsLines().contains("TEMP=/var/tmp/old/"));
  EXPECT_TRUE(optionsLines().contains("PlaySound=1"));
  EXPECT_EQ(startBoxes_, (std::map<int, bool>{{0, true}, {1, false}}));
}

TEST_F(OptionsTest, ChosenFolderGetsOneFinalSeparator) {
  const auto dialog = open();
  // The cases share one dialog and depend on their order: the empty answer of the last one must
  // leave the folder chosen by the third.
  for (const auto& [chosen, shown] : {std::pair<QString, QString>{"/", "/"},
                                      {"/media/disc/", "/media/disc/"},
                                      {"/home/u/tmp", "/home/u/tmp/"},
                                      {"", "/home/u/tmp/"}}) {  // cancelled: unchanged
    prompt_.folders = {chosen};
    dialog->CMD_Click(frmOptions::kBrowse);
    EXPECT_EQ(dialog->folderCell(), shown) << chosen.toStdString();
  }
}

TEST_F(OptionsTest, CancelAndCloseBoxStoreNothing) {
  for (const bool byCloseBox : {false, true}) {
    const auto dialog = open();
    dialog->OPT(0)->setChecked(false);
    prompt_.folders = {"/elsewhere"};
    dialog->CMD_Click(frmOptions::kBrowse);
    // exec() blocks in its own event loop, so the closing step is queued beforehand and runs once
    // that loop turns. With the dialog as context, the timer cannot fire after the dialog is gone.
    QTimer::singleShot(0, dialog.get(), [&] {
      if (byCloseBox) {
        dialog->close();
      } else {
        dialog->CMD_Click(frmOptions::kCancel);
      }
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_TRUE(state.gPlaySound);
    EXPECT_EQ(state.gTempFolder, "/var/tmp/old/");
  }
  // Checked after the loop, so these cover both ways of leaving the dialog.
  EXPECT_EQ(saves_, 0);
  EXPECT_FALSE(QFile::exists(state.gOptionsFile));
  EXPECT_TRUE(startBoxes_.empty());
}

}  // namespace
}  // namespace mainwindow::testing
