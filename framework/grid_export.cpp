#include "framework/grid_export.h"

#include <QDateTime>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>
#include <filesystem>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"
#include "platform/atomic_file.h"

namespace framework {
namespace {

constexpr double kPointsPerTwip = 72.0 / 1440.0;
constexpr double kSideMarginTwips = 700;
constexpr double kTopBottomMarginTwips = 600;
const QString kTextFilterPattern = QStringLiteral("(*.txt)|*.txt");

void appendLine(QByteArray& out, const QString& line) { out += line.toUtf8() + "\r\n"; }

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
  if (rows.isEmpty() || columns.isEmpty()) return;

  QTextTableFormat format;
  format.setCellPadding(2);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setHeaderRowCount(grid.rowHidden(0) ? 0 : 1);
  QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()),
                                         static_cast<int>(columns.size()), format);
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columns.size(); ++c)
      table->cellAt(r, c).firstCursorPosition().insertText(grid.text(rows[r], columns[c]));
}

}  // namespace

QString AskTextFileName(Prompt& prompt) {
  const AppProfile& profile = G().profile;
  const QString filter = GetLangText(profile.saveTextFilter) + kTextFilterPattern;
  return prompt.askSaveFileName(GetLangText(profile.saveTextTitle), filter, true);
}

QByteArray GridText(const GridSource& grid, const QString& header, const QString& footer,
                    int firstRow) {
  QByteArray out;
  if (!header.isEmpty())
    for (const QString& part : header.split(u'\n')) appendLine(out, part);
  for (int r = std::max(firstRow, 0); r < grid.rowCount(); ++r) {
    if (grid.rowHidden(r)) continue;
    QString line;
    for (int c = 0; c < grid.columnCount(); ++c) {
      if (grid.columnHidden(c)) continue;
      const QString cell = grid.text(r, c);
      if (cell.isEmpty()) continue;
      if (!line.isEmpty()) line += u'\t';
      line += cell;
    }
    appendLine(out, line);
  }
  if (!footer.isEmpty()) appendLine(out, footer);
  return out;
}

bool SaveGridToTextFile(Prompt& prompt, const GridSource& grid, const QString& header,
                        const QString& footer, int firstRow) {
  const QString path = AskTextFileName(prompt);
  if (path.isEmpty() || grid.rowCount() == 0) return false;
  bool written = false;
  {
    const WaitPointer wait;
    const QByteArray text = GridText(grid, header, footer, firstRow);
    written = platform::writeFileAtomically(std::filesystem::path(path.toStdString()),
                                            std::string_view(text.constData(), text.size()));
  }
  if (!written)
    prompt.showMessage(GetLangText(G().profile.saveTextFailed, path), G().gAppTitle,
                       MessageButtons::Ok, MessageIcon::Critical);
  return written;
}

QString DatedPrintTitle(const QString& title) {
  const QString now = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  return G().profile.printDateAfterTitle ? title + QStringLiteral(" - ") + now
                                         : now + QStringLiteral(" - ") + title;
}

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
