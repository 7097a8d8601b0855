// The two questions of a restore: the ready-to-restore dialog, which confirms by itself after
// its countdown unless paused, and the file-exists dialog, whose close box keeps the file and
// whose dates tell apart times a second apart.
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "backup/mainwindow/frm_disc2.h"
#include "backup/mainwindow/frm_replace.h"
#include "backup/mainwindow/tests/window_fixture.h"

namespace backup::testing {
namespace {

// Tests the two dialogs in two ways: built directly, to read their labels and drive the countdown
// by hand, and through AskReadyToRestore and AskReplace, which return the user's answer. An Ask
// call does not return until its dialog is done, so whenUp has to queue the user's action before
// it. The ready dialog puts its confirmation into state.gAddFilesMode, which the tests expect back
// at 0 after the Ask call. The facts returned here are picked for their shown forms, such as 5 *
// 1048576 bytes for "5.0 MB".
ReadyToRestoreFacts setFacts() {
  return {QStringLiteral("Mail"), QStringLiteral("20240312100501"), 3, 1234, 5 * 1048576LL, 2};
}

// By default both files have the same time and differ in size, 2048 against 4096 bytes.
// `backedUpTime` changes the date of side 1 alone.
ReplaceQuestion question(const QString& backedUpTime = QStringLiteral("20240312100501")) {
  return {QStringLiteral("/target/Docs/report.txt"), QStringLiteral("/disc/Docs/report.txt"), 2048,
          4096, QStringLiteral("20240312100501"), backedUpTime};
}

/// Runs `act` on the modal dialog once it is up.
template <typename Dialog>
void whenUp(const std::function<void(Dialog&)>& act) {
  // A zero timer fires once an event loop runs, which here is the dialog's own loop inside the Ask
  // call. `act` is captured by copy, because the caller's function object may be gone by then.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

TEST_F(WindowTest, TheReadyToRestoreDialogShowsTheSetAndConfirmsAfterSixtyTicks) {
  frmDisc2 dialog(setFacts());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ready to Restore Backup"));
  EXPECT_EQ(dialog.LB(0)->text(), QStringLiteral("Mail"));
  // Only the prefix is compared, since the form of the date after it depends on the locale.
  EXPECT_TRUE(dialog.LB(1)->text().startsWith(QStringLiteral("Backup Date/Time:  ")));
  EXPECT_EQ(dialog.LB(2)->text(), QStringLiteral("Number of Disc(s):  3"));
  EXPECT_EQ(dialog.LB(3)->text(), QStringLiteral("Total File(s):  1,234"));
  EXPECT_EQ(dialog.LB(4)->text(), QStringLiteral("Total File Size:  5.0 MB"));
  EXPECT_EQ(dialog.LB(5)->text(), QStringLiteral("Split File(s):  2"));
  // Building the dialog does not start the countdown; Form_Activate does.
  EXPECT_FALSE(dialog.counting());
  dialog.Form_Activate();
  QStringList shown;
  // Calls the timer's handler directly, so no real minute passes. Tick 1 leaves 59 seconds and
  // tick 59 leaves 1, written in the singular, with nothing confirmed yet.
  for (int tick = 1; tick < 60; ++tick) {
    dialog.Timer_Timer();
    shown << dialog.SEC()->text();
  }
  EXPECT_EQ(shown.front(), QStringLiteral("59 seconds"));
  EXPECT_EQ(shown.back(), QStringLiteral("1 second"));
  EXPECT_EQ(state.gAddFilesMode, 0);
  // The sixtieth tick brings the count to zero, which confirms and stops the countdown.
  dialog.Timer_Timer();
  EXPECT_EQ(state.gAddFilesMode, 1);
  EXPECT_FALSE(dialog.counting());
}

TEST_F(WindowTest, TheReadyToRestoreDialogAnswersOnlyOkOrItsCountdown) {
  // No action is queued with whenUp here, so a true answer can come only from the countdown
  // running out.
  EXPECT_TRUE(AskReadyToRestore(setFacts(), 1)) << "left alone it confirms";
  // The dialog confirms by setting this to 1; it must be 0 again after the call, or the answer
  // would linger for the next reader of the state.
  EXPECT_EQ(state.gAddFilesMode, 0);

  struct Case {
    const char* what;
    std::function<void(frmDisc2&)> act;
    bool confirmed;
  };
  const Case cases[] = {
      {"close box", [](frmDisc2& d) { d.close(); }, false},
      {"cancel", [](frmDisc2& d) { d.CMD_Click(frmDisc2::kCancel); }, false},
      {"pause, then OK",
       [](frmDisc2& d) {
         // Pausing stops the count and hides the seconds, so the confirmation that follows is due
         // to OK and not to the countdown.
         d.CMD_Click(frmDisc2::kPause);
         EXPECT_FALSE(d.counting());
         EXPECT_FALSE(d.SEC()->isVisible());
         d.CMD_Click(frmDisc2::kOk);
       },
       true},
  };
  for (const Case& c : cases) {
    whenUp<frmDisc2>(c.act);
    EXPECT_EQ(AskReadyToRestore(setFacts()), c.confirmed) << c.what;
    EXPECT_EQ(state.gAddFilesMode, 0) << c.what;
  }
}

TEST_F(WindowTest, TheFileExistsDialogAnswersItsButtonsAndTheCloseBoxKeeps) {
  struct Case {
    const char* what;
    std::function<void(frmReplace&)> act;
    ReplaceAnswer answer;
  };
  // No and the close box give the same answer, Keep; of the four ways out, Cancel alone stops the
  // task.
  const Case cases[] = {
      {"yes", [](frmReplace& d) { d.CMD(frmReplace::kYes)->click(); }, ReplaceAnswer::Replace},
      {"no", [](frmReplace& d) { d.CMD(frmReplace::kNo)->click(); }, ReplaceAnswer::Keep},
      {"cancel", [](frmReplace& d) { d.CMD(frmReplace::kCancel)->click(); }, ReplaceAnswer::StopTask},
      {"close box", [](frmReplace& d) { d.close(); }, ReplaceAnswer::Keep},
  };
  for (const Case& c : cases) {
    whenUp<frmReplace>(c.act);
    EXPECT_EQ(AskReplace(question()), c.answer) << c.what;
  }
}

TEST_F(WindowTest, TheFileExistsDialogShowsBothFiles) {
  frmReplace dialog(question());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm"));
  // The message names the file without its path, although the question carries the full one.
  EXPECT_EQ(dialog.CPT()->text(), QStringLiteral("The file 'report.txt' is existing in the target folder."));
  // Side 0 is the file in the target and side 1 the backed up one: 2048 / 1024 = 2 KB and 4096 /
  // 1024 = 4 KB.
  EXPECT_EQ(dialog.SZ(0)->text(), QStringLiteral("2 KB"));
  EXPECT_EQ(dialog.SZ(1)->text(), QStringLiteral("4 KB"));
  EXPECT_TRUE(dialog.DT(0)->text().startsWith(QStringLiteral("Modified date:  ")));
  EXPECT_EQ(dialog.DT(0)->text(), dialog.DT(1)->text()) << "equal files are asked about all the same";
  EXPECT_EQ(dialog.CMD(frmReplace::kYes)->text(), QStringLiteral("&Yes"));
}

/// The program's locale while it lives; the C locale of the test program again afterwards.
class ProgramLocale {
 public:
  // The default is process-wide and is taken up by QLocale objects made afterwards, so this object
  // has to exist before the dialog under test is built.
  explicit ProgramLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  // Runs on every way out of the test, a failed assertion included, and sets the C locale rather
  // than whatever was the default before.
  ~ProgramLocale() { QLocale::setDefault(QLocale::c()); }
};

TEST_F(WindowTest, TheFileExistsDialogTellsApartTimesThatDifferInTheirSecondsOnly) {
  // The user keeps one of the two copies by their dates, in a form whose short time has no
  // seconds.
  const ProgramLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
  // 10:05:01 and 10:05:59 fall in the same minute, so a time without seconds would read the same
  // on both sides.
  frmReplace dialog(question(QStringLiteral("20240312100559")));
  // Looks for the time within the label, which leaves the date around it free. At ten in the
  // morning the digits are the same on a 12-hour and a 24-hour clock.
  for (const auto& [side, time] : {std::pair{0, "10:05:01"}, std::pair{1, "10:05:59"}})
    EXPECT_TRUE(dialog.DT(side)->text().contains(QLatin1String(time)))
        << dialog.DT(side)->text().toStdString();
}

}  // namespace
}  // namespace backup::testing
