/*
 * Exercises the export of a table to a text file, the dated print titles and printing to PDF, with
 * a scripted prompt standing in for the dialogs. The fixture's model is seen through a view and a
 * grid adapter, so rows and columns hidden in the view drop out of the export. Tests queue the
 * prompt's answers before a call, then inspect the questions it recorded, the bytes on disk or the
 * text read back from the PDF. The profile in the shared state decides the cell endings and the
 * title order, so it must be set before the call.
 */
#include "framework/grid_export.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "framework/tests/app_state_fixture.h"
#include "framework/prompt.h"
#include "framework/windows/grid_print.h"
#include "framework/windows/table_view_grid.h"

namespace framework {
namespace {

class GridExportTest : public testing::AppStateTest {
 protected:
  // The rows cover the awkward cases: an empty cell inside a row, text that looks like markup, a
  // row with nothing in it, and letters outside ASCII.
  GridExportTest() {
    model_.setHorizontalHeaderLabels({"Disc #", "Output time", "Task result", "Note"});
    addRow({"1", "10:00:00", "Success", "a.iso"});
    addRow({"2", "", "Error", "<b>not bold</b>"});
    addRow({"", "", "", ""});
    addRow({"4", "10:05:00", "Success", "Grüße"});
    view_.setModel(&model_);
  }
  void addRow(const QStringList& cells) {
    QList<QStandardItem*> items;
    for (const QString& cell : cells) items << new QStandardItem(cell);
    model_.appendRow(items);
  }
  // The marker keeps a file that cannot be opened apart from one that is empty.
  QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QStandardItemModel model_;
  QTableView view_;
  TableViewGrid grid_{view_};
  ScriptedPrompt prompt_;
  QTemporaryDir folder_;
  // Initialised from the folder above it, so it must stay declared after it, just as the grid must
  // follow the view.
  QString path_ = folder_.filePath("log.txt");
};

TEST_F(GridExportTest, WritesTheExactBytes) {
  view_.setColumnHidden(1, true);
  view_.setRowHidden(0, true);
  prompt_.saveFileNames.push_back(path_);
  ASSERT_TRUE(SaveGridToTextFile(prompt_, grid_, "Mirabant Pressmate\nDisc output", "End", 0));
  // The heading's lone LF becomes CR LF, and the blank row still yields a line end. The final "e"
  // is written as \x65 because a plain e after \x9F would be read as another hex digit.
  EXPECT_EQ(fileBytes(path_),
            "Mirabant Pressmate\r\nDisc output\r\n"
            "Disc #\tTask result\tNote\r\n"
            "2\tError\t<b>not bold</b>\r\n"
            "\r\n"
            "4\tSuccess\tGr\xC3\xBC\xC3\x9F\x65\r\n"
            "End\r\n");
  ASSERT_EQ(prompt_.asked.size(), 1u);
  EXPECT_EQ(prompt_.asked[0].title, "Save to Text File");
  EXPECT_EQ(prompt_.asked[0].text, "Text File (*.txt)");
}

TEST_F(GridExportTest, FirstRowOneLeavesTitlesOutAndEmptyCellsAddNoTab) {
  // Row 2 has no time, so its line is "2", one tab, "Error": the empty cell leaves no gap and
  // later cells move left.
  EXPECT_EQ(GridText(grid_, "", "", 1),
            "1\t10:00:00\tSuccess\ta.iso\r\n2\tError\t<b>not bold</b>\r\n\r\n"
            "4\t10:05:00\tSuccess\tGr\xC3\xBC\xC3\x9F\x65\r\n");
  // The table has four data rows, so starting at 5 leaves only the heading.
  EXPECT_EQ(GridText(grid_, "A\r\nB", "", 5), "A\r\r\nB\r\n");  // a CR before LF stays
}

TEST_F(GridExportTest, BackupApplicationEndsEveryCellWithATab) {
  state.profile = stowmateProfile();
  // Starting at 2 skips the titles and the first data row. The tab after the last cell is the
  // difference from the other profile; empty cells still add none, so the blank row stays a bare
  // line end.
  EXPECT_EQ(GridText(grid_, "Head", "", 2),
            "Head\r\n2\tError\t<b>not bold</b>\t\r\n\r\n"
            "4\t10:05:00\tSuccess\tGr\xC3\xBC\xC3\x9F\x65\t\r\n");
}

TEST_F(GridExportTest, CancelOrEmptyGridWritesNothing) {
  QFile old(path_);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();

  EXPECT_FALSE(SaveGridToTextFile(prompt_, grid_, "h", "f", 0));  // dialog cancelled
  // Has columns but no rows, so the missing rows alone make the grid empty.
  struct NoRows final : GridSource {
    int rowCount() const override { return 0; }
    int columnCount() const override { return 3; }
    QString text(int, int) const override { return {}; }
    bool rowHidden(int) const override { return false; }
    bool columnHidden(int) const override { return false; }
  } noRows;
  // With a file name ready, a cancelled dialog can no longer explain the refusal; the old content
  // must survive it.
  prompt_.saveFileNames.push_back(path_);
  EXPECT_FALSE(SaveGridToTextFile(prompt_, noRows, "h", "f", 0));
  EXPECT_EQ(fileBytes(path_), "old");
  EXPECT_TRUE(std::none_of(prompt_.asked.begin(), prompt_.asked.end(),
                           [](const auto& q) { return q.kind == "message"; }));
}

TEST_F(GridExportTest, FailedWriteKeepsTheOldFileAndTellsTheUser) {
  const QString blocked = folder_.filePath("taken.txt");
  ASSERT_TRUE(QDir().mkdir(blocked));  // a folder stands where the file should go
  // Two failures in turn: the first name belongs to a folder, the second lies in a folder that
  // does not exist.
  prompt_.saveFileNames.push_back(blocked);
  prompt_.saveFileNames.push_back(folder_.filePath("missing/log.txt"));
  EXPECT_FALSE(SaveGridToTextFile(prompt_, grid_, "", "", 0));
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  EXPECT_FALSE(SaveGridToTextFile(prompt_, grid_, "", "", 0));

  std::vector<QString> messages;
  for (const auto& question : prompt_.asked)
    if (question.kind == "message") messages.push_back(question.text);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "The file " + blocked + " could not be written.");
  // Lists files only, so the blocking folder does not count, while a partly written temporary file
  // would.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList());  // no leftovers
}

TEST_F(GridExportTest, TitleOrderFollowsTheApplication) {
  const QString title = DatedPrintTitle("Disc Output Tub");
  EXPECT_TRUE(title.endsWith(" - Disc Output Tub"));
  // Cuts off the known ending to leave the date and time; two colons mean hours, minutes and
  // seconds.
  const QString date = title.left(title.size() - QStringLiteral(" - Disc Output Tub").size());
  EXPECT_EQ(date.count(u':'), 2) << "seconds shown: " << date.toStdString();
  EXPECT_TRUE(date.contains(QString::number(QDate::currentDate().year()))) << date.toStdString();

  state.profile = stowmateProfile();
  EXPECT_TRUE(DatedPrintTitle("Output Record").startsWith("Output Record - "));
}

TEST(GeneralDateText, ShowsTheFullYearAndTheSeconds) {
  const QDateTime moment(QDate(2026, 3, 7), QTime(14, 5, 9));
  // Single-digit day, month and hour show each locale's padding. The afternoon hour tells the
  // clocks apart: 14:05:09 must read 2:05:09 in the United States, and a 24-hour text does not
  // contain that.
  const struct {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* date;
    const char* time;
  } cases[] = {
      {QLocale::English, QLocale::UnitedStates, "3/7/2026", "2:05:09"},
      {QLocale::German, QLocale::Germany, "07.03.2026", "14:05:09"},
      {QLocale::French, QLocale::France, "07/03/2026", "14:05:09"},
      {QLocale::Japanese, QLocale::Japan, "2026/03/07", "14:05:09"},
  };
  for (const auto& c : cases) {
    const QString text = GeneralDateText(moment, QLocale(c.language, c.territory));
    EXPECT_TRUE(text.startsWith(QLatin1String(c.date))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(c.time))) << text.toStdString();
  }
}

TEST_F(GridExportTest, PrintsTitleAndRowsToPdf) {
  const QString pdf = folder_.filePath("print.pdf");
  // Plays the printer dialog: it runs during the print call, finds the orientation already set,
  // sends the output to a PDF and returns true to go ahead.
  prompt_.printerSetups.push_back([&](QPrinter& printer) {
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  const QString title = PrintGridWithDate(prompt_, grid_, "Disc Output Tub",
                                          PrintOrientation::Landscape);
  EXPECT_TRUE(title.endsWith(" - Disc Output Tub"));

  QProcess reader;
  // The "-" sends the text to standard output. The tool must be installed, since a process that
  // cannot start fails the wait below.
  reader.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(reader.waitForFinished(20000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  EXPECT_TRUE(text.contains(title)) << text.toStdString();
  // The tags must come back literally, which shows that cells are printed as plain text and not as
  // rich text.
  for (const char* cell : {"Disc #", "Task result", "10:05:00", "a.iso", "<b>not bold</b>", "Grüße"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell;

  // A cancelled printer dialog prints nothing.
  QFile::remove(pdf);
  // Only one printer setup was queued, for the first print. The earlier PDF is removed beforehand
  // so that it cannot pass for new output.
  PrintGridWithDate(prompt_, grid_, "Again", PrintOrientation::Portrait);
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace framework
