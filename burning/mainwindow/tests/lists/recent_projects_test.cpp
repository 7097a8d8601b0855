#include "framework/shell/recent_projects.h"

#include <QTest>

#include "burning/mainwindow/pressmate_lists.h"
#include "burning/mainwindow/tests/lists/list_fixture.h"
#include "framework/list_file.h"

namespace mainwindow::testing {
namespace {

class RecentProjectsTest : public ListTest {
 protected:
  RecentProjectsTest()
      : grid_(makeGrid(kRecentTitles)),
        list_(std::make_unique<RecentProjectList>(
            *grid_, path("RecentPRJ.mbf"), PressmateRecentList(), window(),
            [this](const QString& project) { opened_ << project; })) {}

  QStringList paths() const {
    QStringList paths;
    for (int row = 0; row < grid_->rowCount(); ++row) paths << grid_->item(row, 2)->text();
    return paths;
  }

  std::unique_ptr<QTableWidget> grid_;
  std::unique_ptr<RecentProjectList> list_;
  QStringList opened_;
};

TEST_F(RecentProjectsTest, NewestProjectComesOnTopOncePerExactPath) {
  EXPECT_EQ(list_->update("/discs/Alpha.BIP"), "Alpha.BIP");
  list_->update("/discs/Beta.BIP");
  list_->update("/discs/Alpha.BIP");
  EXPECT_EQ(paths(), QStringList({"/discs/Alpha.BIP", "/discs/Beta.BIP"}));

  // A path that differs only in letter case is another project.
  list_->update("/discs/ALPHA.BIP");
  EXPECT_EQ(paths(), QStringList({"/discs/ALPHA.BIP", "/discs/Alpha.BIP", "/discs/Beta.BIP"}));

  EXPECT_EQ(rowTexts(*grid_, 1), QStringList({"Alpha", "Burn Image", "/discs/Alpha.BIP"}));
  EXPECT_EQ(fileRows(list_->file()),
            QList<QStringList>({kRecentTitles,
                                {"ALPHA", "Burn Image", "/discs/ALPHA.BIP"},
                                {"Alpha", "Burn Image", "/discs/Alpha.BIP"},
                                {"Beta", "Burn Image", "/discs/Beta.BIP"}}));
  EXPECT_EQ(menuRefreshes_, 4);
}

// A list file written elsewhere may hold the saved project's path many times, and it is loaded
// whole. Every row of the path goes and the rows of other paths keep their order, the gaps
// closed run by run: a row taken out alone shifts the whole list below it, and so many of them
// would take time that grows with the square of the list.
TEST_F(RecentProjectsTest, ManyRowsOfThePathGoRunByRunAndTheOthersKeepTheirOrder) {
  const QString project = QStringLiteral("/discs/Alpha.BIP");
  constexpr int kRuns = 4;
  constexpr int kRunRows = 5000;
  framework::ListRows file{kRecentTitles};
  QStringList others;
  for (int run = 1; run <= kRuns; ++run) {
    for (int row = 0; row < kRunRows; ++row) file.append({"Alpha", "Burn Image", project});
    others << QStringLiteral("/discs/Other%1.BIP").arg(run);
    file.append({QStringLiteral("Other%1").arg(run), "Burn Image", others.last()});
  }
  ASSERT_TRUE(framework::WriteListFile(list_->file(), file));
  list_->load();
  ASSERT_EQ(grid_->rowCount(), kRuns * (kRunRows + 1));
  int removals = 0;
  QObject::connect(grid_->model(), &QAbstractItemModel::rowsRemoved, [&removals] { ++removals; });
  list_->update(project);
  EXPECT_EQ(paths(), QStringList{project} + others);
  EXPECT_LE(removals, kRuns) << "one removal for each run of rows of the path";
}

TEST_F(RecentProjectsTest, RowTextsFollowTheNameAndTheLanguage) {
  useLanguageFile({"[Task_Type]", "08=Image brûler"});
  list_->update("/p/Old\\disc.BIP");  // a backslash is part of the file's name
  list_->update("/p/.BIP");
  list_->update("/p/ab");
  EXPECT_EQ(allRows(*grid_), QList<QStringList>({{"", "Image brûler", "/p/ab"},
                                                 {"", "Image brûler", "/p/.BIP"},
                                                 {"Old\\disc", "Image brûler",
                                                  "/p/Old\\disc.BIP"}}));
}

TEST_F(RecentProjectsTest, FiftyProjectsAtMost) {
  for (int project = 1; project <= 51; ++project)
    list_->update(QStringLiteral("/p/Project%1.BIP").arg(project));
  ASSERT_EQ(grid_->rowCount(), 50);
  EXPECT_EQ(paths().first(), "/p/Project51.BIP");
  EXPECT_EQ(paths().last(), "/p/Project2.BIP");
  EXPECT_EQ(fileRows(list_->file()).size(), 51);  // with the title row

  // Saving a listed project again does not push another one out.
  list_->update("/p/Project30.BIP");
  EXPECT_EQ(grid_->rowCount(), 50);
  EXPECT_EQ(paths().last(), "/p/Project2.BIP");
}

TEST_F(RecentProjectsTest, PathWithoutFileNameAddsNoRowButCutsAndWrites) {
  // A list that grew past its cap elsewhere (loaded whole) is cut by the next save.
  for (int project = 1; project <= 55; ++project)
    addRow(*grid_, {"P", "Burn Image", QStringLiteral("/p/%1.BIP").arg(project)});
  EXPECT_EQ(list_->update("/p/folder/"), "");
  EXPECT_EQ(grid_->rowCount(), 50);
  EXPECT_EQ(paths().first(), "/p/1.BIP");
  EXPECT_EQ(fileRows(list_->file()).size(), 51);
}

TEST_F(RecentProjectsTest, ReadsBackWhatItWrote) {
  list_->update("/p/One.BIP");
  list_->update("/p/Tab\there.BIP");  // escaped in the file
  list_->update("/p/Three.BIP");

  auto grid = makeGrid({"Name", "Type", "Path"});  // the program's titles stay
  RecentProjectList loaded(*grid, list_->file(), PressmateRecentList(), window(), {});
  loaded.load();
  EXPECT_EQ(allRows(*grid), allRows(*grid_));
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Name");
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(grid->currentColumn(), 0);
}

TEST_F(RecentProjectsTest, MissingOrDamagedFileGivesAnEmptyList) {
  addRow(*grid_, {"A", "Burn Image", "/a.BIP"});
  list_->load();  // no file yet
  EXPECT_EQ(grid_->rowCount(), 0);

  QFile damaged(list_->file());
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("MirabantList\t1\n3\t3\nA\tB\tC\n");  // cut short
  damaged.close();
  list_->load();
  EXPECT_EQ(grid_->rowCount(), 0);
  EXPECT_EQ(grid_->currentRow(), -1);
}

TEST_F(RecentProjectsTest, ClearAsksFirst) {
  list_->update("/p/A.BIP");
  const QByteArray before = fileBytes(list_->file());
  const int refreshes = menuRefreshes_;

  prompt_.messageAnswers = {framework::MessageAnswer::No};
  list_->runMenuItem(RecentProjectList::kClearAll);
  ASSERT_EQ(prompt_.asked.size(), 1u);
  EXPECT_EQ(prompt_.asked[0].text, "Are you sure you want to clear recent project list?");
  EXPECT_EQ(prompt_.asked[0].title, "Confirm");
  EXPECT_EQ(grid_->rowCount(), 1);
  EXPECT_EQ(fileBytes(list_->file()), before);
  EXPECT_EQ(menuRefreshes_, refreshes + 1);

  prompt_.messageAnswers = {framework::MessageAnswer::Yes};
  list_->doClearRecentProjects();
  EXPECT_EQ(grid_->rowCount(), 0);
  EXPECT_EQ(fileRows(list_->file()), QList<QStringList>({kRecentTitles}));
  EXPECT_EQ(menuRefreshes_, refreshes + 2);
}

TEST_F(RecentProjectsTest, OpensTheCurrentRowsProjectWithoutChangingTheList) {
  list_->runMenuItem(RecentProjectList::kOpen);  // no data row
  EXPECT_TRUE(opened_.isEmpty());

  list_->update("/p/A.BIP");
  list_->update("/p/B.BIP");
  const QByteArray file = fileBytes(list_->file());
  grid_->setCurrentCell(-1, -1);
  list_->runMenuItem(RecentProjectList::kOpen);  // no current row
  EXPECT_TRUE(opened_.isEmpty());

  grid_->setCurrentCell(1, 0);
  list_->runMenuItem(RecentProjectList::kOpen);
  EXPECT_EQ(opened_, QStringList({"/p/A.BIP"}));

  grid_->resize(400, 200);
  grid_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(grid_.get()));
  const QRect cell = grid_->visualRect(grid_->model()->index(0, 1));
  // A real double click: a click, then the second press.
  QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(opened_, QStringList({"/p/A.BIP", "/p/B.BIP"}));
  EXPECT_EQ(paths(), QStringList({"/p/B.BIP", "/p/A.BIP"}));
  EXPECT_EQ(fileBytes(list_->file()), file);
}

}  // namespace
}  // namespace mainwindow::testing
