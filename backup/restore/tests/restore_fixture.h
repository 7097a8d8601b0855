#pragma once
// What the restore tests share: real backup discs made by the backup burn on the simulator
// (their images kept for the restores), a restore host that records what the restore shows and
// answers its questions from a script, comparisons of restored trees, and target folders on a
// small or a read-only file system.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backup/restore/restore_backup.h"
#include "backup/tasks/backup_burn.h"
#include "backup/tasks/tests/burn_fixture.h"
#include "framework/testing/qt_printers.h"

namespace backup {

class RestoreTestHost : public TestHost, public virtual RestoreHost {
 public:
  void enableStop() override { stopEnabled = true; }
  bool confirmBackupSet(const ReadyToRestoreFacts& facts) override {
    confirmed.push_back(facts);
    return confirmAnswer;
  }
  ReplaceAnswer askReplace(const ReplaceQuestion& question) override {
    asked.push_back(question);
    if (replaceAnswers.empty()) return ReplaceAnswer::Keep;
    const ReplaceAnswer answer = replaceAnswers.front();
    replaceAnswers.pop_front();
    return answer;
  }
  void setProgressFill(int percent) override {
    fills.push_back(percent);
    RecordingHost::setProgressFill(percent);
    if (onFill) onFill(percent);
  }

  /// Error rows as "disc|error|target relative to `root`".
  QStringList errorSummaries(const QString& root) const {
    QStringList all;
    for (const auto& row : errorRows)
      all << row.disc + u'|' + row.error + u'|' + QString(row.path).remove(root);
    return all;
  }

  bool confirmAnswer = true;
  std::deque<ReplaceAnswer> replaceAnswers;
  std::function<void(int)> onFill;

  std::vector<ReadyToRestoreFacts> confirmed;
  std::vector<ReplaceQuestion> asked;
  std::vector<int> fills;
  bool stopEnabled = false;
};

/// Restores the discs of `tank` into `target` as the restore window starts the task, every other
/// choice as it first stands; `host` records what the restore shows.
inline RestoreOutcome RestoreDiscs(const std::vector<sim::Disc>& tank, const QString& target,
                                   RestoreTestHost& host) {
  Machine machine(tank);
  host.loader = {1, QChar(machine.driveLetter())};
  RestoreRequest request;
  request.copy.targetFolder = target;
  return doRestoreBackup(host, request);
}

/// Backup discs burned from a source tree: the images of discs 1..N, in order.
struct BackupDiscs {
  std::vector<fs::path> images;
  BackupAnalysis analysis;
};

/// Analyses the project items `sources` (discs of 3 MiB, files above 1 MiB split), lets `editLog`
/// change the backup log before the burn when given, burns every disc on the simulator and keeps
/// the images in `keep`.
inline BackupDiscs BurnBackupDiscs(const std::vector<fs::path>& sources, const QString& workFolder,
                                   const fs::path& keep,
                                   const std::function<void(const QString&)>& editLog = {}) {
  BackupDiscs discs;
  discs.analysis = AnalyseSources(sources, workFolder);
  EXPECT_EQ(discs.analysis.end, AnalysisEnd::Complete);
  if (editLog) editLog(discs.analysis.logPath);
  const int count = static_cast<int>(discs.analysis.summary.discCount);
  std::vector<sim::Disc> blanks;
  for (int n = 1; n <= count; ++n) blanks.push_back(blank("b" + std::to_string(n)));
  Machine machine(std::move(blanks));
  TestHost host;
  host.loader = {1, QChar(machine.driveLetter())};
  BackupBurnRequest request;
  request.layout = &discs.analysis.rows;
  request.discCount = count;
  request.firstDisc = 1;
  request.lastDisc = count;
  request.projectName = QStringLiteral("Project");
  request.discCapacity = kDiscBytes;
  request.workFolder = workFolder;
  request.startTime = QDateTime::currentDateTime();
  const BackupRunOutcome outcome = doBurnBackup(host, request);
  EXPECT_EQ(outcome.endCode, 0);
  for (int n = 1; n <= count; ++n) {
    const fs::path image = keep / ("backup" + std::to_string(n) + ".img");
    fs::copy_file(machine.disc("tub", "b" + std::to_string(n)), image);
    discs.images.push_back(image);
  }
  return discs;
}

/// Rewrites the backup log at `path` (CR LF lines, ten TAB-separated fields) through `edit`,
/// which gets its lines without the empty one after the final line break; the summary's count
/// of item lines follows the edit.
inline void EditLogLines(const QString& path, const std::function<void(QList<QStringList>&)>& edit) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList texts = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
  file.close();
  texts.removeLast();
  QList<QStringList> lines;
  for (const QString& text : texts) lines << text.split(u'\t');
  edit(lines);
  lines[0][8] = QString::number(lines.size() - 1);
  texts.clear();
  for (const QStringList& line : lines) texts << line.join(u'\t');
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write((texts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

/// The index of the first item line (after the summary) whose field 1 ends with `suffix` and
/// whose type is `type`; -1 when there is none.
inline int LogLineOf(const QList<QStringList>& lines, const QString& suffix, const QString& type) {
  for (int i = 1; i < lines.size(); ++i)
    if (lines[i][1].endsWith(suffix) && lines[i][4] == type) return i;
  return -1;
}

/// A burned disc in the tank.
inline sim::Disc written(const std::string& name, const fs::path& image) {
  return {name, kDvdR, DiscState::Closed, image};
}

/// Every file under `root` with its bytes, and every folder (ending in '/'), by relative path;
/// hidden files included.
inline std::map<std::string, std::string> TreeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) tree[relative + "/"] = "";
    else tree[relative] = readFile(QString::fromStdString(entry.path().string()));
  }
  return tree;
}

/// A file system of its own mounted on an empty folder while the object lives: a tmpfs of
/// `bytes`, read-only when asked. Mounting needs root: `reason()` says why there is none.
class SmallFileSystem {
 public:
  SmallFileSystem(const QString& folder, std::int64_t bytes, bool readOnly)
      : folder_(QFile::encodeName(folder)) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("mirabant-test", folder_.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                options.c_str()) != 0) {
      reason_ = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }

 private:
  const QByteArray folder_;
  bool mounted_ = false;
  std::string reason_;
};

/// A folder that this process cannot write into: as root, who writes into any folder of a
/// writable file system, a read-only file system of its own; as another user, a folder of
/// mode 0555.
class UnwritableFolder {
 public:
  UnwritableFolder() {
    if (!folder_.isValid()) {
      reason_ = "no temporary folder";
    } else if (::geteuid() == 0) {
      mount_.emplace(folder_.path(), 1048576, true);
      if (!mount_->mounted()) reason_ = mount_->reason();
    } else if (!QFile::setPermissions(folder_.path(), kReadAndEnter)) {
      reason_ = "no folder of mode 0555";
    }
  }
  ~UnwritableFolder() {
    mount_.reset();
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  bool ready() const { return reason_.empty(); }
  const std::string& reason() const { return reason_; }
  QString path() const { return folder_.path(); }

 private:
  static constexpr QFile::Permissions kReadAndEnter{
      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
      QFile::ReadOther | QFile::ExeOther};
  QTemporaryDir folder_;
  std::optional<SmallFileSystem> mount_;
  std::string reason_;
};

}  // namespace backup
