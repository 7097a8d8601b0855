/*
 * Checks sorting, printing and export on one six-row result grid that is built afresh for each
 * test. Sorting is tried first by direct call, then through real mouse clicks on the header.
 * Printing goes through a scripted printer setup into a PDF that pdftotext reads back, so that
 * program must be installed. Export is read back as raw bytes. The shared busy flag decides
 * whether title clicks and page menu items take effect.
 */
#include "framework/shell/result_lists.h"

#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include "burning/mainwindow/pressmate_lists.h"
#include "burning/mainwindow/tests/lists/list_fixture.h"

namespace mainwindow::testing {
namespace {

class ResultListsTest : public ListTest {
 protected:
  ResultListsTest() : results_(makeGrid(kResultTitles)) {
    // The row count is read before the row is added, so the labels run from row0 to row5 in
    // insertion order and show later where each row went. Compared as text, "10" would come before
    // "3"; the two "*" rows show how ties are ordered.
    for (const char* disc : {"3", "*", "10", "1", "9", "*"})
      addRow(*results_, {disc, "", "Copy Disc", QStringLiteral("row%1").arg(results_->rowCount())});
  }

  QStringList column(int index) const {
    QStringList cells;
    for (int row = 0; row < results_->rowCount(); ++row)
      cells << results_->item(row, index)->text();
    return cells;
  }

  void clickTitle(int column) {
    QHeaderView* header = results_->horizontalHeader();
    // Aims at the middle of the section, since a press near its edge would grab the resize handle
    // instead.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  }

  std::unique_ptr<QTableWidget> results_;
};

TEST_F(ResultListsTest, SortsByDiscNumberWithUncountedDiscsLast) {
  SortByDiscNumber(*results_, Qt::AscendingOrder);
  EXPECT_EQ(column(0), QStringList({"1", "3", "9", "10", "*", "*"}));
  EXPECT_EQ(column(3), QStringList({"row3", "row0", "row4", "row2", "row1", "row5"}));
  SortByDiscNumber(*results_, Qt::DescendingOrder);
  // Only the numbered rows reverse: the "*" rows stay last, with row1 still ahead of row5.
  EXPECT_EQ(column(0), QStringList({"10", "9", "3", "1", "*", "*"}));
  EXPECT_EQ(column(3), QStringList({"row2", "row4", "row0", "row3", "row1", "row5"}));
}

TEST_F(ResultListsTest, OnlyTheDiscNumberTitleSortsAndNotDuringATask) {
  InstallResultSortRule(*results_);
  results_->resize(600, 300);
  results_->show();
  const QStringList unsorted = column(3);

  clickTitle(3);
  EXPECT_EQ(column(3), unsorted);

  state.gTaskBusy = true;
  clickTitle(0);
  EXPECT_EQ(column(3), unsorted);

  state.gTaskBusy = false;
  // Ascending here also shows that the click refused during the task did not advance the sort
  // direction.
  clickTitle(0);
  EXPECT_EQ(column(0), QStringList({"1", "3", "9", "10", "*", "*"}));
  clickTitle(0);
  EXPECT_EQ(column(0), QStringList({"10", "9", "3", "1", "*", "*"}));
}

TEST_F(ResultListsTest, PageMenusPrintWithTheirTitleAndOrientation) {
  // Only entry 32 is translated, so the event title changes while the result title stays English.
  useLanguageFile({"[Event]", "32=Messages du travail"});
  struct Case {
    PageListPrint print;
    QPageLayout::Orientation orientation;
    QString title;
  };
  for (const Case& menu :
       {Case{PressmateResultListPrint(), QPageLayout::Landscape, "Mirabant Disc Output Tub Record"},
        Case{PressmateEventListPrint(), QPageLayout::Portrait, "Messages du travail"}}) {
    const QString pdf = path("page.pdf");
    QPageLayout::Orientation asked = QPageLayout::Portrait;
    prompt_.printerSetups.push_back([&](QPrinter& printer) {
      asked = printer.pageLayout().orientation();
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
    RunPageListMenuItem(prompt_, *results_, menu.print, kPagePrint);
    EXPECT_EQ(asked, menu.orientation) << menu.title.toStdString();

    QProcess reader;
    reader.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(20000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains(" - " + menu.title)) << text.toStdString();
    EXPECT_TRUE(text.contains("row5")) << text.toStdString();
    // Without this, the second pass could read the first pass's page.
    QFile::remove(pdf);
  }
}

TEST_F(ResultListsTest, PageMenusExportAndRefuseDuringATask) {
  const QString file = path("results.txt");
  state.gTaskBusy = true;
  // The one queued name must survive the refused export, because the accepted one below uses it.
  prompt_.saveFileNames = {file};
  RunPageListMenuItem(prompt_, *results_, PressmateResultListPrint(), kPageExport);
  RunPageListMenuItem(prompt_, *results_, PressmateResultListPrint(), kPagePrint);
  EXPECT_TRUE(prompt_.asked.empty());

  state.gTaskBusy = false;
  RunPageListMenuItem(prompt_, *results_, PressmateResultListPrint(), kPageExport);
  const QList<QByteArray> lines = fileBytes(file).split('\n');
  ASSERT_EQ(lines.size(), 8);  // titles, six rows, nothing after the last line end
  EXPECT_EQ(lines[0], "Disc #\tOutput time\tTask type\tTask result\tDisc type\tVolume ID\tNote\r");
  // Empty cells leave no tab behind: the blank output time between "3" and "Copy Disc" is dropped.
  EXPECT_EQ(lines[1], "3\tCopy Disc\trow0\r");
}

}  // namespace
}  // namespace mainwindow::testing
