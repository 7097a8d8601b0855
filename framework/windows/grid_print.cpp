/*
 * Prints a grid's visible cells as a table under a dated title: the printer is set up first, the
 * user may then change or cancel it, and only after that is the grid copied into a text document
 * and printed.
 */
#include "framework/windows/grid_print.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>

#include "framework/prompt.h"

namespace framework {
namespace {

// A point is 1/72 inch and a twip 1/1440, so 700 twips make 35 points and 600 make 30.
constexpr double kPointsPerTwip = 72.0 / 1440.0;
constexpr double kSideMarginTwips = 700;
constexpr double kTopBottomMarginTwips = 600;

QList<int> visibleColumns(const GridSource& grid) {
  QList<int> columns;
  for (int c = 0; c < grid.columnCount(); ++c)
    if (!grid.columnHidden(c)) columns.append(c);
  return columns;
}

/// The grid as a table of plain-text cells under the title; cell texts are never markup.
void buildPrintDocument(QTextDocument& document, const GridSource& grid, const QString& title) {
  QTextCursor cursor(&document);
  cursor.insertText(title);
  cursor.insertBlock();
  const QList<int> columns = visibleColumns(grid);
  QList<int> rows;
  for (int r = 0; r < grid.rowCount(); ++r)
    if (!grid.rowHidden(r)) rows.append(r);
  // With no visible cell the document holds the title alone.
  if (rows.isEmpty() || columns.isEmpty()) return;

  QTextTableFormat format;
  format.setCellPadding(2);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  // Row 0 serves as the heading, which the table repeats on each page it runs on to; when it is
  // hidden, an ordinary row comes first and must not be repeated.
  format.setHeaderRowCount(grid.rowHidden(0) ? 0 : 1);
  QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()),
                                         static_cast<int>(columns.size()), format);
  // rows and columns map table positions to grid positions: with grid row 1 hidden, table row 1
  // takes grid row 2.
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columns.size(); ++c)
      table->cellAt(r, c).firstCursorPosition().insertText(grid.text(rows[r], columns[c]));
}

}  // namespace

QString PrintGridWithDate(Prompt& prompt, const GridSource& grid, const QString& title,
                          PrintOrientation orientation) {
  const QString datedTitle = DatedPrintTitle(title);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(datedTitle);
  printer.setPageOrientation(orientation == PrintOrientation::Landscape
                                 ? QPageLayout::Landscape
                                 : QPageLayout::Portrait);
  const double side = kSideMarginTwips * kPointsPerTwip;
  const double topBottom = kTopBottomMarginTwips * kPointsPerTwip;
  printer.setPageMargins(QMarginsF(side, topBottom, side, topBottom), QPageLayout::Point);
  if (!prompt.askPrinter(printer)) return datedTitle;

  QTextDocument document;
  buildPrintDocument(document, grid, datedTitle);
  document.print(&printer);
  return datedTitle;
}

}  // namespace framework
