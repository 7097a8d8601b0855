#include "audio/tasks/rip_part_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <limits>

#include "platform/process_start.h"

namespace audio {
namespace {

const QString kPrefix = QStringLiteral(".mirabant-rip-");

/// The form NewRipPartName gives: the process id and the number without sign or leading zero.
/// Anchored to the whole name: "$" would also match before a line feed that ends a name.
const QRegularExpression& partNameForm() {
  static const QRegularExpression form(QRegularExpression::anchoredPattern(
      QStringLiteral(R"(\.mirabant-rip-([1-9][0-9]{0,9})-[1-9][0-9]{0,9}\.(wav|mp3|wma|ogg))")));
  return form;
}

}  // namespace

QString NewRipPartName(const QString& extension) {
  static std::atomic<unsigned> grabs{0};
  return kPrefix + QStringLiteral("%1-%2.%3")
                       .arg(QCoreApplication::applicationPid())
                       .arg(++grabs)
                       .arg(extension);
}

void RemoveEndedRipParts(const QString& folder) {
  const QDir dir(folder);
  const QStringList candidates =
      dir.entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : candidates) {
    const QRegularExpressionMatch match = partNameForm().match(name);
    if (!match.hasMatch()) continue;
    const qint64 pid = match.captured(1).toLongLong();
    if (pid > std::numeric_limits<pid_t>::max()) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (platform::writerMayStillRun(static_cast<pid_t>(pid), info.st_mtim)) continue;
    ::unlink(path.constData());
  }
}

}  // namespace audio
