// A task whose drive ignores Stop still ends within its limits, run from the window: the
// writer or grabber is given up, the disc fails, the event list says why, and the window can
// be closed.
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "audio/mainwindow/burn_title_editor.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "audio/tasks/burn_audio_cd.h"
#include "audio/tasks/rip_audio_cd.h"
#include "audiolib/audio_cd_writer.h"
#include "audiolib/tests/let_go.h"
#include "framework/shell/grid.h"
#include "framework/shell/task_page_frame.h"
#include "platform/medium_declaration.h"

namespace tunemate::testing {
namespace {

using namespace std::chrono_literals;

/// A burner that takes no notice of the abort: its write returns only when the test lets it.
struct DeafDrive {
  std::atomic<bool> released{false};
  std::atomic<bool> returned{false};

  /// Lets the write return and waits for it (bounded), before the drive goes.
  void release() {
    released = true;
    for (int round = 0; round < 5000 && !returned; ++round) std::this_thread::sleep_for(1ms);
  }
};

class DeafBackend final : public audiolib::WriteBackend {
 public:
  explicit DeafBackend(DeafDrive& drive) : drive_(drive) {}
  int speedFor(const std::filesystem::path&, int factor) override { return factor; }
  audiolib::WriteResult write(const audiolib::WriteJob& job, audiolib::WriteSink& sink) override {
    sink.report({audiolib::kWriterWriting, audiolib::kPhaseWriting, job.tracks.front(), 0, 10});
    while (!drive_.released) std::this_thread::sleep_for(1ms);
    drive_.returned = true;
    return audiolib::WriteResult::Aborted;
  }

 private:
  DeafDrive& drive_;
};

class TaskLimitsTest : public WindowTest {
 protected:
  /// One loader whose tank holds `disc`, and the window open on it.
  frmMain& openWithDisc(const sim::Disc& disc) {
    sim::SystemSpec spec;
    spec.loaders.emplace_back();
    spec.loaders[0].tank = {disc};
    system = std::make_unique<sim::SimulatedSystem>(spec);
    ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
    frmMain& main = open();
    activate();
    return main;
  }

  /// What runStopAndClose saw.
  struct StoppedRun {
    bool stopLineCame = false;  // Stop was pressed at the line, not at the bound
    bool driveLetGo = false;    // after Stop the drive had to be let go of
    bool closed = false;        // the window closed after the task
    QStringList events;         // the page's event list when the task had ended
  };

  /// Runs the page's task, pressing Stop at the event line that starts with `stopAt`, and
  /// closes the window afterwards. Each wait has a bound of its own: the line gets kLineBound
  /// (then Stop is pressed all the same, with the drive let go of by `letGoOfDrive`), and from
  /// Stop on the drive is let go of once kAfterStopBound has passed, so that a window that
  /// waits for it fails its test rather than hangs.
  StoppedRun runStopAndClose(frmMain& main, int page, const QString& stopAt,
                             const std::function<void()>& letGoOfDrive) {
    static constexpr auto kLineBound = 60s;
    static constexpr auto kAfterStopBound = 30s;
    StoppedRun run;
    std::optional<audiolib::test::LetGoAfter> afterStop;
    const QDeadlineTimer lineBound(kLineBound);
    const mainwindow::TaskPageControls& controls = main.controls().page[page]->controls();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
      run.stopLineCame = std::ranges::any_of(
          eventLines(main, page), [&](const QString& line) { return line.startsWith(stopAt); });
      if (!run.stopLineCame && !lineBound.hasExpired()) return;
      watch.stop();
      if (!run.stopLineCame) letGoOfDrive();
      afterStop.emplace(kAfterStopBound, letGoOfDrive);
      controls.PBStop->click();
    });
    watch.start(20ms);
    controls.PBNext->click();
    run.driveLetGo = afterStop && afterStop->fired();
    afterStop.reset();
    run.events = eventLines(main, page);
    run.closed = main.close();
    return run;
  }

  static QStringList eventLines(const frmMain& main, int page) {
    const QTableWidget& events = *main.controls().page[page]->controls().vsEventLOG;
    QStringList lines;
    for (int row = 0; row < events.rowCount(); ++row) lines << mainwindow::CellText(events, row, 1);
    return lines;
  }

  QStringList results(const frmMain& main, int page) const {
    const QTableWidget& rows = *main.controls().page[page]->controls().vsDiscLOG;
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
      texts << mainwindow::CellText(rows, row, 3) + '|' + mainwindow::CellText(rows, row, 5);
    return texts;
  }

  QTemporaryDir folder_;
};

TEST_F(TaskLimitsTest, ABurnWhoseWriterIgnoresStopEndsAndTheWindowCloses) {
  const QString track = folder_.filePath(QStringLiteral("a.wav"));
  WriteSilentWav(track, 1000);
  frmMain& main = openWithDisc({"blank", 0x09, platform::DiscState::Blank, {}});
  main.doTask(101);
  main.burnTitleEditor().setTitleRows({{"1", "1", "Deaf", "00:01", "1*" + track + "|"}});
  main.doSetDiscButtons();
  main.doChangeStep(1, 2);
  DeafDrive drive;
  engines.work = [&drive](audio::TunemateHost& host, int) {
    audio::doBurnAudioCD(
        host,
        [&drive] {
          return std::make_unique<audiolib::AudioCdWriter>(std::make_unique<DeafBackend>(drive));
        },
        {.write = std::chrono::minutes(10), .settle = 500ms});
  };
  const StoppedRun run =
      runStopAndClose(main, 1, QStringLiteral("Write speed:"), [&drive] { drive.released = true; });
  drive.release();
  ASSERT_TRUE(run.stopLineCame) << "no line to press Stop at came; the events:\n"
                                << run.events.join(u'\n').toStdString();
  ASSERT_FALSE(run.driveLetGo) << "the window waited for the drive that ignores the abort";
  EXPECT_EQ(engines.pages, std::vector<int>{1});
  EXPECT_EQ(results(main, 1), QStringList{"Failed|Write error: The write did not end."});
  EXPECT_TRUE(run.closed);
}

TEST_F(TaskLimitsTest, ARipWhoseDriveIgnoresStopEndsAndTheWindowCloses) {
  // One second of silence as a pressed audio CD.
  const std::filesystem::path image = folder_.filePath(QStringLiteral("cd.bin")).toStdString();
  QFile bin(QString::fromStdString(image.string()));
  ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
  ASSERT_EQ(bin.write(QByteArray(75 * 2352, '\0')), 75 * 2352);
  bin.close();
  QFile cue(QString::fromStdString(platform::cueSheetPath(image).string()));
  ASSERT_TRUE(cue.open(QIODevice::WriteOnly));
  cue.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  cue.close();
  frmMain& main = openWithDisc({"audio", 0x08, platform::DiscState::Closed, image});
  const std::string hang = system->loader(0).driveNode().string() + ".unreadable";
  QFile declaration(QString::fromStdString(hang));
  ASSERT_TRUE(declaration.open(QIODevice::WriteOnly));
  declaration.write("hang\n");
  declaration.close();
  QTemporaryDir out;
  const QString earlier = out.filePath(QStringLiteral("Deaf-Track1.wav"));
  QFile earlierRip(earlier);
  ASSERT_TRUE(earlierRip.open(QIODevice::WriteOnly));
  ASSERT_EQ(earlierRip.write("the earlier rip"), 15);
  earlierRip.close();
  main.doTask(102);
  const RipPageControls& rip = main.pages().rip;
  rip.vsDisc->setRowCount(1);
  mainwindow::SetCellText(*rip.vsDisc, 0, 0, QStringLiteral("Deaf"));
  mainwindow::SetCellText(*rip.vsPH, 0, 0, out.path());
  main.doChangeStep(2, 2);
  // The program's settle limit: minutes for a stopped grab to end when nobody waits for it.
  // After Stop no wait is longer than the short limit.
  engines.work = [](audio::TunemateHost& host, int) {
    audio::doRipAudioCD(
        host, [] { return std::make_unique<audiolib::AudioCdGrabber>(); },
        {.grab = std::chrono::minutes(30), .grabAfterStop = 300ms});
  };
  const StoppedRun run = runStopAndClose(main, 2, QStringLiteral("Start ripping"), [&hang] {
    QFile::remove(QString::fromStdString(hang));
  });
  // Lets the abandoned grab end.
  QFile::remove(QString::fromStdString(hang));
  ASSERT_TRUE(run.stopLineCame) << "no line to press Stop at came; the events:\n"
                                << run.events.join(u'\n').toStdString();
  ASSERT_FALSE(run.driveLetGo) << "the window waited for the drive that ignores the stop";
  EXPECT_EQ(engines.pages, std::vector<int>{2});
  EXPECT_EQ(results(main, 2), QStringList{"Stop|Stop by user."});
  EXPECT_TRUE(run.events.contains(QStringLiteral("The drive did not answer: the track was given up.")))
      << run.events.join(u'\n').toStdString();
  ASSERT_TRUE(earlierRip.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlierRip.readAll(), "the earlier rip");
  EXPECT_TRUE(run.closed);
}

}  // namespace
}  // namespace tunemate::testing
