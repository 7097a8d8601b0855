// What a backup disc is laid out from, and how the files it lacks reach the error list.
#include <gtest/gtest.h>

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <tuple>
#include <vector>

#include "backup/engine/burn_errors.h"
#include "backup/engine/disc_layout.h"
#include "backup/engine/stowmate_state.h"

namespace backup::testing {
namespace {

using Kind = DiscLayoutStep::Kind;

LayoutRow row(RowFlag flag, const char* name, RowType type, std::int64_t disc,
              const char* source = "", std::int64_t size = 0) {
  LayoutRow r;
  r.flag = flag;
  r.nameOnDisc = QString::fromUtf8(name);
  r.type = type;
  r.disc = disc;
  r.sourcePath = QString::fromUtf8(source);
  r.size = size;
  return r;
}

// The size follows from the two positions, both included, so a piece from 1 to 2048 has 2048
// bytes.
LayoutRow piece(const char* name, std::int64_t number, std::int64_t start, std::int64_t end,
                std::int64_t disc) {
  LayoutRow r = row(RowFlag::Listed, name, RowType::Piece, disc, "/src/big.iso", end - start + 1);
  r.splitNumber = number;
  r.startPos = start;
  r.endPos = end;
  return r;
}

constexpr std::int64_t kGiB = 1073741824;

// A folder step names its parent with a backslash at the end, while a file step names its folder
// without one, except for the root. A range is given as a start block, the bytes beyond whole GiB
// and the number of whole GiB: the first piece, 1 GiB + 4096 bytes long, becomes 0, 4096, 1. The
// piece number turns into the ending .001.
TEST(DiscLayout, EachRowOfTheDiscBecomesItsFolderFileOrPiece) {
  const Layout layout = {
      row(RowFlag::ProjectItem, "Mirabant_Backup.log", RowType::File, 1, "/work/log", 300),
      row(RowFlag::ProjectItem, "Docs/", RowType::Folder, 1),
      row(RowFlag::Listed, "Docs/Deep/", RowType::Folder, 1),
      row(RowFlag::Listed, "Docs/Deep/a.txt", RowType::File, 1, "/src/Docs/Deep/a.txt", 10),
      row(RowFlag::ProjectItem, "notes.txt", RowType::File, 1, "/src/notes.txt", 5),
      row(RowFlag::Listed, "Docs/big.iso/", RowType::SplitFile, 1, "/src/big.iso", 3 * kGiB),
      piece("Docs/big.iso/Split", 1, 1, kGiB + 4096, 1),
      // Disc 2 repeats the folders its piece lies in.
      row(RowFlag::ProjectItem, "Docs/", RowType::RepeatedFolder, 2),
      row(RowFlag::Listed, "Docs/big.iso/", RowType::RepeatedFolder, 2),
      piece("Docs/big.iso/Split", 2, kGiB + 4097, 3 * kGiB, 2),
  };
  // Answering AsLogged for every path keeps the plan free of the real file system, so the sources
  // need not exist.
  const auto exists = [](const QString&, const LoggedSource&) { return SourceState::AsLogged; };

  const DiscLayoutPlan first = PlanDiscLayout(layout, 1, exists);
  // Files are taken at the size the log gives them; the log itself whole.
  const std::vector<DiscLayoutStep> expected = {
      {Kind::InsertFile, "\\", "Mirabant_Backup.log", "/work/log"},
      {Kind::CreateFolder, "\\", "Docs", ""},
      {Kind::CreateFolder, "\\Docs\\", "Deep", ""},
      {Kind::InsertRange, "\\Docs\\Deep", "a.txt", "/src/Docs/Deep/a.txt", 0, 10, 0},
      {Kind::InsertRange, "\\", "notes.txt", "/src/notes.txt", 0, 5, 0},
      {Kind::CreateFolder, "\\Docs\\", "big.iso", ""},
      {Kind::InsertRange, "\\Docs\\big.iso", "Split.001", "/src/big.iso", 0, 4096, 1},
  };
  EXPECT_EQ(first.steps, expected);
  EXPECT_EQ(first.rows, 7);
  EXPECT_EQ(first.files, 3) << "the split file counts, its pieces and the log do not";
  EXPECT_EQ(first.bytes, 10 + 5 + 3 * kGiB);

  const DiscLayoutPlan second = PlanDiscLayout(layout, 2, exists);
  // The start is block 524290, as positions count from 1 and byte offsets from 0. The length of 2
  // GiB - 4096 splits into one whole GiB and 1 GiB - 4096 bytes, which keeps each number within 32
  // bits.
  const std::vector<DiscLayoutStep> expectedSecond = {
      {Kind::CreateFolder, "\\", "Docs", ""},
      {Kind::CreateFolder, "\\Docs\\", "big.iso", ""},
      // Starts at byte kGiB + 4096, block (kGiB + 4096) / 2048; 2 GiB - 4096 bytes long.
      {Kind::InsertRange, "\\Docs\\big.iso", "Split.002", "/src/big.iso",
       static_cast<std::int32_t>((kGiB + 4096) / 2048), static_cast<std::int32_t>(kGiB - 4096), 1},
  };
  EXPECT_EQ(second.steps, expectedSecond);
  // The split file was counted in full on disc 1, where its own row lies, so disc 2 adds no file
  // for the repeated folder and the piece.
  EXPECT_EQ(second.files, 0);
  EXPECT_TRUE(PlanDiscLayout(layout, 3, exists).steps.empty());
}

// Each file and piece is checked against what the log gives for it (a piece against its whole
// file); the backup log, our own work copy, is not checked.
TEST(DiscLayout, SourcesGoneOrChangedAreLeftOffTheDiscAndListed) {
  LayoutRow changed = row(RowFlag::ProjectItem, "changed.txt", RowType::File, 1, "/src/changed.txt", 4);
  changed.modified = 11;
  LayoutRow split = row(RowFlag::ProjectItem, "big.iso/", RowType::SplitFile, 1, "/src/big.iso", 4096);
  split.modified = 9;
  const Layout layout = {
      row(RowFlag::ProjectItem, "Mirabant_Backup.log", RowType::File, 1, "/work/log", 300),
      row(RowFlag::ProjectItem, "gone.txt", RowType::File, 1, "/src/gone.txt", 7),
      row(RowFlag::ProjectItem, "kept.txt", RowType::File, 1, "/src/kept.txt", 3),
      changed,
      split,
      piece("big.iso/Split", 1, 1, 2048, 1),
      piece("big.iso/Split", 2, 2049, 4096, 2),
  };
  // The check records each question, so the test can also tell what was asked. Rows without a time
  // ask with nullopt, and the piece on disc 1 asks with the 4096 bytes and the time of the whole
  // file, not with its own 2048 bytes. The piece on disc 2 is not asked about when disc 1 is
  // planned.
  std::vector<std::tuple<QString, std::int64_t, std::optional<std::int64_t>>> asked;
  const auto check = [&](const QString& path, const LoggedSource& logged) {
    asked.emplace_back(path, logged.size, logged.modified);
    if (path == QStringLiteral("/src/gone.txt")) return SourceState::Missing;
    if (path == QStringLiteral("/src/kept.txt")) return SourceState::AsLogged;
    return SourceState::Changed;
  };
  const DiscLayoutPlan plan = PlanDiscLayout(layout, 1, check);
  // The folder of the split file is still made although its piece is left off. The totals for
  // files and bytes count the split file too, and the row count takes in all six rows of disc 1,
  // including those that lead to no step.
  ASSERT_EQ(plan.steps.size(), 3u);
  EXPECT_EQ(plan.steps[0].name, QStringLiteral("Mirabant_Backup.log"));
  EXPECT_EQ(plan.steps[1].name, QStringLiteral("kept.txt"));
  EXPECT_EQ(plan.steps[2].name, QStringLiteral("big.iso")) << "the split file's folder";
  EXPECT_EQ(plan.missingSources, (QStringList{"/src/gone.txt"}));
  EXPECT_EQ(plan.changedSources, (QStringList{"/src/changed.txt", "/src/big.iso"}));
  EXPECT_EQ(plan.files, 2) << "kept.txt and the split file, not the log";
  EXPECT_EQ(plan.bytes, 3 + 4096);
  EXPECT_EQ(plan.rows, 6);
  const decltype(asked) expectedAsked = {{"/src/gone.txt", 7, std::nullopt},
                                         {"/src/kept.txt", 3, std::nullopt},
                                         {"/src/changed.txt", 4, 11},
                                         {"/src/big.iso", 4096, 9}};
  EXPECT_EQ(asked, expectedAsked);
}

// The expected time is read back from the file, since the test does not set it. A logged time of
// nullopt leaves the time out of the comparison, while one second of difference is enough for
// Changed. A folder in the file's place is Changed, not Missing, because something exists at that
// path.
TEST(DiscLayout, ASourceFileIsCheckedByItsSizeAndLastChange) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("a.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("12345");
  file.close();
  const std::int64_t modified = QFileInfo(path).lastModified().toSecsSinceEpoch();
  EXPECT_EQ(CheckSourceFile(path, {5, modified}), SourceState::AsLogged);
  EXPECT_EQ(CheckSourceFile(path, {5, std::nullopt}), SourceState::AsLogged);
  EXPECT_EQ(CheckSourceFile(path, {6, modified}), SourceState::Changed);
  EXPECT_EQ(CheckSourceFile(path, {5, modified - 1}), SourceState::Changed);
  EXPECT_EQ(CheckSourceFile(folder.path(), {0, std::nullopt}), SourceState::Changed);
  EXPECT_EQ(CheckSourceFile(folder.filePath(QStringLiteral("none")), {0, std::nullopt}),
            SourceState::Missing);
}

// The state is bound for the length of one test. As a member it is built before the constructor's
// body runs and destroyed after the destructor's, so the binding does not outlive it.
class BurnErrorsTest : public ::testing::Test {
 protected:
  BurnErrorsTest() { framework::bindAppState(state); }
  ~BurnErrorsTest() override { framework::unbindAppState(); }

  // Each call writes the same path again, and opening with WriteOnly empties the file first, so
  // one case leaves nothing for the next. The file is closed when the function returns, before the
  // path is used.
  QString write(const QByteArray& bytes) {
    const QString path = folder.filePath(QStringLiteral("mb_ErrorLog.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  StowmateState state;
  QTemporaryDir folder;
};

// A line of three fields makes the whole log count as unreadable, so even the good line before it
// is dropped. An empty path or a number below one only ends the reading: earlier lines are kept
// and later ones, though well formed, are not read. The x in the last such case is no number and
// counts as below one.
TEST_F(BurnErrorsTest, TheLogGivesItsLinesOnlyInTheTwoFieldForm) {
  struct Case {
    const char* what;
    QByteArray bytes;
    std::vector<FileError> expected;
  };
  const Case cases[] = {
      {"two lines", "2\t/src/a\n32\t/src/b\n", {{2, "/src/a"}, {32, "/src/b"}}},
      {"CR LF and no last line end", "5\t/src/a\r\n3\t/src/b", {{5, "/src/a"}, {3, "/src/b"}}},
      {"a line of three fields", "2\t/src/a\n2\t/src/b\tx\n", {}},
      {"no line of two fields", "2\n3\n", {}},
      {"an empty path ends it", "2\t/src/a\n2\t\n2\t/src/c\n", {{2, "/src/a"}}},
      {"a number below one ends it", "2\t/src/a\nx\t/src/b\n2\t/src/c\n", {{2, "/src/a"}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBurnErrorLog(write(c.bytes)), c.expected) << c.what;
  EXPECT_TRUE(ReadBurnErrorLog(folder.filePath(QStringLiteral("none.txt"))).empty());
}

// Rows come in a fixed order: missing sources, changed ones, then the files from the error log.
// The logged entry for /src/changed is passed over because the list of changed sources names it
// already. Codes 2, 3 and 32 have texts of their own; another such as 5 is shown by its number.
// The last argument is the path in the last row of the existing list.
TEST_F(BurnErrorsTest, MissingAndChangedSourcesAndLoggedFilesBecomeRowsWithoutRepeats) {
  const std::vector<ErrorListRow> rows =
      DiscErrorRows(QStringLiteral("2"), QStringLiteral("Backup 2/3"),
                    {QStringLiteral("/src/gone")}, {QStringLiteral("/src/changed")},
                    {{2, "/src/changed"}, {32, "/src/locked"}, {5, "/src/odd"}, {3, "/src/x/y"}},
                    QStringLiteral("/src/earlier"));
  const std::vector<ErrorListRow> expected = {
      {"2", "Backup 2/3", "File not found", "/src/gone"},
      {"2", "Backup 2/3", "Changed since the analysis, not backed up", "/src/changed"},
      {"2", "Backup 2/3", "File locked", "/src/locked"},
      {"2", "Backup 2/3", "Error #5", "/src/odd"},
      {"2", "Backup 2/3", "Path not found", "/src/x/y"},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(DiscErrorRows("*", "Backup 1/1", {"/src/a"}, {}, {}, "/src/a").empty())
      << "the list's last row names it already";
}

// MakeErrorLogName frees a name by deleting the old file but does not create the new one. When the
// name cannot be freed, a number goes directly behind the date, so 20081030 becomes 200810301.
// Month and day are written without leading zeros: 5 March 2024 gives 202435.
TEST_F(BurnErrorsTest, TheErrorLogNameIsFreedOrNumbered) {
  const QString work = folder.path() + u'/';
  const QDate date(2008, 10, 30);
  const QString plain = work + QStringLiteral("mb_ErrorLog20081030.txt");
  EXPECT_EQ(MakeErrorLogName(work, QStringLiteral("mb_Error"), date), plain);

  write("old");  // an old log of that name is deleted and its name used again
  QFile::rename(folder.filePath(QStringLiteral("mb_ErrorLog.txt")), plain);
  EXPECT_EQ(MakeErrorLogName(work, QStringLiteral("mb_Error"), date), plain);
  EXPECT_FALSE(QFile::exists(plain));

  // A name that cannot be deleted (a folder of that name) is passed over.
  ASSERT_TRUE(QDir(work).mkpath(plain + QStringLiteral("/held")));
  EXPECT_EQ(MakeErrorLogName(work, QStringLiteral("mb_Error"), date),
            work + QStringLiteral("mb_ErrorLog200810301.txt"));
  EXPECT_EQ(MakeErrorLogName(work, QStringLiteral("mb_Error"), QDate(2024, 3, 5)),
            work + QStringLiteral("mb_ErrorLog202435.txt"));
}

// An empty note takes the addition as it is, with no separator in front. In the last case the note
// ends in a quotation mark, not a full stop, so a comma is put in.
TEST(Notes, AnAdditionFollowsAFullStopWithABlankAndOtherTextWithAComma) {
  EXPECT_EQ(AppendToNote("", "3 file(s) error"), QStringLiteral("3 file(s) error"));
  EXPECT_EQ(AppendToNote("Task stopped by user.", "1 disc(s) error"),
            QStringLiteral("Task stopped by user. 1 disc(s) error"));
  EXPECT_EQ(AppendToNote("Elapsed: 4'31\"", "Skipped error file(s): 3"),
            QStringLiteral("Elapsed: 4'31\", Skipped error file(s): 3"));
}

}  // namespace
}  // namespace backup::testing
