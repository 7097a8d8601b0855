/*
 * Converts lists of rows to and from the bytes of a saved grid, and writes and reads them as whole
 * files. Escaping keeps raw TAB and LF out of the cells, so decoding can split at those bytes
 * first and unescape each cell afterwards. Decoding is all or nothing: the first mismatch with the
 * format rejects the whole input, and no partial rows are returned.
 */
#include "framework/list_file.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/text_codec.h"
#include "platform/atomic_file.h"

namespace framework {
namespace {

constexpr QByteArrayView kFormatLine = "MirabantList\t1";

QByteArray escaped(const QString& cell) {
  QByteArray out;
  // Working byte by byte is enough, since the bytes of a multi-byte UTF-8 character are all above
  // 0x7F and cannot match a case below.
  for (const char c : cell.toUtf8()) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<QString> unescaped(QByteArrayView text) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash as the last byte has nothing to escape, so the cell is rejected; so is an
    // unknown letter after one.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      default: return std::nullopt;
    }
  }
  // Checked before the conversion because fromUtf8 would replace bad bytes silently instead of
  // failing.
  if (!IsValidUtf8(std::string_view(out.constData(), static_cast<std::size_t>(out.size()))))
    return std::nullopt;
  return QString::fromUtf8(out);
}

std::optional<qsizetype> count(QByteArrayView text) {
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  // The first byte must be a digit: toLongLong alone would also take "+3" or " 3".
  if (!ok || value < 0 || text.isEmpty() || !std::isdigit(static_cast<unsigned char>(text[0])))
    return std::nullopt;
  return static_cast<qsizetype>(value);
}

}  // namespace

QByteArray EncodeListFile(const ListRows& rows) {
  qsizetype columns = 0;
  for (const QStringList& row : rows) columns = std::max(columns, row.size());
  QByteArray out = kFormatLine.toByteArray() + '\n';
  out += QByteArray::number(rows.size()) + '\t' + QByteArray::number(columns) + '\n';
  for (const QStringList& row : rows) {
    // Rows {a, b} and {c} are written with counts 2 and 2, then "a TAB b" and "c TAB". Decoding
    // gives {c, empty} for the second, so the shorter length is not kept.
    for (qsizetype c = 0; c < columns; ++c) {
      if (c > 0) out += '\t';
      if (c < row.size()) out += escaped(row[c]);
    }
    out += '\n';
  }
  return out;
}

std::optional<ListRows> DecodeListFile(QByteArrayView bytes) {
  // Every line, the last one included, ends in LF: a file cut anywhere fails below.
  if (bytes.isEmpty() || bytes.back() != '\n') return std::nullopt;
  QList<QByteArrayView> lines;
  for (qsizetype start = 0; start < bytes.size();) {
    // Always found, because the last byte is known to be LF.
    const qsizetype end = bytes.indexOf('\n', start);
    lines.append(bytes.sliced(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 2 || lines[0] != kFormatLine) return std::nullopt;
  const QByteArrayView counts = lines[1];
  const qsizetype tab = counts.indexOf('\t');
  if (tab < 0) return std::nullopt;
  const auto rowCount = count(counts.first(tab));
  const auto columnCount = count(counts.sliced(tab + 1));
  // Comparing the row count with the lines really present also bounds the reserve below: a damaged
  // huge count fails here, before memory is requested for it.
  if (!rowCount || !columnCount || lines.size() - 2 != *rowCount) return std::nullopt;

  ListRows rows;
  rows.reserve(*rowCount);
  for (qsizetype r = 0; r < *rowCount; ++r) {
    const QByteArrayView line = lines[r + 2];
    QStringList row;
    if (*columnCount > 0) {
      // An empty line still passes once and gives one empty cell, which is right for one column.
      // For "c TAB" the second pass starts at the line's end and gives the empty last cell.
      for (qsizetype start = 0;;) {
        const qsizetype end = line.indexOf('\t', start);
        const auto cell = unescaped(line.sliced(start, (end < 0 ? line.size() : end) - start));
        if (!cell) return std::nullopt;
        row.append(*cell);
        if (end < 0) break;
        start = end + 1;
      }
    } else if (!line.isEmpty()) {
      // With no columns, each row has to be a bare LF.
      return std::nullopt;
    }
    if (row.size() != *columnCount) return std::nullopt;
    rows.append(row);
  }
  return rows;
}

bool WriteListFile(const QString& path, const ListRows& rows) {
  const QByteArray bytes = EncodeListFile(rows);
  return platform::writeFileAtomically(std::filesystem::path(path.toStdString()),
                                       std::string_view(bytes.constData(), bytes.size()));
}

ListRows ReadListFile(const QString& path) {
  const auto bytes = platform::readWholeFile(std::filesystem::path(path.toStdString()));
  // A caller cannot tell a missing or damaged file from a valid list without rows.
  if (!bytes) return {};
  return DecodeListFile(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())))
      .value_or(ListRows());
}

}  // namespace framework
