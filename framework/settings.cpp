/*
 * Reads and writes single INI values through platform::ini, converting between QString and UTF-8
 * strings. Numbers take the same path as text: ReadIniNumber gets its text from ReadIniValue, cuts
 * it to length and lets LeadingNumber parse what is left.
 */
#include "framework/settings.h"

#include <filesystem>

#include "platform/ini_file.h"

namespace framework {
namespace {

std::filesystem::path pathOf(const QString& file) {
  return std::filesystem::path(file.toStdString());
}

}  // namespace

QString ReadIniValue(const QString& section, const QString& key, const QString& fallback,
                     const QString& file) {
  if (file.isEmpty()) return fallback;
  const std::string value =
      platform::ini::readValue(pathOf(file), section.toStdString(), key.toStdString());
  // A key stored with an empty value cannot be told from a missing one; both give the fallback.
  return value.empty() ? fallback : QString::fromStdString(value);
}

double ReadIniNumber(const QString& section, const QString& key, const QString& fallback,
                     const QString& file, int length) {
  const QString text = ReadIniValue(section, key, fallback, file);
  // The cut applies to the fallback too. With length 1, "-5" becomes "-", which has no digit and
  // gives 0.
  return LeadingNumber(QStringView(text).left(std::max(length, 0)));
}

void WriteIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file) {
  if (file.isEmpty()) return;
  platform::ini::writeValue(pathOf(file), section.toStdString(), key.toStdString(),
                            value.toStdString());
}

double LeadingNumber(QStringView text) {
  qsizetype at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  QString number;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) number += text[at++];
  bool point = false, digits = false;
  for (; at < text.size(); ++at) {
    const QChar c = text[at];
    if (c >= u'0' && c <= u'9') {
      number += c;
      digits = true;
    } else if (c == u'.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  return digits ? number.toDouble() : 0.0;
}

}  // namespace framework
