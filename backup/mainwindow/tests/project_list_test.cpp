// The project list: its file's shape rules, the Disc Burned / Disc Type exchange, find and find
// next, delete, sorting and the limit of 1,000 projects.
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "backup/mainwindow/project_list.h"
#include "backup/mainwindow/tests/window_fixture.h"

namespace backup::testing {
namespace {

// Checks the project list through files written beforehand: which files it takes, how it orders
// and numbers its rows, and how the find and delete commands work on it. A test writes the list
// file, calls open() to load it, and then acts through the main window's command numbers or on the
// list itself. Answers to questions are queued before the command that asks them, and the prompt
// records what was asked. The names in row order, which this helper collects, show the effect of a
// load, a sort or a delete.
QStringList names(const ProjectList& list) {
  QStringList all;
  for (int project = 0; project < list.count(); ++project) all << list.name(project);
  return all;
}

TEST_F(WindowTest, TheListFileIsTakenOnlyWithThirteenColumnsAndAProjectRow) {
  struct Case {
    const char* what;
    framework::ListRows rows;
    QStringList expected;
  };
  const QStringList title(13);
  const QStringList twelve(12, QStringLiteral("x"));
  // A file has two title rows before its projects, so two rows alone hold none. The cases with
  // twelve and fourteen columns do have a third row, which leaves the width as the one reason to
  // refuse them.
  const Case cases[] = {
      {"titles only", {title, title}, {}},
      {"twelve columns", {QStringList(12), QStringList(12), twelve}, {}},
      {"fourteen columns", {QStringList(14), QStringList(14), QStringList(14)}, {}},
      {"two projects", {title, title, ProjectRow("Mail"), ProjectRow("Photos")}, {"Mail", "Photos"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(framework::WriteListFile(ProgramFile(QStringLiteral("BackupProject.mbf")), c.rows));
    frmMain& main = open();
    EXPECT_EQ(names(main.projects()), c.expected) << c.what;
    // The window has to go before the next case, so that open() loads the newly written file.
    window.reset();
  }
  writeProgramFile(QStringLiteral("BackupProject.mbf"), "not a list file");
  EXPECT_EQ(open().projects().count(), 0) << "an unreadable file gives an empty list";
}

TEST_F(WindowTest, ProjectRowsSurviveARestartWithBurnedAndTypeInOrder) {
  // Disc Burned and Disc Type lie the wrong way round in this row: the file has "DVD 4.7 GB" where
  // the count belongs. Loading gives the shorter text to Disc Burned, so "2" and the type change
  // places.
  WriteProjectList({ProjectRow("Mail", {"12:00:01 2024-03-12", "3", "1 MB", "DVD 4.7 GB", "2",
                                        "1'05\"", "Success", "1 file(s) error"}),
                    ProjectRow("Photos", {"<No Backup>"})});
  frmMain& main = open();
  ProjectList& list = main.projects();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.cell(0, kDiscBurned), QStringLiteral("2")) << "the longer text was exchanged";
  EXPECT_EQ(list.cell(0, kDiscType), QStringLiteral("DVD 4.7 GB"));
  EXPECT_EQ(list.cell(0, kProjectNumber), QStringLiteral("1"));
  EXPECT_EQ(list.cell(1, kProjectNumber), QStringLiteral("2"));
  EXPECT_EQ(list.current(), 1) << "the last project is selected";
  EXPECT_TRUE(main.close());

  // A second start reads what the close wrote. The exchange must not undo itself on the way, so
  // the count is still in Disc Burned.
  frmMain& again = open();
  EXPECT_EQ(again.projects().cell(0, kBackupNote), QStringLiteral("1 file(s) error"));
  EXPECT_EQ(again.projects().cell(0, kDiscBurned), QStringLiteral("2"));
  EXPECT_EQ(again.projects().cell(1, kLastBackupTime), QStringLiteral("<No Backup>"));
  EXPECT_TRUE(again.controls().vsProject->isColumnHidden(kProjectSchedule));
  EXPECT_TRUE(again.controls().vsProject->isColumnHidden(0));
  EXPECT_TRUE(again.controls().vsProject->isColumnHidden(1));
}

TEST_F(WindowTest, FindAndFindNextSearchNamesWithoutLetterCase) {
  WriteProjectList({ProjectRow("Mail archive"), ProjectRow("Photos"), ProjectRow("Old MAIL")});
  frmMain& main = open();
  ProjectList& list = main.projects();
  auto findNext = [&] { main.doTask(204); };

  prompt.texts.push_back(QStringLiteral("mail"));
  // The last project is selected after loading and would match as well, so landing on row 0 shows
  // that Find starts at the top and not at the selection.
  main.doTask(203);
  EXPECT_EQ(list.searchText(), QStringLiteral("mail"));
  EXPECT_EQ(list.current(), 0);
  findNext();
  EXPECT_EQ(list.current(), 2);
  findNext();  // past the last project: from the top again
  EXPECT_EQ(list.current(), 0);

  // From a middle row, Find Next stops at the end with a message; the return to the top seen above
  // happens when it starts on the last row.
  list.select(1);
  prompt.asked.clear();
  prompt.texts.push_back(QStringLiteral("photos"));
  main.doTask(203);
  EXPECT_EQ(list.current(), 1);
  findNext();  // from the middle to the end: no more
  // The first entry is the request for the search text, the second the message, which is why the
  // record was cleared before this search.
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[1].text, QStringLiteral("No more backup project name matched."));
  EXPECT_EQ(prompt.asked[1].title, QStringLiteral("Find"));

  prompt.texts.push_back(QStringLiteral("video"));
  main.doTask(203);
  EXPECT_EQ(prompt.asked.back().text, QStringLiteral("No backup project name found."));

  main.doTask(203);  // cancelled: empty answer, nothing searched, Find Next off
  EXPECT_TRUE(list.searchText().isEmpty());
  EXPECT_EQ(prompt.asked.back().kind, QStringLiteral("text"));
}

TEST_F(WindowTest, DeleteAsksThenRemovesTheRowAndTheProjectFile) {
  WriteProjectList({ProjectRow("Mail"), ProjectRow("Photos")});
  frmMain& main = open();
  // Made after open(), which sets the projects folder this path is built from.
  QFile file(QDir(state.gProjectsFolder).filePath(QStringLiteral("Photos.bpf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ProjectList& list = main.projects();
  list.select(1);

  // The refusal comes first: the row and the file must both be there afterwards for the second
  // attempt to prove anything.
  prompt.messageAnswers.push_back(framework::MessageAnswer::No);
  main.doTask(201);
  EXPECT_EQ(prompt.asked.back().defaultButton, framework::MessageAnswer::No)
      << "Enter must not delete";
  EXPECT_EQ(list.count(), 2);
  EXPECT_TRUE(file.exists());

  prompt.messageAnswers.push_back(framework::MessageAnswer::Yes);
  main.doTask(201);
  EXPECT_EQ(names(list), QStringList{"Mail"});
  EXPECT_FALSE(file.exists());

  // No file was made for Mail, so this delete finds a row without one.
  list.select(0);
  prompt.messageAnswers.push_back(framework::MessageAnswer::Yes);
  main.doTask(201);  // a project without a file goes all the same
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(main.controls().pbEdit->isEnabled());
}

TEST_F(WindowTest, SortingKeepsTheSelectedProjectAndNeverSortsByNumber) {
  WriteProjectList({ProjectRow("Photos"), ProjectRow("Mail"), ProjectRow("Accounts")});
  frmMain& main = open();
  ProjectList& list = main.projects();
  list.select(1);  // Mail

  // A click on the number column leaves the order alone, because the numbers follow the rows and
  // hold no order of their own.
  list.sortByColumn(kProjectNumber);
  EXPECT_EQ(names(list), (QStringList{"Photos", "Mail", "Accounts"}));

  list.sortByColumn(kProjectName);
  EXPECT_EQ(names(list), (QStringList{"Accounts", "Mail", "Photos"}));
  EXPECT_EQ(list.current(), 1);
  // Numbers are given anew by position after a sort: Accounts was loaded third and now shows 1.
  EXPECT_EQ(list.cell(0, kProjectNumber), QStringLiteral("1"));
  EXPECT_EQ(list.cell(2, kProjectNumber), QStringLiteral("3"));

  list.sortByColumn(kProjectName);  // the next click: the other way
  EXPECT_EQ(names(list), (QStringList{"Photos", "Mail", "Accounts"}));
  EXPECT_EQ(list.name(list.current()), QStringLiteral("Mail"));
}

TEST_F(WindowTest, NumbersSizesAndTimesSortByValue) {
  struct Case {
    const char* what;
    int column;
    QStringList cells;  // of projects "A", "B", "C", "D" in that order
    QStringList ascending;
  };
  // Sorted as plain text these cells would come out wrong: "10,000" would stand before "200", and
  // "1.5 GB" before "900 KB". An empty number and a project without a backup come first. Times are
  // compared by date before time, so 18:02:10 in 2023 precedes 08:00:00 in 2024, and "10/10"
  // follows "3/3" because 10 is more than 3.
  const Case cases[] = {
      {"file number", kFileNumber, {"10,000", "9", "200", ""}, {"D", "B", "C", "A"}},
      {"total size", kTotalSize, {"1.5 GB", "142.8 MB", "900 KB", "2.0 GB"}, {"C", "B", "A", "D"}},
      {"last backup time: date, then time",
       kLastBackupTime,
       {"09:12:44 2024-03-12", "18:02:10 2023-12-31", "<No Backup>", "08:00:00 2024-03-12"},
       {"C", "B", "D", "A"}},
      {"duration", kBackupTime, {"10'05\"", "59\"", "2'00\"", "1'59\""}, {"B", "D", "C", "A"}},
      {"discs burned", kDiscBurned, {"10/10", "2/3", "1/1", "3/3"}, {"C", "B", "D", "A"}},
  };
  for (const Case& c : cases) {
    QList<QStringList> projects;
    // The projects are named A to D in the order of the cells, so the names after sorting tell
    // where each cell went.
    for (int k = 0; k < 4; ++k) {
      QStringList row = ProjectRow(QString(QChar(u'A' + k)));
      row[c.column] = c.cells[k];
      // Disc Burned takes the shorter text of it and Disc Type when the list is loaded.
      if (c.column == kDiscBurned) row[kDiscType] = QStringLiteral("DVD 4.7 GB");
      projects << row;
    }
    WriteProjectList(projects);
    frmMain& main = open();
    ProjectList& list = main.projects();
    list.sortByColumn(c.column);
    EXPECT_EQ(names(list), c.ascending) << c.what;
    list.sortByColumn(c.column);
    // No case has two equal values, so the second click must give the exact reverse.
    QStringList descending = c.ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(names(list), descending) << c.what;
    window.reset();
  }
}

TEST_F(WindowTest, AThousandProjectsRefuseNewAndSaveAs) {
  QList<QStringList> projects;
  for (int k = 1; k <= kMaxProjects; ++k) projects << ProjectRow(QStringLiteral("P%1").arg(k));
  WriteProjectList(projects);
  frmMain& main = open();
  ASSERT_EQ(main.projects().count(), kMaxProjects);
  // Both commands would lead to another row, New as well as Save As, so both have to stop at the
  // limit with this one message.
  for (int command : {101, 102}) {
    prompt.asked.clear();
    main.doTask(command);
    ASSERT_EQ(prompt.asked.size(), 1u) << command;
    EXPECT_EQ(prompt.asked[0].text,
              QStringLiteral("This program is limited to create maximum 1,000 backup projects."));
    EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Mirabant Stowmate"));
  }
}

}  // namespace
}  // namespace backup::testing
