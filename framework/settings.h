#pragma once
// One value of an INI settings file (UTF-8; the profile-file rules of platform/ini_file.h).
// Thread: UI. Every failure gives the caller's default or leaves the file unchanged; nothing
// is shown. Files are opened for each call; nothing is cached.
#include <QString>
#include <QStringView>

namespace framework {

/// The value of `key` in `section` of `file`; `fallback` when it is empty or missing.
QString ReadIniValue(const QString& section, const QString& key, const QString& fallback,
                     const QString& file);

/// The number that the first `length` characters of the value (or of `fallback`) begin with:
/// leading blanks skipped, an optional sign, digits and one decimal point; 0 when no number
/// begins there. `length` 1 reads "1" and "10" alike as 1, as flags are stored.
double ReadIniNumber(const QString& section, const QString& key, const QString& fallback,
                     const QString& file, int length);

/// Sets `key` in `section` of `file`, creating what is missing; every other line stays.
/// A writer in another process at the same time cannot lose this key or its own.
void WriteIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file);

/// The number that `text` begins with, by the rule of ReadIniNumber.
double LeadingNumber(QStringView text);

}  // namespace framework
