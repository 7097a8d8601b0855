#include "backup/engine/backup_log.h"

#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "framework/text_codec.h"
#include "platform/atomic_file.h"

namespace backup {
namespace {

constexpr char kFieldSeparator = '\t';
constexpr QByteArrayView kLineEnd = "\r\n";
constexpr qsizetype kTypicalLineBytes = 96;

bool isLineBreakOrTab(char c) { return c == '\t' || c == '\r' || c == '\n'; }

void appendText(QByteArray& out, const QString& text) {
  const qsizetype start = out.size();
  out += text.toUtf8();
  std::replace_if(out.begin() + start, out.end(), isLineBreakOrTab, ' ');
}

void appendNumber(QByteArray& out, std::int64_t value) { out += QByteArray::number(value); }

void appendOptionalNumber(QByteArray& out, std::int64_t value) {
  if (value != 0) appendNumber(out, value);
}

void appendCell(QByteArray& out, const LayoutRow& row, LayoutColumn column) {
  switch (column) {
    case LayoutColumn::Flag: appendNumber(out, static_cast<std::int64_t>(row.flag)); break;
    case LayoutColumn::NameOnDisc: appendText(out, row.nameOnDisc); break;
    case LayoutColumn::OriginName: appendText(out, row.originName); break;
    case LayoutColumn::Size: appendNumber(out, row.size); break;
    case LayoutColumn::Type: appendNumber(out, static_cast<std::int64_t>(row.type)); break;
    case LayoutColumn::Modified: appendText(out, row.modified); break;
    case LayoutColumn::SplitNumber: appendOptionalNumber(out, row.splitNumber); break;
    case LayoutColumn::StartPos: appendOptionalNumber(out, row.startPos); break;
    case LayoutColumn::EndPos: appendOptionalNumber(out, row.endPos); break;
    case LayoutColumn::Disc: appendOptionalNumber(out, row.disc); break;
    case LayoutColumn::Mark:
    case LayoutColumn::SourcePath:
    case LayoutColumn::DiscSizeUsed: break;  // not fields of the log
  }
}

void appendSummaryLine(QByteArray& out, const BackupSummary& summary) {
  appendNumber(out, 0);
  out += kFieldSeparator;
  appendText(out, summary.projectName);
  for (const std::int64_t value : {summary.fileCount, summary.totalBytes, std::int64_t{0}}) {
    out += kFieldSeparator;
    appendNumber(out, value);
  }
  out += kFieldSeparator;
  appendText(out, summary.backupTime);
  for (const std::int64_t value :
       {summary.splitCount, summary.pieceCount, summary.itemCount, summary.discCount}) {
    out += kFieldSeparator;
    appendNumber(out, value);
  }
  out += kLineEnd;
}

// The lines of `text` split at LF, a CR before the LF dropped, and the TAB-separated fields of
// each; the text after the final line break is a last, empty line.
QList<QStringList> linesOf(const QString& text) {
  QList<QStringList> lines;
  if (text.isEmpty()) return lines;
  for (QStringView line : QStringView(text).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    QStringList fields;
    for (const QStringView field : line.split(u'\t')) fields << field.toString();
    lines << fields;
  }
  return lines;
}

QString decoded(QByteArrayView bytes, const char* legacyCodePage) {
  const std::string_view view(bytes.data(), static_cast<std::size_t>(bytes.size()));
  if (framework::IsValidUtf8(view)) return QString::fromUtf8(bytes);
  return framework::DecodeCodePage(view, legacyCodePage ? legacyCodePage : "CP1252");
}

BackupSummary summaryOf(const QStringList& fields) {
  const auto number = [&](int field) { return LeadingWholeNumber(fields[field]); };
  BackupSummary summary;
  summary.projectName = fields[1];
  summary.fileCount = number(2);
  summary.totalBytes = number(3);
  summary.backupTime = fields[5];
  summary.splitCount = number(6);
  summary.pieceCount = number(7);
  summary.itemCount = number(8);
  summary.discCount = number(9);
  return summary;
}

}  // namespace

QByteArray EncodeBackupLog(std::span<const LayoutRow> rows, const BackupSummary* summary) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(rows.size() + 1) * kTypicalLineBytes);
  if (summary) appendSummaryLine(out, *summary);
  for (const LayoutRow& row : rows) {
    if (row.type == RowType::RepeatedFolder) continue;
    bool first = true;
    for (const LayoutColumn column : kBackupLogColumns) {
      if (!first) out += kFieldSeparator;
      first = false;
      appendCell(out, row, column);
    }
    out += kLineEnd;
  }
  return out;
}

std::optional<BackupLog> ParseBackupLog(QByteArrayView bytes, const char* legacyCodePage) {
  QList<QStringList> lines = linesOf(decoded(bytes, legacyCodePage));
  qsizetype widest = 0;
  for (const QStringList& line : lines) widest = std::max(widest, line.size());
  if (widest != kBackupLogFields || lines.size() < 2) return std::nullopt;
  if (lines.last().first().isEmpty()) lines.removeLast();
  for (QStringList& line : lines)
    while (line.size() < kBackupLogFields) line << QString();

  BackupLog log;
  log.summary = summaryOf(lines.first());
  if (LeadingWholeNumber(lines.first()[0]) != 0 || log.summary.discCount <= 0 ||
      log.summary.itemCount != lines.size() - 1)
    return std::nullopt;
  lines.removeFirst();
  for (QStringList& line : lines) {
    line[kLogName].replace(u'\\', u'/');
    line[kLogOriginName].replace(u'\\', u'/');
  }
  log.items = std::move(lines);
  return log;
}

std::optional<BackupLog> ReadBackupLog(const QString& path, const char* legacyCodePage) {
  const auto bytes = platform::readWholeFile(std::filesystem::path(path.toStdString()));
  if (!bytes) return std::nullopt;
  return ParseBackupLog(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())),
                        legacyCodePage);
}

QString FindBackupLog(const QString& discRoot) {
  const QString root = discRoot.endsWith(u'/') ? discRoot : discRoot + u'/';
  for (const QString& name : {kBackupLogName, kOlderBackupLogName})
    if (QFileInfo(root + name).isFile()) return root + name;
  return {};
}

std::int64_t LeadingWholeNumber(QStringView text) {
  qsizetype at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) negative = text[at++] == u'-';
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    const int digit = text[at].unicode() - u'0';
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace backup
