/*
 * Runs the add-files window modally against the fixture's host and checks what window and global
 * state do. Most tests put their probes in host.work, which runs while the window is open, and
 * copy what they see into locals that are checked once runWindow() has returned. Where no work
 * will end the run, a timer presses the abort button instead.
 */
#include "framework/windows/frm_add_files.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "framework/wait.h"
#include "framework/windows/tests/windows_fixture.h"

namespace framework::windows {
namespace {

using testing::WindowsTest;

class AddFilesWindow : public WindowsTest {
 protected:
  /// Runs the window modally in `mode`, as the callers do.
  void runWindow(int mode) {
    // The mode reaches the window through the global state, so it is set before the window is
    // built.
    state.gAddFilesMode = mode;
    frmAddFiles window(profile, prompt);
    window.exec();
  }

  // Gives null when no window is open, so call it from host.work or a timer that fires during the
  // run.
  static frmAddFiles* openWindow() { return qobject_cast<frmAddFiles*>(G().gAddFilesForm); }

  // The click is queued, not made at once: a zero timer fires when the event loop next runs, which
  // lets the caller enter its wait first. The window is looked up only then.
  static void pressAbortSoon() {
    QTimer::singleShot(0, [] {
      openWindow()->findChild<QPushButton*>(QStringLiteral("CMD0"))->click();
    });
  }
};

struct ModeCase {
  int mode;
  const char* routine;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case as, say, "mode 2
// doScanFiles" rather than as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << "mode " << c.mode << ' ' << c.routine; }

class AddFilesModes : public AddFilesWindow, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AddFilesModes, startsTheModesRoutineOnceAndClosesWhenItIsDone) {
  QString captionDuringWork;
  host.work = [&] { captionDuringWork = openWindow()->windowTitle(); };
  runWindow(GetParam().mode);
  // An assertion that stops the test, because the next line reads calls[0].
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0], QLatin1String(GetParam().routine));
  EXPECT_EQ(state.gAddFilesMode, 0);
  EXPECT_TRUE(state.gAddFilesForm.isNull());
  EXPECT_EQ(captionDuringWork, GetParam().mode == 2 ? QStringLiteral("Analyze backup source data")
                                                    : QStringLiteral("Add Files and Folders"));
}

INSTANTIATE_TEST_SUITE_P(ByMode, AddFilesModes,
                         ::testing::Values(ModeCase{0, "doGetFiles"}, ModeCase{1, "doGetFiles2"},
                                           ModeCase{2, "doScanFiles"}));

TEST_F(AddFilesWindow, clearsTheFlagsOfAnEarlierRunWhenTheWorkStarts) {
  // Both flags and both locals start as true, so the test also fails if the work doesn't run.
  state.gCancel = true;  // left set by an earlier abort
  state.gDone.store(true);
  bool cancelSeen = true;
  bool doneSeen = true;
  host.work = [&] {
    cancelSeen = G().gCancel;
    doneSeen = G().gDone.load();
  };
  runWindow(0);
  EXPECT_FALSE(cancelSeen);
  EXPECT_FALSE(doneSeen);
}

TEST_F(AddFilesWindow, refusesToBeClosedWhileTheWorkRuns) {
  bool visibleAfterCloseRequests = false;
  host.work = [&] {
    frmAddFiles* window = openWindow();
    // Tries two ways out, a close request and the Escape key, and then pumps events so that a
    // delayed close would show as well. The untouched gCancel proves that a refused close doesn't
    // count as an abort.
    window->close();
    QTest::keyClick(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    visibleAfterCloseRequests = window->isVisible();
  };
  runWindow(0);
  EXPECT_TRUE(visibleAfterCloseRequests);
  EXPECT_FALSE(state.gCancel);
}

TEST_F(AddFilesWindow, abortEndsAWorkThatStopsWithoutSettingDone) {
  // The host now leaves gDone unset, so gCancel is the only sign that can end the run.
  host.setsDone = false;
  host.work = [] {
    // Must come before the wait: WaitUntil() returns once the queued click has set gCancel.
    pressAbortSoon();
    WaitUntil([] { return G().gCancel; });
  };
  runWindow(2);
  EXPECT_TRUE(state.gCancel);
  EXPECT_FALSE(state.gDone.load());
  EXPECT_EQ(state.gAddFilesMode, 0);
}

TEST_F(AddFilesWindow, anUnknownModeStartsNothingAndWaitsForAbort) {
  // No routine runs in mode 7, so without this click exec() would not return. The 50 ms give the
  // window time to open.
  QTimer::singleShot(50, [] { pressAbortSoon(); });
  runWindow(7);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(state.gCancel);
  EXPECT_EQ(state.gAddFilesMode, 0);
}

TEST_F(AddFilesWindow, aHostWindowWithoutTheRoutinesGetsNoCall) {
  QObject plainWindow;
  state.gMainForm = &plainWindow;
  QTimer::singleShot(50, [] { pressAbortSoon(); });
  runWindow(0);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(AddFilesWindow, showsTheWorksMessagesVerbatim) {
  QStringList shown;
  host.work = [&] {
    frmAddFiles* window = openWindow();
    // Read before anything is set, to catch the text the window starts with.
    shown << window->message(0);
    window->setMessage(0, QStringLiteral("/data/<b>Report</b> & notes.txt"));
    window->setMessage(1, QStringLiteral("notes.txt"));
    shown << window->message(0) << window->message(1);
    QCoreApplication::processEvents();
    // Saves a picture for a person to look at; its content isn't checked.
    window->grab().save(QDir(testing::OutputFolder()).filePath(QStringLiteral("add-files.png")));
  };
  runWindow(1);
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Get file information..."),
                                QStringLiteral("/data/<b>Report</b> & notes.txt"),
                                QStringLiteral("notes.txt")}));
}

TEST_F(AddFilesWindow, theGridShowsTheNewestTextsOnceTheEventLoopRuns) {
  QStringList cellsBeforeEvents;
  QStringList cellsAfterEvents;
  host.work = [&] {
    frmAddFiles* window = openWindow();
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("MSG"));
    const auto cells = [grid] { return QStringList{grid->item(0, 0)->text(), grid->item(1, 0)->text()}; };
    window->setMessage(0, QStringLiteral("/data"));
    // A hundred messages arrive without a turn of the event loop. The cells must still hold the
    // starting texts afterwards, and one pump must then bring them straight to the last message,
    // file99.
    for (int i = 0; i < 100; ++i) window->setMessage(1, QStringLiteral("/data/file%1").arg(i));
    cellsBeforeEvents = cells();
    QCoreApplication::processEvents();
    cellsAfterEvents = cells();
  };
  runWindow(1);
  EXPECT_EQ(cellsBeforeEvents, (QStringList{QStringLiteral("Get file information..."), QString()}))
      << "a listing must not lay the grid out for every file it reports";
  EXPECT_EQ(cellsAfterEvents,
            (QStringList{QStringLiteral("/data"), QStringLiteral("/data/file99")}));
}

TEST_F(AddFilesWindow, ignoreUnicodeAsksAndCancelStopsTheWork) {
  // The answers are used in order: the first file name gets Ok and the work goes on, the second
  // gets Cancel and sets gCancel.
  prompt.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Cancel};
  bool cancelAfterOk = true;
  QString cell;
  host.work = [&] {
    frmAddFiles* window = openWindow();
    window->IgnoreUnicode(QStringLiteral("caf\u00E9 <i>menu</i>.txt"));
    cancelAfterOk = G().gCancel;
    cell = window->message(0);
    window->IgnoreUnicode(QStringLiteral("second.txt"));
  };
  runWindow(2);
  EXPECT_FALSE(cancelAfterOk);
  EXPECT_TRUE(state.gCancel);
  EXPECT_EQ(cell, QStringLiteral("Unsupported Unicode file name, Ignore?\ncaf\u00E9 <i>menu</i>.txt"));
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Ignore File"));
  EXPECT_EQ(prompt.asked[0].text, cell);
}

TEST_F(AddFilesWindow, theBackupApplicationsDesignTexts) {
  // Replaced before runWindow(), since the window takes its texts from the profile it is built
  // with.
  profile = stowmateWindows();
  QString caption;
  QString firstCell;
  host.work = [&] {
    caption = openWindow()->windowTitle();
    firstCell = openWindow()->message(0);
  };
  runWindow(0);
  EXPECT_EQ(caption, QStringLiteral("Add File and Folder"));
  EXPECT_EQ(firstCell, QStringLiteral("Scan file/folder information..."));
}

}  // namespace
}  // namespace framework::windows
