// Command numbers, the task pages' step checks, the summaries of the last step and the start of
// a task.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>

#include "audio/mainwindow/tests/window_fixture.h"
#include "audio/tasks/burn_audio_cd.h"
#include "framework/shell/grid.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/task_pane.h"
#include "framework/shell/task_page_frame.h"
#include "framework/tasks/result_row.h"
#include "platform/medium_declaration.h"

namespace tunemate::testing {
namespace {

// Page numbers follow the commands that open the pages: 1 burns, 2 rips and 3 erases. The number
// indexes the page array directly, so only a task page's number may be passed.
const mainwindow::TaskPageControls& pageOf(const frmMain& main, int page) {
  return main.controls().page[page]->controls();
}

// Reads column 1 of the page's event list from top to bottom, so a test can compare a whole
// summary or take `back()` as the latest line.
QStringList eventTexts(const frmMain& main, int page) {
  const QTableWidget& events = *pageOf(main, page).vsEventLOG;
  QStringList texts;
  for (int row = 0; row < events.rowCount(); ++row) texts << mainwindow::CellText(events, row, 1);
  return texts;
}

/// Puts burn titles of `seconds` each into the title list, as the content editor leaves them.
void setBurnTitles(frmMain& main, const std::vector<int>& seconds) {
  // Column 0 takes the length in seconds and column 1 the title's name. Writing cells directly
  // skips the content editor, so the buttons and the disc count are refreshed by hand at the end.
  QTableWidget& titles = *main.pages().burn.vsDisc;
  titles.setRowCount(static_cast<int>(seconds.size()));
  for (std::size_t row = 0; row < seconds.size(); ++row) {
    mainwindow::SetCellText(titles, static_cast<int>(row), 0, QString::number(seconds[row]));
    mainwindow::SetCellText(titles, static_cast<int>(row), 1,
                            QStringLiteral("Title %1").arg(row + 1));
  }
  main.doSetDiscButtons();
}

// The cases run in order on one window and build on each other. Command 100 brings the window back
// to page 0, which is why 1101, 104 and 900 can then show that they leave the page alone.
TEST_F(WindowTest, EachCommandNumberRunsItsRoutine) {
  frmMain& main = open();
  const MainControls& c = main.controls();
  const auto page = [&] { return c.CTAB->currentIndex(); };
  // The count of opened links is cumulative: 302 raises it to 1 and 303 to 2, and the 2 expected
  // after 301 means that 301 opens none.
  const auto links = [&] { return static_cast<int>(openedLinks.size()); };
  struct Case {
    int command;
    std::function<int()> observed;
    int expected;
  };
  const Case cases[] = {
      {101, page, 1},
      {102, page, 2},
      {103, page, 3},
      {100, page, 0},
      {201, [&] { return windows.optionDialogs; }, 1},
      {203, [&] { return windows.languageChoosers; }, 1},
      {304, [&] { return windows.aboutBoxes; }, 1},
      {302, links, 1},
      {303, links, 2},
      {301, links, 2},
      {1101, page, 0},
      {104, page, 0},
      {900, page, 0},
  };
  for (const Case& k : cases) {
    main.doTask(k.command);
    EXPECT_EQ(k.observed(), k.expected) << k.command;
  }

  const std::pair<const char*, int> pane[] = {{"TASK02", 2}, {"TASK03", 3}, {"TASK01", 1}};
  for (const auto& [key, shown] : pane) {
    // Page 0 is shown again before each click, so the page seen afterwards can only come from the
    // pane item just clicked.
    main.doTask(100);
    c.EXBar->item(QLatin1String(key))->click();
    EXPECT_EQ(page(), shown) << key;
  }
  main.doTask(100);
  c.EXBar->item(QStringLiteral("MORE"))->click();
  // The count is 2 because command 201 already opened the options dialog once in the table above.
  EXPECT_EQ(windows.optionDialogs, 2);
  c.cmdTask->clickItem(2);
  EXPECT_EQ(page(), 2) << "\"&Rip Audio CD\" of the Task menu";
}

TEST_F(WindowTest, CommandsAreDroppedWhileATaskOrALoaderCommandRuns) {
  frmMain& main = open();
  // Each flag is raised alone, so each must block the menu commands and the pane click by itself.
  // Nothing here returns to page 0, so a command let through in either round still shows in the
  // checks after the loop.
  for (bool* busy : {&state.gTaskBusy, &state.gCommandBusy}) {
    *busy = true;
    for (int command : {101, 201, 203, 304}) main.doTask(command);
    main.controls().EXBar->item(QStringLiteral("TASK02"))->click();
    *busy = false;
  }
  EXPECT_EQ(main.controls().CTAB->currentIndex(), 0);
  EXPECT_EQ(windows.optionDialogs + windows.languageChoosers + windows.aboutBoxes, 0);
}

// The 90x numbers are the menu's own: 901 removes, 903 ejects, unlike the loader's codes.
TEST_F(WindowTest, LoaderMenuItemsMoveTheChosenLoader) {
  // The loader is attached before the window opens and activates. The sequence then depends on its
  // order: a disc must be loaded by 904 before 901 can send it to the rejects, and loaded again
  // before 903 can send one to the tub.
  attachLoaders(1);
  open();
  activate();
  sim::SimulatedLoader& loader = system->loader(0);
  window->doTask(904);
  EXPECT_TRUE(loader.trayDisc().has_value()) << "Load Disc";
  window->doTask(901);
  EXPECT_EQ(loader.rejectDiscs().size(), 1u) << "Remove Disc";
  EXPECT_FALSE(loader.doorOpen()) << "the tray closes after a removal";
  window->doTask(904);
  window->doTask(903);
  EXPECT_EQ(loader.tubDiscs().size(), 1u) << "Eject";
  window->doTask(902);
  EXPECT_FALSE(loader.doorOpen()) << "Close Tray";
}

// Titles made as a person makes them: New, then Add... with one file per track, each a silent
// WAV of the length asked (milliseconds), and the write method chosen on the burn page.
class BurnTitleCheckTest : public WindowTest {
 protected:
  /// The longest track that a blank 80-minute CD-R holds alone: 359,698 sectors after the
  /// two-second pause of 150 before it, 359,848 in all.
  static constexpr std::int64_t kLargestMs = 4'795'973;
  // Eighty minutes of audio are 360,000 sectors, which with the pause of 150 make 360,150, or 302
  // more than the disc's 359,848.
  static constexpr std::int64_t kEightyMinutesMs = 80 * 60'000;

  // Builds the titles through the page's own controls and picks the method last. `method` indexes
  // the write method buttons: 0 is track at once, 1 session at once and 2 disc at once.
  void makeTitles(frmMain& main, const std::vector<std::vector<std::int64_t>>& titles, int method) {
    const BurnPageControls& burn = main.pages().burn;
    for (const std::vector<std::int64_t>& tracks : titles) {
      burn.FileName->setText(QStringLiteral("Title %1").arg(burn.vsDisc->rowCount() + 1));
      burn.PBAdd->click();
      // An empty track list leaves a title that was named and added but holds no files, which is
      // how the empty content message is provoked.
      if (tracks.empty()) continue;
      QStringList paths;
      for (std::int64_t ms : tracks) paths << song(ms);
      // The file names are queued before the click because the scripted file dialog answers from
      // this queue.
      prompt.openFileNames.push_back(paths);
      burn.PBAddFiles->click();
    }
    burn.aWriteMethod[static_cast<std::size_t>(method)]->click();
  }
  // The file is named after its length, so tracks of equal length share one WAV within a test and
  // a long file is written only once.
  QString song(std::int64_t ms) {
    const QString path = folder.filePath(QStringLiteral("%1.wav").arg(ms));
    if (!QFile::exists(path)) WriteLongSilentWav(path, ms);
    return path;
  }

  QTemporaryDir folder;
};

// The check at Next counts what the writer will write: each track in whole sectors, and the
// two-second pause before the first track, or before every track written track at once.
TEST_F(BurnTitleCheckTest, ATitleIsLetThroughExactlyWhenItFitsOnABlank80MinuteCdR) {
  enum Method { kTrackAtOnce, kSessionAtOnce, kDiscAtOnce };
  const QString tooLong = QStringLiteral(
      "Disc #%1 total duration exceed 80 minutes!\n"
      "It is %2 (min:sec) too long for an 80-minute CD: the 2-second pauses that the write method "
      "puts before the tracks count too.");
  struct Case {
    int method;
    std::vector<std::vector<std::int64_t>> titles;
    QString message;  // empty: the option step is shown
  };
  // Lengths round up to whole sectors and the excess to whole seconds. One millisecond over the
  // largest gives 359,699 sectors, one sector too many, shown as 00:01. Eighty minutes is 302
  // sectors over, a little more than four seconds, shown as 00:05. Splitting the largest track in
  // two still fits disc at once, but track at once adds a second pause of 150 sectors, exactly
  // 00:02. Titles are measured separately, since each gets its own disc.
  const Case cases[] = {
      {kDiscAtOnce, {{kLargestMs}}, {}},
      {kSessionAtOnce, {{kLargestMs}}, {}},
      {kDiscAtOnce, {{kLargestMs + 1}}, tooLong.arg(1).arg("00:01")},
      {kTrackAtOnce, {{(79 * 60 + 56) * 1000}}, tooLong.arg(1).arg("00:01")},
      {kDiscAtOnce, {{kEightyMinutesMs}}, tooLong.arg(1).arg("00:05")},
      {kDiscAtOnce, {{2'000'000, kLargestMs - 2'000'000}}, {}},
      {kTrackAtOnce, {{2'000'000, kLargestMs - 2'000'000}}, tooLong.arg(1).arg("00:02")},
      {kDiscAtOnce, {{300'000}, {kLargestMs}}, {}},
      {kDiscAtOnce, {{}}, QStringLiteral("Disc #1 content empty!")},
      {kDiscAtOnce, {{300'000}, {kEightyMinutesMs}, {}}, tooLong.arg(2).arg("00:05")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message.isEmpty() ? std::string("fits") : k.message.toStdString());
    // Each case gets a new window, so titles and the step reached in the case before do not carry
    // over.
    window.reset();
    frmMain& main = open();
    main.doTask(101);
    makeTitles(main, k.titles, k.method);
    // Anything asked while the titles were made is dropped, so the count below covers only what
    // Next says.
    prompt.asked.clear();
    pageOf(main, 1).PBNext->click();
    const int shownStep = main.controls().page[1]->currentStep();
    if (!k.message.isEmpty()) {
      ASSERT_EQ(prompt.asked.size(), 1u) << "only the first failing title speaks";
      EXPECT_EQ(prompt.asked[0].text, k.message);
      EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Error"));
      EXPECT_EQ(shownStep, 0);
    } else {
      // The streamed text is evaluated only when the expectation fails, that is when a message
      // exists, so `front()` is not called on an empty list.
      EXPECT_TRUE(prompt.asked.empty()) << prompt.asked.front().text.toStdString();
      EXPECT_EQ(shownStep, 1);
    }
  }
}

// The largest title that the check lets through is burned by the program's own writer onto a
// blank 80-minute CD-R of the simulated loader, and the disc goes to the tub.
TEST_F(BurnTitleCheckTest, TheLargestTitleLetThroughIsBurnedOntoABlank80MinuteCdR) {
  sim::SystemSpec spec;
  spec.loaders.emplace_back();
  spec.loaders[0].tank = {{"blank", 0x09, platform::DiscState::Blank, {}}};
  // The simulated system replaces any the fixture holds, and its root goes into the environment
  // before the window opens and activates, so the program finds this loader with its single blank
  // disc.
  system = std::make_unique<sim::SimulatedSystem>(spec);
  ::setenv("MIRABANT_SYSROOT", system->root().c_str(), 1);
  frmMain& main = open();
  activate();
  main.doTask(101);
  makeTitles(main, {{kLargestMs}}, 2);
  // Here the scripted engines do more than record the page: they run the real burn routine against
  // the simulated loader.
  engines.work = [](audio::TunemateHost& host, int) { audio::doBurnAudioCD(host); };
  const mainwindow::TaskPageControls& page = pageOf(main, 1);
  // Next is pressed until the last step shows. The assertion that the step grew also ends the loop
  // when a check refuses, which would otherwise repeat for ever.
  while (main.controls().page[1]->currentStep() < page.CPageTab->count() - 1) {
    const int step = main.controls().page[1]->currentStep();
    page.PBNext->click();
    ASSERT_GT(main.controls().page[1]->currentStep(), step) << "refused at Next";
  }
  // On the last step the same button starts the task instead of moving on.
  page.PBNext->click();
  ASSERT_EQ(engines.pages, std::vector<int>{1});
  const QTableWidget& results = *page.vsDiscLOG;
  ASSERT_EQ(results.rowCount(), 1);
  EXPECT_EQ(mainwindow::CellText(results, 0, 3), QStringLiteral("Success"))
      << mainwindow::CellText(results, 0, 5).toStdString();
  EXPECT_EQ(system->loader(0).tubDiscs(), std::vector<std::string>{"blank"});
  // The disc holds the track's 359,698 sectors of CD audio.
  const std::filesystem::path tub = system->root() / "sim" / "loader1" / "tub";
  std::vector<std::uintmax_t> sizes;
  for (const auto& entry : std::filesystem::directory_iterator(tub))
    if (entry.path().extension() == ".img") sizes.push_back(entry.file_size());
  // Comparing the whole vector also proves that exactly one image lies in the tub. At 2352 bytes a
  // sector it holds 846,009,696 bytes; the 150 sectors of pause are not part of it.
  EXPECT_EQ(sizes, std::vector<std::uintmax_t>{359'698u * 2352u});
}

TEST_F(WindowTest, TheBurnPageCountsDiscsAndOffersNextOnlyWithTitles) {
  frmMain& main = open();
  main.doTask(101);
  const BurnPageControls& burn = main.pages().burn;
  EXPECT_FALSE(pageOf(main, 1).PBNext->isEnabled());
  EXPECT_FALSE(main.controls().cmdProject->item(22)->isEnabled());
  setBurnTitles(main, {60, 120, 180});
  // Index 3 stands for four copies, so three titles make the 12 discs expected below.
  burn.DiscNum->setCurrentIndex(3);
  main.doSetDiscButtons();
  EXPECT_EQ(burn.DiscQTY->text(), QStringLiteral("12"));
  for (QWidget* control : {static_cast<QWidget*>(pageOf(main, 1).PBNext),
                           static_cast<QWidget*>(burn.PBDelete), static_cast<QWidget*>(burn.PBClearAll)})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_TRUE(main.controls().cmdProject->item(22)->isEnabled());
  main.doTask(102);
  EXPECT_FALSE(main.controls().cmdProject->item(22)->isEnabled()) << "saving is the burn page's";
}

TEST_F(WindowTest, TheRipPageLeadsToAMissingTitleOrFolder) {
  frmMain& main = open();
  main.doTask(102);
  const RipPageControls& rip = main.pages().rip;
  mainwindow::TaskPageFrame& frame = *main.controls().page[2];

  // Asking for the last step at once still runs the checks of the steps between. The first one
  // that fails decides where the page stops: step 0 for a missing title, step 1 for a missing
  // folder.
  main.doChangeStep(2, 2);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Please input at least one CD title."));
  EXPECT_EQ(frame.currentStep(), 0);

  rip.vsDisc->setRowCount(1);
  mainwindow::SetCellText(*rip.vsDisc, 0, 0, QStringLiteral("Live"));
  main.doChangeStep(2, 2);
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].text, QStringLiteral("Please select folder to save audio files."));
  EXPECT_EQ(frame.currentStep(), 1) << "from the title step the page moves to the options";
}

TEST_F(WindowTest, MovingBackRunsNoCheckAndOffersNext) {
  frmMain& main = open();
  main.doTask(101);
  setBurnTitles(main, {600});
  main.doChangeStep(1, 2);
  ASSERT_EQ(main.controls().page[1]->currentStep(), 2);
  EXPECT_EQ(pageOf(main, 1).PBNext->text(), QStringLiteral("&Burn"));
  // The list changes to a title of zero seconds while the last step is shown, so a check run on
  // the way back would have something to object to.
  setBurnTitles(main, {0});
  main.doChangeStep(1, 0);
  EXPECT_EQ(main.controls().page[1]->currentStep(), 0);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_TRUE(pageOf(main, 1).PBNext->isEnabled());
  EXPECT_EQ(pageOf(main, 1).PBNext->text(), QStringLiteral("&Next"));
}

TEST_F(WindowTest, TheLastStepWritesTheSummaryOfItsPage) {
  QTemporaryDir folder;
  frmMain& main = open();

  main.doTask(101);
  setBurnTitles(main, {600, 900});
  // The copies list starts at one, so index 2 means 3 copies and two titles give 6 discs. The
  // retry list of the rip page starts at zero, so index 4 there means 4 attempts.
  main.pages().burn.DiscNum->setCurrentIndex(2);
  main.pages().burn.aWriteMethod[2]->click();
  main.doSetDiscButtons();
  main.doChangeStep(1, 2);
  EXPECT_EQ(eventTexts(main, 1),
            (QStringList{"Ready to Burn Audio CD.", "Number of CD titles: 2", "Number of copies: 3",
                         "Total discs: 6", "Finalize disc: YES", "Write method: Disc-At-Once"}));

  main.doTask(102);
  const RipPageControls& rip = main.pages().rip;
  rip.vsDisc->setRowCount(1);
  mainwindow::SetCellText(*rip.vsDisc, 0, 0, QStringLiteral("Live"));
  mainwindow::SetCellText(*rip.vsPH, 0, 0, folder.path());
  rip.AudioFormat->setCurrentIndex(3);
  rip.optReadMode[2]->click();
  rip.optErrorAction[2]->click();
  rip.retry->setCurrentIndex(4);
  main.doChangeStep(2, 2);
  EXPECT_EQ(eventTexts(main, 2),
            (QStringList{"Ready to Rip Audio CD.", "Number of CD titles: 1", "Audio file type: OGG",
                         "Save to folder: " + folder.path(), "Read option: Secure Mode",
                         "Read attempts on error: 4", "Action on read error: CUT"}));

  main.doTask(103);
  main.pages().erase.EraseMode[1]->click();
  main.pages().erase.SkipBlank->setChecked(true);
  // The erase page has only two steps, so its summary is written at step 1 rather than 2.
  main.doChangeStep(3, 1);
  EXPECT_EQ(eventTexts(main, 3),
            (QStringList{"Ready to Erase CD-RW.", "Erase Mode: Full", "Number of disc: Auto detect",
                         "Skip empty disc: YES"}));
  EXPECT_EQ(pageOf(main, 3).PBNext->text(), QStringLiteral("&Erase"));
}

// A scan that found no loader, or drives and ports that do not pair, starts nothing.
TEST_F(WindowTest, ATaskNeedsLoadersThatPair) {
  for (int count : {0, -1}) {
    window.reset();
    prompt.asked.clear();
    frmMain& main = open();
    main.doTask(103);
    main.doChangeStep(3, 1);
    // The count is set after the window is open and on its last step, so it is the value that the
    // start of the task sees: 0 for no loader, -1 for drives and ports that do not pair.
    state.gLoaderCount = count;
    pageOf(main, 3).PBNext->click();
    EXPECT_TRUE(engines.pages.empty()) << count;
    ASSERT_FALSE(prompt.asked.empty()) << count;
    EXPECT_EQ(prompt.asked.back().text, QStringLiteral("Mirabant drive not found!")) << count;
    EXPECT_FALSE(state.gTaskBusy);
  }
}

TEST_F(WindowTest, ATasksResultRowsGoOnTopOfTheRecord) {
  attachLoaders(1);
  frmMain& main = open();
  activate();
  main.doTask(103);
  main.doChangeStep(3, 1);
  // The engine reports its rows through the host, as a real task does. Rows of one task keep their
  // order in the record: "1" at row 0 and "2" below it.
  engines.work = [](audio::TunemateHost& host, int page) {
    for (const char* number : {"1", "2"}) {
      framework::tasks::TaskResultRow row;
      row[framework::tasks::TaskResultRow::DiscNumber] = QLatin1String(number);
      row[framework::tasks::TaskResultRow::TaskResult] = QStringLiteral("Succeeded");
      host.appendResultRow(static_cast<std::int16_t>(page), row);
    }
  };
  pageOf(main, 3).PBNext->click();
  EXPECT_EQ(engines.pages, std::vector<int>{3});
  const QTableWidget& record = *main.controls().vsLOG;
  ASSERT_EQ(record.rowCount(), 2);
  EXPECT_EQ(mainwindow::CellText(record, 0, 0), QStringLiteral("1"));
  EXPECT_EQ(mainwindow::CellText(record, 1, 0), QStringLiteral("2"));
  EXPECT_TRUE(QFile::exists(QDir(ProgramFolder()).filePath(QStringLiteral("OutputLOGA.mbf"))));
  EXPECT_EQ(eventTexts(main, 3).back(), QStringLiteral("Disc output log saved."));
  // After the engine returns the busy flag must be down and the button back in view, or no further
  // command or task could be started.
  EXPECT_FALSE(state.gTaskBusy);
  EXPECT_TRUE(pageOf(main, 3).PBNext->isVisible());
}

// A record that could not be written says so where the saved line would stand.
TEST_F(WindowTest, ARecordThatCouldNotBeWrittenSaysSo) {
  const QString record = QDir(ProgramFolder()).filePath(QStringLiteral("OutputLOGA.mbf"));
  // `mkpath` makes the record's own path a folder with a child in it, so it cannot be opened for
  // writing as a file. The task itself still runs; only its last event line differs.
  ASSERT_TRUE(QDir().mkpath(record + QStringLiteral("/in-the-way")));  // a folder in its place
  attachLoaders(1);
  frmMain& main = open();
  activate();
  main.doTask(103);
  main.doChangeStep(3, 1);
  engines.work = [](audio::TunemateHost& host, int page) {
    framework::tasks::TaskResultRow row;
    row[framework::tasks::TaskResultRow::DiscNumber] = QStringLiteral("1");
    host.appendResultRow(static_cast<std::int16_t>(page), row);
  };
  pageOf(main, 3).PBNext->click();
  ASSERT_EQ(engines.pages, std::vector<int>{3});
  EXPECT_EQ(eventTexts(main, 3).back(), "The file " + record + " could not be written.");
}

}  // namespace
}  // namespace tunemate::testing
