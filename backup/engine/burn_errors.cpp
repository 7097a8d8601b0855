/*
 * Turns what went wrong with a backup disc into texts and rows for the error list, and picks the
 * path of the next burn log. ReadBurnErrorLog parses a log into number and path pairs;
 * DiscErrorRows joins them with the missing and changed sources and words each number through
 * FileErrorText. Nothing is kept between calls. MakeErrorLogName deletes an old log to reuse its
 * name, so a log must be read before a new name is requested for the same folder, base and date.
 */
#include "backup/engine/burn_errors.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "backup/engine/file_utility.h"
#include "framework/lang_text.h"
#include "framework/settings.h"

namespace backup {
namespace {

// Limits on what is used of a log line: the number is parsed from the first 8 characters of its
// field, and the path is cut after 256.
constexpr int kNumberChars = 8;
constexpr int kPathChars = 256;
constexpr int kLastSuffix = 100;

// With base "Docs", 5 March 2024 and suffix "7" the file name is "DocsLog2024357.txt"; an empty
// suffix gives "DocsLog202435.txt".
QString logName(const QString& workFolder, const QString& base, const QDate& date,
                const QString& suffix) {
  return QStringLiteral("%1%2Log%3%4%5%6.txt")
      .arg(workFolder, base)
      .arg(date.year())
      .arg(date.month())
      .arg(date.day())
      .arg(suffix);
}

}  // namespace

QString FileErrorText(int number) {
  const QString section = QStringLiteral("Error_List");
  switch (number) {
    case 2: return framework::GetLangText(section, 10, QStringLiteral("File not found"));
    case 3: return framework::GetLangText(section, 11, QStringLiteral("Path not found"));
    case 32: return framework::GetLangText(section, 12, QStringLiteral("File locked"));
    // A number without a text of its own stays visible: 5 gives "Error #5" in the default wording.
    default: return framework::GetLangText(section, 13, QStringLiteral("Error #")) +
                    QString::number(number);
  }
}

QString LeftOutText(LeftOutItem::Reason reason) {
  const QString section = QStringLiteral("Error_List");
  switch (reason) {
    case LeftOutItem::Reason::Missing: return FileErrorText(kPathNotFound);
    case LeftOutItem::Reason::LinkToFolder:
      return framework::GetLangText(section, 90, QStringLiteral("Link to a folder, not backed up"));
    case LeftOutItem::Reason::NameRefused:
      return framework::GetLangText(section, 91, QStringLiteral("Name left out, not backed up"));
    case LeftOutItem::Reason::Unreadable:
      return framework::GetLangText(section, 92, QStringLiteral("Unreadable, not backed up"));
    case LeftOutItem::Reason::NotFileOrFolder:
      return framework::GetLangText(section, 94,
                                    QStringLiteral("Pipe, socket or device, not backed up"));
    case LeftOutItem::Reason::LinkToFile:
      return framework::GetLangText(
          section, 97, QStringLiteral("Link to a file, backed up as the file it points to"));
    case LeftOutItem::Reason::DanglingLink:
      return framework::GetLangText(section, 98,
                                    QStringLiteral("Link that points nowhere, not backed up"));
    case LeftOutItem::Reason::SystemRoot:
      return framework::GetLangText(
          section, 99, QStringLiteral("System root, not backed up: add the folders under it"));
  }
  // Reached only by a value outside the enumeration; without a default label, compilers can warn
  // about a reason that has no case.
  return {};
}

QString LayoutRefusalText() {
  return framework::GetLangText(QStringLiteral("Error_List"), 93,
                                QStringLiteral("Not accepted on the disc"));
}

// Works in two passes: the first checks the shape of the whole file, so one malformed line rejects
// everything before any entry is converted.
std::vector<FileError> ReadBurnErrorLog(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = file.readAll().split('\n');
  // The newline that ends the last line leaves an empty element after the split, which is not a
  // line of the log.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  std::vector<QStringList> fields;
  bool twoFields = false;
  for (QByteArray& line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    const QStringList cells = QString::fromUtf8(line).split(u'\t');
    if (cells.size() > 2) return {};
    twoFields = twoFields || cells.size() == 2;
    fields.push_back(cells);
  }
  if (!twoFields) return {};
  std::vector<FileError> errors;
  for (const QStringList& cells : fields) {
    const QString filePath = cells.size() > 1 ? cells[1].left(kPathChars) : QString();
    const int number = static_cast<int>(
        std::lround(framework::LeadingNumber(QStringView(cells[0]).left(kNumberChars))));
    // Ends the list but keeps the entries before it: an entry, a blank line and another entry give
    // only the first.
    if (filePath.isEmpty() || number < 1) break;
    errors.push_back({number, filePath});
  }
  return errors;
}

QString ChangedSourceText() {
  return framework::GetLangText(QStringLiteral("Error_List"), 95,
                                QStringLiteral("Changed since the analysis, not backed up"));
}

QString ChangedWhileBurnedText() {
  return framework::GetLangText(QStringLiteral("Error_List"), 96,
                                QStringLiteral("Changed while the disc was burned"));
}

std::vector<ErrorListRow> DiscErrorRows(const QString& discText, const QString& volumeId,
                                        const QStringList& missingSources,
                                        const QStringList& changedSources,
                                        const std::vector<FileError>& logged,
                                        QString lastListedPath) {
  std::vector<ErrorListRow> rows;
  // Compares neighbours only, and a skipped row leaves lastListedPath as it was: /a, /a, /b, /a
  // gives three rows.
  const auto add = [&](const QString& text, const QString& path) {
    if (path == lastListedPath) return;
    rows.push_back({discText, volumeId, text, path});
    lastListedPath = path;
  };
  // The order decides which text survives for a repeated path: the earlier group's row stays and
  // the later one is dropped.
  for (const QString& source : missingSources) add(FileErrorText(kFileNotFound), source);
  for (const QString& source : changedSources) add(ChangedSourceText(), source);
  for (const FileError& error : logged) add(FileErrorText(error.number), error.path);
  return rows;
}

QString MakeErrorLogName(const QString& workFolder, const QString& base, const QDate& date) {
  QString name = logName(workFolder, base, date, {});
  for (int n = 1; n <= kLastSuffix; ++n) {
    // The result of the removal is not needed, because the next check shows whether the name is
    // free.
    if (QFileInfo::exists(name)) QFile::remove(name);
    if (!QFileInfo::exists(name)) return name;
    name = logName(workFolder, base, date, QString::number(n));
  }
  // The loop tests the plain name and suffixes 1 to 99; suffix 100 is built in its last round and
  // tested here, without trying to delete a file of that name.
  return QFileInfo::exists(name) ? QString() : name;
}

QString AppendToNote(const QString& note, const QString& addition) {
  if (note.isEmpty()) return addition;
  return note + (note.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(", ")) + addition;
}

}  // namespace backup
