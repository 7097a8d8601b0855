/*
 * Turns the text of a list cell into a sort key and compares two such keys. SortKeyOf picks a
 * parser by column, and each parser returns a plain number, or nothing when the text does not fit
 * its form. SortsBefore then uses the number where there is one and falls back to the text. Keys
 * are meant to be compared within one column, since the units differ: bytes, seconds or counts.
 */
#include "backup/mainwindow/project_sort_key.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <cmath>

#include "backup/mainwindow/project_list.h"

namespace backup {
namespace {

constexpr double kKiB = 1024.0;

/// A number as the program writes it in the current locale (group separators allowed), or
/// in the C locale's form.
std::optional<double> numberOf(const QString& text) {
  bool ok = false;
  // The current locale is tried first: "1,204" is 1204 under English rules.
  double value = QLocale().toDouble(text, &ok);
  if (!ok) value = QLocale::c().toDouble(text, &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

/// "142.8 MB", "1,204 KB", "1.5 GB": bytes.
std::optional<double> sizeOf(const QString& text) {
  // The last blank is taken, so blanks inside the number stay with the number.
  const qsizetype blank = text.lastIndexOf(u' ');
  const QString unit = blank < 0 ? QString() : text.mid(blank + 1).toUpper();
  static const std::array<QString, 5> kUnits{QStringLiteral("B"), QStringLiteral("KB"),
                                             QStringLiteral("MB"), QStringLiteral("GB"),
                                             QStringLiteral("TB")};
  double factor = 0;
  // The position in kUnits is the power of 1024: "1.5 GB" has power 3 and gives 1,610,612,736,
  // above "142.8 MB" at about 149.7 million.
  for (std::size_t power = 0; power < kUnits.size() && factor == 0; ++power)
    if (unit == kUnits[power]) factor = std::pow(kKiB, static_cast<double>(power));
  // No known unit: the whole text must be a number.
  if (factor == 0) return numberOf(text);
  const std::optional<double> number = numberOf(text.left(blank).trimmed());
  return number ? std::optional<double>(*number * factor) : std::nullopt;
}

/// "hh:mm:ss" then the date in the system's short form (or year first): seconds since 1970.
std::optional<double> backupTimeOf(const QString& text) {
  const qsizetype blank = text.indexOf(u' ');
  if (blank < 0) return std::nullopt;
  const QTime time = QTime::fromString(text.left(blank), QStringLiteral("hh:mm:ss"));
  const QString dateText = text.mid(blank + 1).trimmed();
  QDate date = QLocale::system().toDate(dateText, QLocale::ShortFormat);
  // Tried only while no valid date has been found.
  for (const QString& form : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd")})
    if (!date.isValid()) date = QDate::fromString(dateText, form);
  if (!time.isValid() || !date.isValid()) return std::nullopt;
  return static_cast<double>(QDateTime(date, time).toSecsSinceEpoch());
}

/// "4'31\"" or "59\"": seconds.
std::optional<double> durationOf(const QString& text) {
  static const QRegularExpression kDuration(QStringLiteral(R"re(^(?:(\d+)')?(\d+)"$)re"));
  const QRegularExpressionMatch match = kDuration.match(text);
  if (!match.hasMatch()) return std::nullopt;
  // "4'31\"" gives 4 * 60 + 31 = 271; without minutes the first capture is empty and counts as 0.
  return match.captured(1).toDouble() * 60 + match.captured(2).toDouble();
}

/// "1/3": the discs burned.
std::optional<double> discsOf(const QString& text) {
  return numberOf(text.section(u'/', 0, 0));
}

}  // namespace

ProjectSortKey SortKeyOf(int column, const QString& text) {
  const QString trimmed = text.trimmed();
  ProjectSortKey key{std::nullopt, trimmed};
  // An empty cell keeps no value, as do cells of the text columns.
  if (trimmed.isEmpty()) return key;
  switch (column) {
    case kLastBackupTime: key.value = backupTimeOf(trimmed); break;
    case kFileNumber: key.value = numberOf(trimmed); break;
    case kTotalSize: key.value = sizeOf(trimmed); break;
    case kDiscBurned: key.value = discsOf(trimmed); break;
    case kBackupTime: key.value = durationOf(trimmed); break;
    default: break;
  }
  return key;
}

bool SortsBefore(const ProjectSortKey& a, const ProjectSortKey& b) {
  // When just one key has a value, the one without it comes first.
  if (a.value.has_value() != b.value.has_value()) return !a.value.has_value();
  if (a.value && *a.value != *b.value) return *a.value < *b.value;
  return QString::localeAwareCompare(a.text, b.text) < 0;
}

}  // namespace backup
