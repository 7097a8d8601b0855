// The disc output record: its file's width rule, and the output record window that shows,
// prints, exports and clears it.
#include <QCoreApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include "backup/mainwindow/frm_log.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/output_record.h"

namespace backup::testing {
namespace {

// Checks the record in three places at once: the main window's grid, the log window's grid and
// OutputLog.mbf on disk. The tests first write that file through WriteRecord and then call open(),
// since the stored rows are expected in the grid as soon as the window is up. A test that needs a
// second stored file resets the window before it writes it. Rows built here have ten cells, and
// the note in column 7 is what tells them apart after a copy, a cut or an export.
QStringList RecordRow(const QString& disc, const QString& note) {
  return {disc, QStringLiteral("10:00:00 2024-03-12"), QStringLiteral("Backup"),
          QStringLiteral("Mail"), QStringLiteral("Backup 1/1"), QStringLiteral("Success"),
          QStringLiteral("DVD-R 4.7GB"), note, QStringLiteral("x8"), QStringLiteral("x9")};
}

// The title row is made of `columns` blank strings, so it alone sets the stored width; the widths
// of `rows` are not compared with it. A failed ASSERT_TRUE leaves just this helper, and the
// calling test runs on.
void WriteRecord(int columns, const QList<QStringList>& rows) {
  framework::ListRows file{QStringList(columns)};
  file << rows;
  ASSERT_TRUE(framework::WriteListFile(ProgramFile(QStringLiteral("OutputLog.mbf")), file));
}

TEST_F(WindowTest, ARecordOfAnotherWidthStartsEmpty) {
  // Title row and data row both have eight cells, so the file agrees with itself and differs from
  // the grid's ten columns in width alone.
  WriteRecord(8, {QStringList(8, QStringLiteral("a"))});
  EXPECT_EQ(open().outputRecord().grid().rowCount(), 0);
  EXPECT_EQ(window->outputRecord().grid().columnCount(), 10);
  // The first window goes before the file is rewritten, so the two rows counted below must come
  // from a new window reading the new file.
  window.reset();
  WriteRecord(10, {RecordRow("1", "first"), RecordRow("2", "second")});
  EXPECT_EQ(open().outputRecord().grid().rowCount(), 2);
}

TEST_F(WindowTest, ATaskThatTakesTheRecordPastFiveHundredRowsCutsItToTheNewest) {
  struct Case {
    int stored;
    int added;
    int kept;
  };
  // 498 + 2 = 500 is still within the limit and stays whole. 499 + 2 = 501 goes past it and is cut
  // to 499, not to 500, so a cut goes below the limit. 0 + 3 covers an empty record.
  const Case cases[] = {{498, 2, 500}, {499, 2, 499}, {0, 3, 3}};
  for (const Case& c : cases) {
    QList<QStringList> rows;
    for (int k = 0; k < c.stored; ++k) rows << RecordRow(QString::number(k), QStringLiteral("old"));
    WriteRecord(10, rows);
    frmMain& main = open();
    QTableWidget results(c.added, 10);
    // Column 7 alone gets an item; the other nine cells of the task's rows have none, and
    // appendTask has to take such rows too.
    for (int row = 0; row < c.added; ++row)
      results.setItem(row, 7, new QTableWidgetItem(QStringLiteral("new %1").arg(row)));
    std::vector<QString> events;
    main.outputRecord().appendTask(results, [&](const QString& line) { events.push_back(line); });
    const QTableWidget& record = main.outputRecord().grid();
    EXPECT_EQ(record.rowCount(), c.kept) << c.stored << " + " << c.added;
    EXPECT_EQ(record.item(0, 7)->text(), QStringLiteral("new 0")) << "the task's rows on top";
    // With the check above this fixes the order inside the added block: for two rows, "new 0"
    // stands in row 0 and "new 1" in row 1, not reversed.
    EXPECT_EQ(record.item(c.added - 1, 7)->text(), QStringLiteral("new %1").arg(c.added - 1));
    // The cut must reach the file as well as the grid: the second case leaves 499 rows and the
    // title row, 500 in the file.
    EXPECT_EQ(framework::ReadListFile(ProgramFile(QStringLiteral("OutputLog.mbf"))).size(),
              c.kept + 1) << "written with its title row";
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("Disc output record has been saved.")});
    // The next case stores other rows, which are read by a newly opened window.
    window.reset();
  }
}

TEST_F(WindowTest, TheRecordWindowCopiesEightColumnsOnceAndHidesTheMainWindow) {
  // The middle row has "*" for a disc number and a null note, which serves the check of the copied
  // text and, further down, the export of an empty cell.
  WriteRecord(10, {RecordRow("1", "newest"), RecordRow("*", QString()), RecordRow("2", "old")});
  frmMain& main = open();
  main.show();
  main.doTask(103);
  auto* log = qobject_cast<frmLog*>(main.childWindow(ChildWindow::OutputRecord));
  // qobject_cast gives null for a missing child as well as for one of another type, so this guards
  // the uses of `log` below.
  ASSERT_NE(log, nullptr);
  EXPECT_FALSE(main.isVisible());
  // The rows are copied on activation; the direct call spares the test from waiting for the window
  // system to activate the window.
  log->Form_Activate();
  QTableWidget& grid = log->vsLOG();
  ASSERT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.item(0, 7)->text(), QStringLiteral("newest"));
  EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("*"));
  EXPECT_EQ(grid.item(0, 8), nullptr) << "columns 8 and 9 are never filled";
  EXPECT_TRUE(grid.isColumnHidden(8) && grid.isColumnHidden(9));
  EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Output Time"));
  EXPECT_TRUE(log->cmdLOG().item(frmLog::kExport)->isEnabled());

  // Cutting the source to one row makes a repeated copy visible: the log's grid would then drop
  // from 3 rows to 1.
  main.outputRecord().grid().setRowCount(1);  // a second activation copies nothing again
  log->Form_Activate();
  EXPECT_EQ(grid.rowCount(), 3);

  // Export: the column titles first, the hidden columns left out, a TAB after each cell.
  QTemporaryDir folder;
  const QString exported = folder.filePath(QStringLiteral("record.txt"));
  // The file name is queued before the export runs, because the export asks the prompt for it.
  prompt.saveFileNames.push_back(exported);
  log->runMenuItem(frmLog::kExport);
  QFile text(exported);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  // Splitting at the line feed leaves the carriage return at the end of a line, hence the \r in
  // the expected texts. The titles and three rows make at least four pieces.
  const QList<QByteArray> lines = text.readAll().split('\n');
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QByteArray("Disc #\tOutput Time\tTask\tBackup Project Name\tVolume ID\t"
                                 "Task Result\tDisc Type\tNote\t\r"));
  EXPECT_EQ(lines[2], QByteArray("*\t10:00:00 2024-03-12\tBackup\tMail\tBackup 1/1\tSuccess\t"
                                 "DVD-R 4.7GB\t\r"))
      << "an empty cell adds nothing";

  log->close();
  // Lets the events that the close has queued run before the main window is looked at.
  QCoreApplication::processEvents();
  EXPECT_TRUE(main.isVisible()) << "the main window comes back";
}

TEST_F(WindowTest, ClearAllEmptiesBothRecordsAndTheFileOnlyOnYes) {
  WriteRecord(10, {RecordRow("1", "a"), RecordRow("2", "b")});
  frmMain& main = open();
  main.doTask(103);
  auto* log = qobject_cast<frmLog*>(main.childWindow(ChildWindow::OutputRecord));
  ASSERT_NE(log, nullptr);
  log->Form_Activate();

  // No comes first, while there are still rows to lose; both grids must keep their two.
  prompt.messageAnswers.push_back(framework::MessageAnswer::No);
  log->runMenuItem(frmLog::kClearAll);
  EXPECT_EQ(log->vsLOG().rowCount(), 2);
  EXPECT_EQ(main.outputRecord().grid().rowCount(), 2);
  EXPECT_EQ(prompt.asked.back().text,
            QStringLiteral("Are you sure you want to clear Disc Output Record?"));
  EXPECT_EQ(prompt.asked.back().title, QStringLiteral("Confirm"));

  prompt.messageAnswers.push_back(framework::MessageAnswer::Yes);
  log->runMenuItem(frmLog::kClearAll);
  EXPECT_EQ(log->vsLOG().rowCount(), 0);
  EXPECT_EQ(main.outputRecord().grid().rowCount(), 0);
  for (int item : {frmLog::kPrint, frmLog::kExport, frmLog::kClearAll})
    EXPECT_FALSE(log->cmdLOG().item(item)->isEnabled()) << item;
  EXPECT_EQ(framework::ReadListFile(ProgramFile(QStringLiteral("OutputLog.mbf"))).size(), 1)
      << "the file keeps only its title row";
}

}  // namespace
}  // namespace backup::testing
