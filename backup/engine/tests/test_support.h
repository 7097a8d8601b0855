#pragma once
#include "backup/engine/backup_log.h"
// A scripted analysis host and source trees of sparse files (no data is written or read).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "backup/engine/analysis_host.h"
#include "backup/engine/layout_row.h"
#include "framework/testing/qt_printers.h"

namespace backup::testing {

class ScriptedHost : public AnalysisHost {
 public:
  void pump() override {
    ++pumps;
    if (cancelAtPump > 0 && pumps >= cancelAtPump) cancel = true;
  }
  bool cancelRequested() const override { return cancel; }
  void showProgress(AnalysisPhase phase, const QString& detail) override {
    phases.push_back(phase);
    if (phase == AnalysisPhase::Listing) listed << detail;
  }
  void askIgnoreName(const QString& path, NameProblem problem) override {
    asked << path;
    problems.push_back(problem);
    if (cancelOnAsk) cancel = true;
  }

  int pumps = 0;
  int cancelAtPump = 0;  // from this pump on the user has cancelled; 0: never
  bool cancel = false;
  bool cancelOnAsk = false;
  std::vector<AnalysisPhase> phases;
  QStringList listed;
  QStringList asked;
  std::vector<NameProblem> problems;
};

/// 2024-03-12 07:45:01 UTC.
inline constexpr std::int64_t kFileTime = 1710229501;

/// A folder for one test's source tree; files are sparse and carry kFileTime.
class SourceTree {
 public:
  QString path(const QString& relative = QString()) const {
    return relative.isEmpty() ? dir_.path() : dir_.path() + u'/' + relative;
  }
  QString file(const QString& relative, qint64 size) const {
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << full.toStdString();
    EXPECT_TRUE(file.resize(size));
    file.close();
    stamp(full);
    return full;
  }
  QString folder(const QString& relative) const {
    const QString full = path(relative);
    QDir().mkpath(full);
    stamp(full);
    return full;
  }
  /// Gives every entry of the tree kFileTime (call it once the tree is complete: adding an
  /// entry changes its folder's time).
  void stampAll() const {
    QDirIterator entries(path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) stamp(entries.next());
  }
  static void stamp(const QString& full) {
    const timespec times[2] = {{kFileTime, 0}, {kFileTime, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(full).constData(), times, AT_SYMLINK_NOFOLLOW);
  }

 private:
  QTemporaryDir dir_;
};

inline QStringList namesOf(const Layout& rows) {
  QStringList names;
  for (const LayoutRow& row : rows) names << row.nameOnDisc;
  return names;
}

/// An item line of a read log as "flag|name|origin|size|type|modified|split|start|end|disc",
/// the split number, positions and disc empty when 0, as the writer leaves them.
inline QString lineOf(const BackupLogItem& item) {
  const auto optional = [](std::int64_t n) { return n == 0 ? QString() : QString::number(n); };
  const auto letter = [](char c) { return c == 0 ? QString() : QString(QChar::fromLatin1(c)); };
  return QStringList{letter(item.flag), item.name, item.originName, QString::number(item.size),
                     letter(item.type), item.modified, optional(item.splitNumber),
                     optional(item.startPos), optional(item.endPos), optional(item.disc)}
      .join(u'|');
}

}  // namespace backup::testing
