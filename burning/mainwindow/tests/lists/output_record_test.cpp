/*
 * Checks the record of disc outputs: the result rows of a finished task are copied to the top of
 * the record grid, the oldest rows are cut past a limit, and the list is written to its file. The
 * outcome comes back as a status, with a line for the event log sent through a callback. Grid and
 * file are checked apart, because after a failed write they differ. Further tests load a written
 * file into a second grid and drive the clear, print and export menu items.
 */
#include "framework/shell/output_record.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <ostream>

#include "burning/mainwindow/pressmate_lists.h"
#include "burning/mainwindow/tests/lists/list_fixture.h"

namespace mainwindow::testing {
namespace {

class OutputRecordTest : public ListTest {
 protected:
  OutputRecordTest()
      : grid_(makeGrid(kResultTitles)),
        results_(makeGrid(kResultTitles)),
        record_(std::make_unique<OutputRecord>(*grid_, path("OutputLOG.mbf"),
                                               PressmateOutputRecord(), window())) {}

  // Only the disc number and the volume differ between rows, so these two tell a row's origin and
  // place.
  static QStringList resultRow(const QString& disc, const QString& volume) {
    return {disc, "10:00:00 12/16/26", "Burn Data", "Success", "CD-R", volume, "0:03:10"};
  }

  /// `count` rows of an older task, numbered from 1.
  void fillRecord(int count) {
    // Rows are added at the bottom, so OLD1 is the topmost and counts as the newest of the old
    // ones.
    for (int row = 1; row <= count; ++row)
      addRow(*grid_, resultRow(QString::number(row), QStringLiteral("OLD%1").arg(row)));
  }

  RecordAppend append() {
    return record_->appendTask(*results_, [this](const QString& line) { events_ << line; });
  }

  // The record works on this grid for its whole life, so the grid is declared first: it is built
  // before the record and destroyed after it.
  std::unique_ptr<QTableWidget> grid_;
  std::unique_ptr<QTableWidget> results_;
  std::unique_ptr<OutputRecord> record_;
  QStringList events_;
};

TEST_F(OutputRecordTest, TaskRowsGoOnTopInTheirOrder) {
  fillRecord(2);
  addRow(*results_, resultRow("1", "NEW1"));
  // The disc column is plain text to the record, so a star is carried over like a number.
  addRow(*results_, resultRow("*", "NEW2"));
  addRow(*results_, resultRow("2", "NEW3"));
  results_->setColumnHidden(2, true);  // hidden columns are copied too

  EXPECT_EQ(append(), RecordAppend::Saved);
  EXPECT_EQ(allRows(*grid_), QList<QStringList>({resultRow("1", "NEW1"), resultRow("*", "NEW2"),
                                                 resultRow("2", "NEW3"), resultRow("1", "OLD1"),
                                                 resultRow("2", "OLD2")}));
  EXPECT_EQ(events_, QStringList({"Disc output log saved."}));
  QList<QStringList> expected = allRows(*grid_);
  // The file begins with the title row, which the grid keeps in its header and not among its rows.
  expected.prepend(kResultTitles);
  EXPECT_EQ(fileRows(record_->file()), expected);
}

// Rows in the record before, rows the task adds, and rows expected afterwards.
struct CapCase {
  int before;
  int taskRows;
  int after;
};

// GoogleTest finds this by the argument's type and prints the case as, for example, "500 rows + 1
// -> 499" instead of its raw bytes.
void PrintTo(const CapCase& cap, std::ostream* out) {
  *out << cap.before << " rows + " << cap.taskRows << " -> " << cap.after;
}

class OutputRecordCapTest : public OutputRecordTest,
                            public ::testing::WithParamInterface<CapCase> {};

// The limit and the size after a cut are not the same number: 500 rows may stay, but one more cuts
// the list to 499. Thus 499 + 1 stays at 500, while 500 + 1 and 498 + 3 both make 501 and end at
// 499.
TEST_P(OutputRecordCapTest, CutToTheNewestRowsOncePastFiveHundred) {
  const CapCase& cap = GetParam();
  fillRecord(cap.before);
  for (int row = 1; row <= cap.taskRows; ++row)
    addRow(*results_, resultRow(QString::number(row), "NEW"));
  ASSERT_EQ(append(), RecordAppend::Saved);
  ASSERT_EQ(grid_->rowCount(), cap.after);
  EXPECT_EQ(fileRows(record_->file()).size(), cap.after + 1);
  // The newest rows stay: the task's first row on top, the oldest rows go.
  EXPECT_EQ(rowTexts(*grid_, 0), resultRow("1", "NEW"));
  // The old rows left below the task's own. For 498 + 3 that is 499 - 3 = 496, so the last row
  // must be OLD496. With an empty record it is 0 and there is no old row to look at.
  const int oldKept = cap.after - cap.taskRows;
  if (oldKept > 0) {
    EXPECT_EQ(rowTexts(*grid_, cap.after - 1),
              resultRow(QString::number(oldKept), QStringLiteral("OLD%1").arg(oldKept)));
  }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, OutputRecordCapTest,
                         ::testing::Values(CapCase{499, 1, 500}, CapCase{500, 1, 499},
                                           CapCase{498, 3, 499}, CapCase{497, 3, 500},
                                           CapCase{0, 3, 3}));

TEST_F(OutputRecordTest, TaskWithoutResultRowsLeavesRecordAndFileAlone) {
  fillRecord(3);
  // Written once beforehand, so that there is a file whose bytes can be compared after the call.
  ASSERT_TRUE(record_->doSaveOutputLog());
  const QByteArray before = fileBytes(record_->file());
  const QFileInfo written(record_->file());

  EXPECT_EQ(append(), RecordAppend::NoResultRows);
  EXPECT_EQ(grid_->rowCount(), 3);
  EXPECT_EQ(fileBytes(record_->file()), before);
  EXPECT_EQ(QFileInfo(record_->file()).lastModified(), written.lastModified());
  EXPECT_TRUE(events_.isEmpty());

  // Nor is a record file made when there was none.
  OutputRecord fresh(*grid_, path("none.mbf"), PressmateOutputRecord(), window());
  EXPECT_EQ(fresh.appendTask(*results_, {}), RecordAppend::NoResultRows);
  EXPECT_FALSE(QFile::exists(path("none.mbf")));
}

TEST_F(OutputRecordTest, FailedWriteIsNotReportedAsSaved) {
  // A folder where the file should be: the write cannot replace it.
  ASSERT_TRUE(QDir().mkpath(path("blocked.mbf/inside")));
  // The folder in the way is not empty either, so it cannot simply be removed to make room for the
  // file.
  OutputRecord blocked(*grid_, path("blocked.mbf"), PressmateOutputRecord(), window());
  addRow(*results_, resultRow("1", "NEW"));
  EXPECT_EQ(blocked.appendTask(*results_, [this](const QString& line) { events_ << line; }),
            RecordAppend::SaveFailed);
  // The event names the file and takes the place of the saved message, so the log never claims a
  // save that failed.
  EXPECT_EQ(events_, QStringList{"The file " + path("blocked.mbf") + " could not be written."});
  EXPECT_EQ(grid_->rowCount(), 1);  // the screen keeps the rows; the next save writes them
  // Lists plain files only: the blocking folder does not count, but a temporary file left by the
  // failed write would.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList());  // no leftovers
}

TEST_F(OutputRecordTest, SavedEventTextComesFromTheLanguageFile) {
  useLanguageFile({"[Default]", "27=Journal enregistré."});
  addRow(*results_, resultRow("1", "NEW"));
  append();
  EXPECT_EQ(events_, QStringList({"Journal enregistré."}));
}

TEST_F(OutputRecordTest, ReadsBackWhatItWrote) {
  // A backslash here and a line break in the next row have to be escaped in the file. The empty
  // cells must keep their places, or later columns would shift.
  addRow(*results_, resultRow("1", "VOL\\1"));
  addRow(*results_, {"2", "", "Burn Data", "Failed", "", "", "Write error:\nline two"});
  append();
  auto grid = makeGrid(kResultTitles);
  // Read back through a second record on its own grid, because the fixture's fileRows does not
  // undo escapes.
  OutputRecord loaded(*grid, record_->file(), PressmateOutputRecord(), window());
  loaded.load();
  EXPECT_EQ(allRows(*grid), allRows(*grid_));
  EXPECT_EQ(grid->currentRow(), 0);
}

TEST_F(OutputRecordTest, ClearAsksFirst) {
  fillRecord(2);
  record_->doSaveOutputLog();
  const QByteArray before = fileBytes(record_->file());

  // The first round answers No, and both grid and file must stay as they were. The second answers
  // Yes and leaves a file with nothing but the title row.
  prompt_.messageAnswers = {framework::MessageAnswer::No};
  record_->runMenuItem(OutputRecord::kClearAll);
  ASSERT_EQ(prompt_.asked.size(), 1u);
  EXPECT_EQ(prompt_.asked[0].text, "Are you sure you want to clear Disc Output Tub record?");
  EXPECT_EQ(prompt_.asked[0].title, "Confirm");
  EXPECT_EQ(grid_->rowCount(), 2);
  EXPECT_EQ(fileBytes(record_->file()), before);

  prompt_.messageAnswers = {framework::MessageAnswer::Yes};
  record_->doClearOutputLog();
  EXPECT_EQ(grid_->rowCount(), 0);
  EXPECT_EQ(fileRows(record_->file()), QList<QStringList>({kResultTitles}));
  // One refresh for each question, the refused one included.
  EXPECT_EQ(menuRefreshes_, 2);
}

TEST_F(OutputRecordTest, PrintsWithTheFixedTitleInLandscape) {
  useLanguageFile({"[Disc_Output_Tub]", "09=Translated record"});
  fillRecord(2);
  const QString pdf = path("record.pdf");
  // Stands in for the printer dialog. Landscape must already be set when it is called; it then
  // sends the output to a PDF file, and returning true lets the printing go on.
  prompt_.printerSetups.push_back([&](QPrinter& printer) {
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  record_->runMenuItem(OutputRecord::kPrint);

  QProcess reader;
  // Needs the pdftotext tool on the machine running the test. The final dash sends the text to
  // standard output, where it is read below.
  reader.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(reader.waitForFinished(20000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  EXPECT_TRUE(text.contains(" - Disc Output Tub Record")) << text.toStdString();
  // The language file does offer a text for the record, so its absence from the page shows that
  // the printed title does not follow the language.
  EXPECT_FALSE(text.contains("Translated record"));
  for (const char* cell : {"Disc #", "Volume ID", "OLD1", "OLD2", "Burn Data"})
    EXPECT_TRUE(text.contains(QLatin1String(cell))) << cell;
}

TEST_F(OutputRecordTest, ExportsTitleRowAndRows) {
  fillRecord(1);
  const QString file = path("record.txt");
  prompt_.saveFileNames = {file};
  record_->runMenuItem(OutputRecord::kExport);
  // Unlike the list file, the export has no format line at its head: just tab-separated cells,
  // with the titles first and CR LF after every row.
  EXPECT_EQ(fileBytes(file),
            "Disc #\tOutput time\tTask type\tTask result\tDisc type\tVolume ID\tNote\r\n"
            "1\t10:00:00 12/16/26\tBurn Data\tSuccess\tCD-R\tOLD1\t0:03:10\r\n");
}

}  // namespace
}  // namespace mainwindow::testing
