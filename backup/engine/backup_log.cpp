#include "backup/engine/backup_log.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>
#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <limits>

#include "framework/text_codec.h"

namespace backup {
namespace {

constexpr char kFieldSeparator = '\t';
constexpr QByteArrayView kLineEnd = "\r\n";
constexpr std::size_t kStampLength = 14;
constexpr std::int64_t kUnixEpochJulianDay = 2440588;  // 1970-01-01

bool isLineBreakOrTab(char c) { return c == '\t' || c == '\r' || c == '\n'; }

// Writes the 14 characters of the stamp and a NUL into `text`; false without a local time.
bool formatStamp(std::int64_t secondsSinceEpoch, char (&text)[kStampLength + 1]) {
  const std::time_t time = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  if (!::localtime_r(&time, &local)) return false;
  const int year = local.tm_year + 1900;
  if (year < 0 || year > 9999) return false;
  const int parts[] = {year / 100, year % 100, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec};
  char* at = text;
  for (const int part : parts) {
    *at++ = static_cast<char>('0' + part / 10);
    *at++ = static_cast<char>('0' + part % 10);
  }
  *at = '\0';
  return true;
}

/// The local time `stamp` as seconds since the epoch when it is 14 digits of a valid date and
/// time, away from any change of the zone's offset (the same offset a day before and after),
/// and its local time reads back as the stamp: then no other moment has that local time.
/// localtime_r, unlike mktime, does not look at the zone files again on every call.
std::optional<std::int64_t> plainLocalSeconds(QStringView stamp) {
  if (stamp.size() != static_cast<qsizetype>(kStampLength)) return std::nullopt;
  int digits[kStampLength];
  for (std::size_t k = 0; k < kStampLength; ++k) {
    const char16_t c = stamp[static_cast<qsizetype>(k)].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    digits[k] = c - u'0';
  }
  const auto number = [&](std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t k = from; k < from + count; ++k) value = value * 10 + digits[k];
    return value;
  };
  const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
  const int hour = number(8, 2), minute = number(10, 2), second = number(12, 2);
  if (year < 1000 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
    return std::nullopt;
  constexpr std::int64_t kDaySeconds = 86400;
  // The stamp's fields read as universal time; the local time is that moment plus the offset.
  const std::int64_t fieldsAsUtc = (QDate(year, month, day).toJulianDay() - kUnixEpochJulianDay) *
                                       kDaySeconds + hour * 3600 + minute * 60 + second;
  const auto offsetAt = [](std::int64_t seconds) -> std::optional<std::int64_t> {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!::localtime_r(&time, &local)) return std::nullopt;
    return local.tm_gmtoff;
  };
  const auto before = offsetAt(fieldsAsUtc - kDaySeconds);
  const auto after = offsetAt(fieldsAsUtc + kDaySeconds);
  if (!before || !after || *before != *after) return std::nullopt;
  const std::int64_t seconds = fieldsAsUtc - *before;
  char text[kStampLength + 1];
  if (!formatStamp(seconds, text) || stamp != QLatin1StringView(text, kStampLength))
    return std::nullopt;
  return seconds;
}

std::int64_t digitsOf(std::int64_t value) {
  std::int64_t digits = value < 0 ? 2 : 1;
  for (std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value; rest >= 10;
       rest /= 10)
    ++digits;
  return digits;
}

// The two ends of the one encoder: the bytes themselves, or only how many there are.
// The bytes go out in chunks, so a log of any size takes little memory.
class DeviceSink {
 public:
  explicit DeviceSink(QIODevice& out) : out_(out) { buffer_.reserve(2 * kChunkBytes); }
  void separator() { buffer_ += kFieldSeparator; }
  void lineEnd() {
    buffer_ += kLineEnd;
    if (buffer_.size() >= kChunkBytes) flush();
  }
  void number(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    buffer_.append(digits, end - digits);
  }
  void text(const QString& value) {
    const qsizetype start = buffer_.size();
    if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
      buffer_.resize(start + value.size());
      std::transform(value.cbegin(), value.cend(), buffer_.begin() + start,
                     [](QChar c) { return static_cast<char>(c.unicode()); });
    } else {
      buffer_ += value.toUtf8();
    }
    std::replace_if(buffer_.begin() + start, buffer_.end(), isLineBreakOrTab, ' ');
  }
  void stamp(std::int64_t secondsSinceEpoch) {
    char text[kStampLength + 1];
    if (formatStamp(secondsSinceEpoch, text)) buffer_.append(text, kStampLength);
  }
  bool flush() {
    if (!buffer_.isEmpty()) {
      written_ = written_ && out_.write(buffer_) == buffer_.size();
      buffer_.resize(0);
    }
    return written_;
  }

 private:
  static constexpr qsizetype kChunkBytes = 64 * 1024;
  QIODevice& out_;
  QByteArray buffer_;
  bool written_ = true;
};

// Between the years 1000 and 9000 every time has a local time of four-digit year.
constexpr std::int64_t kSurelyStampedFrom = -30610224000;
constexpr std::int64_t kSurelyStampedTo = 221845392000;

class CountingSink {
 public:
  void separator() { ++bytes; }
  void lineEnd() { bytes += kLineEnd.size(); }
  void number(std::int64_t value) { bytes += digitsOf(value); }
  void text(const QString& value) { bytes += Utf8Length(value); }
  void stamp(std::int64_t secondsSinceEpoch) {
    char text[kStampLength + 1];
    if ((secondsSinceEpoch >= kSurelyStampedFrom && secondsSinceEpoch <= kSurelyStampedTo) ||
        formatStamp(secondsSinceEpoch, text))
      bytes += kStampLength;
  }
  qsizetype bytes = 0;
};

template <class Sink>
void optionalNumber(Sink& sink, std::int64_t value) {
  if (value != 0) sink.number(value);
}

template <class Sink>
void cell(Sink& sink, const LayoutRow& row, LayoutColumn column) {
  switch (column) {
    case LayoutColumn::Flag: sink.number(static_cast<std::int64_t>(row.flag)); break;
    case LayoutColumn::NameOnDisc: sink.text(row.nameOnDisc); break;
    case LayoutColumn::OriginName: sink.text(row.originName); break;
    case LayoutColumn::Size: sink.number(row.size); break;
    case LayoutColumn::Type: sink.number(static_cast<std::int64_t>(row.type)); break;
    case LayoutColumn::Modified:
      if (row.modified) sink.stamp(*row.modified);
      break;
    case LayoutColumn::SplitNumber: optionalNumber(sink, row.splitNumber); break;
    case LayoutColumn::StartPos: optionalNumber(sink, row.startPos); break;
    case LayoutColumn::EndPos: optionalNumber(sink, row.endPos); break;
    case LayoutColumn::Disc: optionalNumber(sink, row.disc); break;
    case LayoutColumn::Mark:
    case LayoutColumn::SourcePath:
    case LayoutColumn::DiscSizeUsed: break;  // not fields of the log
  }
}

template <class Sink>
void summaryLine(Sink& sink, const BackupSummary& summary) {
  sink.number(0);
  sink.separator();
  sink.text(summary.projectName);
  for (const std::int64_t value : {summary.fileCount, summary.totalBytes, std::int64_t{0}}) {
    sink.separator();
    sink.number(value);
  }
  sink.separator();
  sink.text(summary.backupTime);
  for (const std::int64_t value :
       {summary.splitCount, summary.pieceCount, summary.itemCount, summary.discCount}) {
    sink.separator();
    sink.number(value);
  }
  sink.lineEnd();
}

template <class Sink>
void encode(Sink& sink, std::span<const LayoutRow> rows, const BackupSummary* summary) {
  if (summary) summaryLine(sink, *summary);
  for (const LayoutRow& row : rows) {
    if (row.type == RowType::RepeatedFolder) continue;
    bool first = true;
    for (const LayoutColumn column : kBackupLogColumns) {
      if (!first) sink.separator();
      first = false;
      cell(sink, row, column);
    }
    sink.lineEnd();
  }
}

/// The position of a disc as field 9 writes it: decimal digits without a leading zero; 0
/// for any other text.
std::int64_t positionIn(QStringView field) {
  constexpr qsizetype kMostDigits = 18;
  if (field.isEmpty() || field.size() > kMostDigits || field[0] == u'0') return 0;
  for (const QChar c : field)
    if (c < u'0' || c > u'9') return 0;
  return LeadingWholeNumber(field);
}

char typeIn(QStringView field) {
  return field.size() == 1 && field[0] >= u'1' && field[0] <= u'4' ? field[0].toLatin1() : 0;
}

QString pathIn(QStringView field) { return field.toString().replace(u'\\', u'/'); }

/// Builds a log from its lines, one at a time, as they come from a file or from memory: the
/// first line is the summary; the last line is dropped when its field 0 is empty (the line
/// after the final line break).
class LogBuilder {
 public:
  /// `bytes`: the size of the whole log, which bounds the lines it can hold.
  LogBuilder(bool utf8, const char* legacyCodePage, qint64 bytes)
      : utf8_(utf8), codePage_(legacyCodePage ? legacyCodePage : "CP1252"), bytes_(bytes) {}

  /// One line, without its LF.
  void add(QByteArrayView bytes) {
    if (bytes.endsWith('\r')) bytes.chop(1);
    const QString text = utf8_ ? QString::fromUtf8(bytes)
                               : framework::DecodeCodePage(
                                     std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())),
                                     codePage_);
    std::array<QStringView, kBackupLogFields> fields;
    qsizetype count = 0;
    for (const QStringView field : QStringView(text).tokenize(u'\t')) {
      if (count < kBackupLogFields) fields[static_cast<std::size_t>(count)] = field;
      ++count;
    }
    widest_ = std::max(widest_, count);
    ++lines_;
    if (lines_ == 1) {
      summaryLine(fields);
      return;
    }
    if (pending_) log_.items.push_back(std::move(*pending_));
    pending_ = itemOf(fields);
    pendingEmptyFlag_ = fields[0].isEmpty();
  }

  std::optional<BackupLog> finish() {
    if (widest_ != kBackupLogFields || lines_ < 2) return std::nullopt;
    if (pending_ && !pendingEmptyFlag_) log_.items.push_back(std::move(*pending_));
    pending_.reset();
    if (!summaryIsZero_ || log_.summary.discCount <= 0 ||
        log_.summary.discCount > std::numeric_limits<int>::max() ||
        log_.summary.itemCount != static_cast<std::int64_t>(log_.items.size()))
      return std::nullopt;
    log_.items.shrink_to_fit();
    return std::move(log_);
  }

 private:
  using Fields = std::array<QStringView, kBackupLogFields>;

  void summaryLine(const Fields& fields) {
    BackupSummary& summary = log_.summary;
    summaryIsZero_ = LeadingWholeNumber(fields[0]) == 0;
    summary.projectName = fields[1].toString();
    summary.fileCount = LeadingWholeNumber(fields[2]);
    summary.totalBytes = LeadingWholeNumber(fields[3]);
    summary.backupTime = fields[5].toString();
    summary.splitCount = LeadingWholeNumber(fields[6]);
    summary.pieceCount = LeadingWholeNumber(fields[7]);
    summary.itemCount = LeadingWholeNumber(fields[8]);
    summary.discCount = LeadingWholeNumber(fields[9]);
    // Room for the lines the summary announces, as far as the log can hold them (nine TABs a
    // line): the rows are not copied again as they grow.
    constexpr qint64 kShortestLine = kBackupLogFields - 1;
    log_.items.reserve(static_cast<std::size_t>(
        std::clamp<std::int64_t>(summary.itemCount, 0, bytes_ / kShortestLine)));
  }

  static BackupLogItem itemOf(const Fields& fields) {
    BackupLogItem item;
    item.flag = fields[kLogFlag].size() == 1 ? fields[kLogFlag][0].toLatin1() : 0;
    item.name = pathIn(fields[kLogName]);
    item.originName = pathIn(fields[kLogOriginName]);
    item.modified = fields[kLogModified].toString();
    item.size = LeadingWholeNumber(fields[kLogSize]);
    item.splitNumber = LeadingWholeNumber(fields[kLogSplitNumber]);
    item.startPos = LeadingWholeNumber(fields[kLogStartPos]);
    item.endPos = LeadingWholeNumber(fields[kLogEndPos]);
    item.disc = positionIn(fields[kLogDisc]);
    item.type = typeIn(fields[kLogType]);
    return item;
  }

  const bool utf8_;
  const char* codePage_;
  const qint64 bytes_;
  qsizetype widest_ = 0;
  qsizetype lines_ = 0;
  bool summaryIsZero_ = false;
  std::optional<BackupLogItem> pending_;
  bool pendingEmptyFlag_ = false;
  BackupLog log_;
};

/// Hands every line of `bytes` that an LF ends to `line`, without its LF; returns the text
/// after the last LF.
template <class Line>
QByteArrayView forEachEndedLine(QByteArrayView bytes, Line&& line) {
  for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n')) {
    line(bytes.first(end));
    bytes = bytes.sliced(end + 1);
  }
  return bytes;
}

/// Hands every LF-separated line of `bytes` to `line`; text after the final LF is a last line,
/// empty when the bytes end with LF. No bytes, no line.
template <class Line>
void forEachLine(QByteArrayView bytes, Line&& line) {
  if (!bytes.isEmpty()) line(forEachEndedLine(bytes, line));
}

}  // namespace

bool WriteBackupLog(QIODevice& out, std::span<const LayoutRow> rows, const BackupSummary* summary) {
  DeviceSink sink(out);
  encode(sink, rows, summary);
  return sink.flush();
}

bool SaveBackupLog(const QString& path, std::span<const LayoutRow> rows,
                   const BackupSummary& summary) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && WriteBackupLog(file, rows, &summary) && file.commit();
}

qsizetype BackupLogSize(std::span<const LayoutRow> rows, const BackupSummary* summary) {
  CountingSink sink;
  encode(sink, rows, summary);
  return sink.bytes;
}

QString TimeStamp(std::int64_t secondsSinceEpoch) {
  char text[kStampLength + 1];
  return formatStamp(secondsSinceEpoch, text) ? QString::fromLatin1(text) : QString();
}

std::optional<std::int64_t> SecondsOfTimeStamp(QStringView stamp) {
  if (const auto seconds = plainLocalSeconds(stamp)) return seconds;
  // Anything else (no plain stamp, a time near a change of the zone's offset) as Qt reads it.
  const QDateTime time = QDateTime::fromString(stamp.toString(), QStringLiteral("yyyyMMddHHmmss"));
  if (!time.isValid()) return std::nullopt;
  return time.toSecsSinceEpoch();
}

qsizetype Utf8Length(QStringView text) {
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      bytes += 4;
      ++i;
    } else if (QChar::isSurrogate(c)) {
      bytes += 1;  // a lone surrogate is written as '?'
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

std::optional<BackupLog> ParseBackupLog(QByteArrayView bytes, const char* legacyCodePage) {
  LogBuilder builder(
      framework::IsValidUtf8(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size()))),
      legacyCodePage, bytes.size());
  forEachLine(bytes, [&](QByteArrayView line) { builder.add(line); });
  return builder.finish();
}

std::optional<BackupLog> ReadBackupLog(const QString& path, const char* legacyCodePage) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Pieces of the file, each cut after its last LF, then the text after the file's last LF:
  // whole lines, none of them read twice, split where ParseBackupLog splits the whole text.
  constexpr qint64 kPieceBytes = 1 << 20;
  const auto eachPiece = [&](auto&& piece) {
    if (!file.seek(0)) return false;
    QByteArray carried;
    while (!file.atEnd()) {
      QByteArray bytes = file.read(kPieceBytes);
      if (bytes.isEmpty()) return false;
      carried += bytes;
      const qsizetype end = carried.lastIndexOf('\n');
      if (end < 0) continue;
      piece(QByteArrayView(carried).first(end + 1), false);
      carried.remove(0, end + 1);
    }
    piece(QByteArrayView(carried), true);
    return file.error() == QFileDevice::NoError;
  };
  bool utf8 = true;
  if (!eachPiece([&](QByteArrayView piece, bool) {
        utf8 = utf8 && framework::IsValidUtf8(
                           std::string_view(piece.data(), static_cast<std::size_t>(piece.size())));
      }))
    return std::nullopt;
  LogBuilder builder(utf8, legacyCodePage, file.size());
  const auto add = [&](QByteArrayView line) { builder.add(line); };
  bool any = false;
  if (!eachPiece([&](QByteArrayView piece, bool last) {
        any = any || !piece.isEmpty();
        if (!last) forEachEndedLine(piece, add);
        else if (any) add(piece);
      }))
    return std::nullopt;
  return builder.finish();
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

std::int64_t SaturatingSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace backup
