/*
 * Sorts system entries from a user's own and formats times and durations for display. The path
 * test only reads owner and kind, then hands both to the test that decides.
 */
#include "backup/engine/backup_helpers.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace backup {
namespace {

// Debian gives ordinary users ids from 1000 on (UID_MIN of login.defs); below are the system's.
constexpr uid_t kFirstUserId = 1000;

}  // namespace

bool IsSystemFile(const QString& path) {
  struct stat status {};
  // lstat looks at a link itself, so a link to a user's file still counts as system.
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0) return true;
  return IsSystemEntry(status.st_uid, S_ISREG(status.st_mode) || S_ISDIR(status.st_mode));
}

bool IsSystemEntry(std::uint32_t owner, bool fileOrFolder) {
  return !fileOrFolder || (owner < kFirstUserId && owner != ::geteuid());
}

QString FormatTimestamp(const QString& stamp) {
  return stamp.mid(0, 4) + u'/' + stamp.mid(4, 2) + u'/' + stamp.mid(6, 2) + u' ' +
         stamp.mid(8, 2) + u':' + stamp.mid(10, 2) + u':' + stamp.mid(12, 2);
}

QString FormatDuration(std::int64_t seconds) {
  if (seconds <= 0) return QStringLiteral("01\"");
  const std::int64_t minutes = seconds / 60;
  QString text = minutes > 0 ? QString::number(minutes) + u'\'' : QString();
  // There is no hours part: 3725 seconds give 62 minutes and 5 left, so 62'05".
  return text + QStringLiteral("%1\"").arg(seconds - 60 * minutes, 2, 10, QLatin1Char('0'));
}

}  // namespace backup
