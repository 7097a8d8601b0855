/*
 * Turns a grid into tab-separated text and saves it under a path the user picks, and builds the
 * dated titles of printed grids. SaveGridToTextFile asks for the path first, then has GridText
 * build the whole text in memory and hands it over in one atomic write. Dialog texts, the tab
 * style and the order of a title's parts come from the application profile in G().
 */
#include "framework/grid_export.h"

#include <QDateTime>
#include <QLocale>
#include <filesystem>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"
#include "platform/atomic_file.h"

namespace framework {
namespace {

void appendLine(QByteArray& out, const QString& line) { out += line.toUtf8() + "\r\n"; }

}  // namespace

QString AskTextFileName(Prompt& prompt) {
  const AppProfile& profile = G().profile;
  const QString filter = NameFilter(GetLangText(profile.saveTextFilter), {QStringLiteral("*.txt")});
  return prompt.askSaveFileName(GetLangText(profile.saveTextTitle), filter, true);
}

QByteArray GridText(const GridSource& grid, const QString& header, const QString& footer,
                    int firstRow) {
  QByteArray out;
  if (!header.isEmpty())
    for (const QString& part : header.split(u'\n')) appendLine(out, part);
  const bool tabAfterEachCell = G().profile.exportTabAfterEachCell;
  // A negative firstRow starts at row 0, the column titles; one past the last row leaves only
  // header and footer.
  for (int r = std::max(firstRow, 0); r < grid.rowCount(); ++r) {
    if (grid.rowHidden(r)) continue;
    QString line;
    for (int c = 0; c < grid.columnCount(); ++c) {
      if (grid.columnHidden(c)) continue;
      const QString cell = grid.text(r, c);
      // Empty cells are dropped, not kept as blank columns: A, empty, C gives A TAB C, or A TAB C
      // TAB with tabAfterEachCell. Later cells shift left, and a visible row without text still
      // gives an empty line.
      if (cell.isEmpty()) continue;
      if (!line.isEmpty() && !tabAfterEachCell) line += u'\t';
      line += cell;
      if (tabAfterEachCell) line += u'\t';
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
    // The inner block ends the wait pointer before the failure message opens.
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

QString GeneralDateText(const QDateTime& moment, const QLocale& locale) {
  QString date = locale.dateFormat(QLocale::ShortFormat);
  // Tested first because replacing yy inside yyyy would double the year to eight letters; M/d/yy
  // becomes M/d/yyyy.
  if (!date.contains(QStringLiteral("yyyy"))) date.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  QString time = locale.timeFormat(QLocale::ShortFormat);
  // h:mm AP becomes h:mm:ss AP.
  if (!time.contains(u's')) time.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
  return locale.toString(moment, date + u' ' + time);
}

QString DatedPrintTitle(const QString& title) {
  const QString now = GeneralDateText(QDateTime::currentDateTime(), QLocale());
  return G().profile.printDateAfterTitle ? title + QStringLiteral(" - ") + now
                                         : now + QStringLiteral(" - ") + title;
}

}  // namespace framework
