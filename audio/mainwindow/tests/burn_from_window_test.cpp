// Burn Audio CD from the window's own controls with the application's engines, on a simulated
// loader whose drive keeps each disc as a file: what the Finalize box makes of the disc, and a
// track file swapped for a named pipe while the burn runs.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <optional>
#include <sys/stat.h>

#include "audio/mainwindow/tests/pipe_release.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "framework/shell/grid.h"
#include "framework/shell/task_page_frame.h"
#include "platform/medium_declaration.h"

namespace tunemate::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kCdR = 0x09;

class BurnFromWindowTest : public WindowTest {
 protected:
  /// One loader whose tank holds a blank CD-R for each name, and the window open on it with
  /// the application's engines.
  void openWithBlankCds(const std::vector<std::string>& names) {
    sim::SystemSpec spec;
    spec.loaders.emplace_back();
    for (const std::string& name : names)
      spec.loaders[0].tank.push_back({name, kCdR, platform::DiscState::Blank, {}});
    system = std::make_unique<sim::SimulatedSystem>(spec);
    ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
    engines.work = [](audio::TunemateHost& host, int page) {
      TunemateTaskEngines().runTask(host, page);
    };
    open();
    activate();
    window->doTask(101);
  }
  const BurnPageControls& burn() const { return window->pages().burn; }
  const mainwindow::TaskPageControls& page() const {
    return window->controls().page[audio::kPageBurn]->controls();
  }

  /// A title holding one second of silence in `track`, added as a person adds it.
  QString addTitle(const QString& title, const char* track) {
    const QString path = folder_.filePath(QLatin1String(track));
    WriteSilentWav(path, 1000);
    burn().FileName->setText(title);
    burn().PBAdd->click();
    prompt.openFileNames.push_back({path});
    burn().PBAddFiles->click();
    return path;
  }
  /// Next up to the last step, then Burn; returns when the task has ended.
  void clickBurn() {
    const mainwindow::TaskPageFrame& frame = *window->controls().page[audio::kPageBurn];
    while (frame.currentStep() < page().CPageTab->count() - 1) page().PBNext->click();
    page().PBNext->click();
  }
  QStringList results() const {
    const QTableWidget& rows = *page().vsDiscLOG;
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
      texts << mainwindow::CellText(rows, row, 4) + '|' + mainwindow::CellText(rows, row, 3) + '|' +
                   mainwindow::CellText(rows, row, 5);
    return texts;
  }
  QStringList events() const {
    const QTableWidget& lines = *page().vsEventLOG;
    QStringList texts;
    for (int row = 0; row < lines.rowCount(); ++row) texts << mainwindow::CellText(lines, row, 1);
    return texts;
  }
  /// The state the drive recorded for the disc `name` that went to the output tub: "blank",
  /// "appendable" or "closed"; "none" when no such disc is there.
  std::string tubDiscState(const std::string& name) const {
    const std::filesystem::path tub = system->root() / "sim" / "loader1" / "tub";
    for (const auto& entry : std::filesystem::directory_iterator(tub)) {
      if (!entry.path().filename().string().ends_with("-" + name + ".img")) continue;
      const auto medium = platform::readMediumDeclaration(entry.path());
      if (!medium) break;
      switch (medium->state) {
        case platform::DiscState::Blank: return "blank";
        case platform::DiscState::Appendable: return "appendable";
        case platform::DiscState::Closed: return "closed";
      }
    }
    return "none";
  }

  QTemporaryDir folder_;
};

// Finalize ticked closes the disc; unticked leaves it open for a further session.
TEST_F(BurnFromWindowTest, TheFinalizeBoxDecidesWhetherTheDiscIsClosed) {
  const struct {
    const char* disc;
    bool finalize;
    const char* state;
  } cases[] = {
      {"ticked", true, "closed"},
      {"unticked", false, "appendable"},
  };
  openWithBlankCds({"ticked", "unticked"});
  addTitle(QStringLiteral("Album"), "song.wav");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disc);
    window->doChangeStep(audio::kPageBurn, 1);
    ASSERT_TRUE(burn().Finalize->isEnabled()) << "Track-At-Once leaves the choice to the user";
    if (burn().Finalize->isChecked() != c.finalize) burn().Finalize->click();
    clickBurn();
    ASSERT_EQ(results().size(), 1);
    EXPECT_TRUE(results()[0].startsWith("Album|Success|")) << results()[0].toStdString();
    EXPECT_EQ(tubDiscState(c.disc), c.state);
  }
}

// A track file that becomes a named pipe while an earlier disc burns fails its own disc, named
// in the event list, and the burn goes on with the next title. Nothing ever writes into the
// pipe, and the window answers throughout: the timer that watches the event list keeps firing
// and presses Stop at the last disc, which ends the task.
TEST_F(BurnFromWindowTest, ATrackSwappedForAPipeFailsItsDiscWhileTheWindowAnswers) {
  openWithBlankCds({"1", "2", "3", "4"});
  addTitle(QStringLiteral("One"), "one.wav");
  const QString swapped = addTitle(QStringLiteral("Two"), "two.wav");
  addTitle(QStringLiteral("Three"), "three.wav");
  addTitle(QStringLiteral("Four"), "four.wav");
  std::optional<PipeRelease> release;
  bool pipeIn = false;
  int ticksWithThePipe = 0;
  bool stopPressed = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
    const QStringList lines = events();
    if (!pipeIn && lines.contains(QStringLiteral("Burn CD Title: One"))) {
      EXPECT_FALSE(lines.contains(QStringLiteral("Load disc #2"))) << "the pipe comes too late";
      ASSERT_TRUE(QFile::remove(swapped));
      ASSERT_TRUE(MakePipe(swapped));
      release.emplace(swapped, 30s);
      pipeIn = true;
    } else if (pipeIn) {
      ++ticksWithThePipe;
    }
    if (!stopPressed && lines.contains(QStringLiteral("Load disc #4"))) {
      page().PBStop->click();
      stopPressed = true;
    }
  });
  watch.start(10ms);
  clickBurn();
  watch.stop();

  EXPECT_EQ(results(), (QStringList{results().value(0), "Two|Error|File read error.",
                                    results().value(2), "Four|Stop|Stop by user."}));
  EXPECT_TRUE(results().value(0).startsWith("One|Success|")) << results().value(0).toStdString();
  EXPECT_TRUE(results().value(2).startsWith("Three|Success|")) << results().value(2).toStdString();
  EXPECT_TRUE(events().contains("The audio file: " + swapped + " could not be read."))
      << events().join(u'\n').toStdString();
  EXPECT_TRUE(events().contains(QStringLiteral("Task stop by user.")));
  EXPECT_GT(ticksWithThePipe, 0);
  EXPECT_TRUE(stopPressed);
  struct stat info{};
  ASSERT_EQ(::stat(QFile::encodeName(swapped).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe stayed where the track was";
  ASSERT_TRUE(release.has_value());
  EXPECT_FALSE(release->released()) << "the burn waited on the pipe until the guard let it go";
  EXPECT_FALSE(framework::G().gTaskBusy);
}

}  // namespace
}  // namespace tunemate::testing
