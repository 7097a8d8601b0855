// A backup and its restore through the tasks as the windows start them: the project window's
// backup task burns the set on the simulator, the restore window's task restores it from the
// burned disc, and every file and folder comes back as it was: bytes, permissions, owner and
// group (when root restores) and time, with nothing else in the target.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <string>

#include "backup/restore/restore_backup.h"
#include "backup/restore/tests/restore_fixture.h"
#include "backup/tasks/backup_task.h"

namespace backup {
namespace {

/// What a file or folder is beside its bytes.
struct Look {
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  std::int64_t modified = 0;
  bool operator==(const Look&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << std::oct << look.mode << std::dec << ' ' << look.owner << ':' << look.group
               << " @" << look.modified;
  }
};

Look lookAt(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return {status.st_mode & 07777, status.st_uid, status.st_gid, status.st_mtime};
}

/// The look of `root` (as ".") and of everything under it, by relative path.
std::map<std::string, Look> LooksOf(const fs::path& root) {
  std::map<std::string, Look> looks{{".", lookAt(root)}};
  for (const auto& entry : fs::recursive_directory_iterator(root))
    looks[fs::relative(entry.path(), root).string()] = lookAt(entry.path());
  return looks;
}

/// Lets the temporary folders go again: a folder without write permission keeps its files.
void openUp(const fs::path& root) {
  if (!fs::exists(root)) return;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
}

class RoundTripTest : public ::testing::Test, protected BoundState {
 protected:
  ~RoundTripTest() override {
    openUp(sourceDir_.path().toStdString());
    openUp(targetDir_.path().toStdString());
  }

  /// Gives `path` its owner (when root can), permissions and time, in that order: a change of
  /// owner drops set-user-id and set-group-id.
  void give(const fs::path& path, mode_t mode, std::int64_t seconds, uid_t owner = 0,
            gid_t group = 0) {
    if (root_ && owner != 0) {
      ASSERT_EQ(::lchown(path.c_str(), owner, group), 0) << path;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }

  /// Burns the project of the one item `item` through the backup task; the images of its discs.
  std::vector<fs::path> backUp(const fs::path& item) {
    BackupTaskTestHost host;
    host.source = item;
    host.workFolder = workDir_.path() + u'/';
    host.wholeSet = true;
    BackupTaskProject project = DvdProject(QStringLiteral("Round trip"), host.workFolder);
    std::optional<BackupAnalysis> analysis;
    Machine machine({blank("b1"), blank("b2")});
    host.loader = {1, QChar(machine.driveLetter())};
    doBackupTask(host, project, analysis);
    EXPECT_TRUE(host.errorRows.empty()) << host.events.join(u'\n').toStdString();
    std::vector<fs::path> images;
    ++backups_;
    for (const char* name : {"b1", "b2"}) {
      const fs::path burned = machine.disc("tub", name);
      if (burned.empty()) continue;
      const std::string kept = "backup" + std::to_string(backups_) + "-" + name + ".img";
      images.push_back(fs::path(keepDir_.path().toStdString()) / kept);
      fs::copy_file(burned, images.back());
    }
    return images;
  }

  const bool root_ = ::geteuid() == 0;
  int backups_ = 0;
  QTemporaryDir sourceDir_;
  QTemporaryDir workDir_;
  QTemporaryDir keepDir_;
  QTemporaryDir targetDir_;
};

TEST_F(RoundTripTest, EveryFileAndFolderComesBackAsItWas) {
  const fs::path item = fs::path(sourceDir_.path().toStdString()) / "Tree";
  const fs::path target(targetDir_.path().toStdString());
  std::int64_t stamp = 1100000000;
  const auto next = [&] { return stamp += 3600; };
  // Files first; then the folders, inner ones first, since an entry made in a folder changes
  // its time (and a folder of 0555 takes none).
  struct File {
    std::string name;
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  // A name too long for the disc, which is shortened to "Tree/<head>~$00001tail.t" (the first
  // 20 characters of its path, the last 6), beside a file the user named so.
  const std::string head(15, 'h');
  const File files[] = {
      {head + std::string(97, 'a') + "tail.t", 0644, 0, 0},
      {head + "~$00001tail.t", 0644, 0, 0},
      {"plain.txt", 0644, 0, 0},
      {"secret.txt", 0600, 0, 0},
      {"run.sh", 0755, 0, 0},
      {"replaced.txt", 0600, 1234, 1234},
      {"setuid.bin", 04755, 1234, 1234},
      {"setgid.bin", 02750, 1234, 5678},
      {"private/inner/note.txt", 0640, 0, 0},
      {"readonly/kept.txt", 0444, 0, 0},
      {"others/theirs.txt", 0640, 4321, 4321},
  };
  for (const File& file : files) {
    writeFile(item / file.name, "bytes of " + file.name + "\n");
    give(item / file.name, file.mode, next(), file.owner, file.group);
  }
  struct Folder {
    const char* name;
    mode_t mode;
    uid_t owner;
  };
  for (const Folder& folder : {Folder{"private/inner", 0750, 0}, Folder{"private", 0700, 0},
                               Folder{"readonly", 0555, 0}, Folder{"others", 0755, 1234},
                               Folder{".", 0755, 0}})
    give(item / folder.name, folder.mode, next(), folder.owner, folder.owner);
  const auto source = LooksOf(item);

  const std::vector<fs::path> images = backUp(item);
  ASSERT_EQ(images.size(), 1u);

  // The file to be replaced is there already, readable by everyone and holding other bytes.
  writeFile(target / "Tree" / "replaced.txt", "an older copy\n");
  give(target / "Tree" / "replaced.txt", 0644, 1000000000);
  Machine machine({written("r1", images[0])});
  RestoreTestHost host;
  host.loader = {1, QChar(machine.driveLetter())};
  RestoreRequest request;
  request.copy.targetFolder = targetDir_.path();
  request.copy.mode = kReplaceAll;
  const RestoreOutcome outcome = doRestoreBackup(host, request);

  EXPECT_EQ(outcome.endCode, 0) << host.events.join(u'\n').toStdString();
  EXPECT_TRUE(host.errorRows.empty())
      << host.errorSummaries(targetDir_.path()).join(u'\n').toStdString();
  EXPECT_EQ(TreeOf(target), TreeOf(sourceDir_.path().toStdString())) << "the bytes, and nothing else";
  auto expected = source;
  if (!root_) {
    // A user's restore gives no owner, so that no file grants another user's rights.
    for (const char* name : {"setuid.bin", "setgid.bin"}) expected[name].mode &= ~(S_ISUID | S_ISGID);
  }
  const auto restored = LooksOf(target / "Tree");
  for (const auto& [name, look] : expected) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(restored.contains(name));
    EXPECT_EQ(restored.at(name), look);
  }
}

/// What xorriso, reading the image at `image` on its own, says of it: its volume set and the
/// long listing of `folder`.
struct XorrisoView {
  QString volumeSet;
  QString folderListing;
};
XorrisoView xorrisoView(const fs::path& image, const QString& folder) {
  QProcess xorriso;
  xorriso.start(QStringLiteral("xorriso"),
                {QStringLiteral("-abort_on"), QStringLiteral("NEVER"), QStringLiteral("-indev"),
                 QStringLiteral("stdio:") + QString::fromStdString(image.string()),
                 QStringLiteral("-pvd_info"), QStringLiteral("-lsdl"), folder});
  EXPECT_TRUE(xorriso.waitForFinished(60000));
  XorrisoView view;
  for (const QString& line : QString::fromUtf8(xorriso.readAllStandardOutput()).split(u'\n')) {
    if (line.startsWith(QStringLiteral("Volume Set Id:")))
      view.volumeSet = line.section(u':', 1).trimmed();
    if (line.endsWith(u'\'' + folder + u'\'')) view.folderListing = line.simplified();
  }
  return view;
}

// The discs themselves, read by xorriso: a folder records its source folder's permissions and
// owner, and every disc of a set bears one identity that another backup of the project lacks.
TEST_F(RoundTripTest, TheDiscsRecordTheFoldersAndTheSetTheyBelongTo) {
  const fs::path item = fs::path(sourceDir_.path().toStdString()) / "Tree";
  writeFile(item / "private" / "a.txt", "a\n");
  writeFile(item / "zz-big.bin", bytesOf(4 * 1048576, 'b'));  // after the folder, over two discs
  give(item / "private", 0700, 1100000000, 1234, 1234);
  const std::vector<fs::path> first = backUp(item);
  ASSERT_EQ(first.size(), 2u);
  writeFile(item / "private" / "a.txt", "a, later\n");
  give(item / "private", 0700, 1100000000, 1234, 1234);
  const std::vector<fs::path> later = backUp(item);
  ASSERT_EQ(later.size(), 2u);

  const XorrisoView disc1 = xorrisoView(first[0], QStringLiteral("/Tree/private"));
  const QString owner = root_ ? QStringLiteral("1234 1234")
                              : QStringLiteral("%1 %2").arg(::getuid()).arg(::getgid());
  EXPECT_TRUE(disc1.folderListing.startsWith(QStringLiteral("drwx------ 1 ") + owner + u' '))
      << disc1.folderListing.toStdString();
  EXPECT_FALSE(disc1.volumeSet.isEmpty());
  EXPECT_EQ(xorrisoView(first[1], QStringLiteral("/")).volumeSet, disc1.volumeSet);
  EXPECT_NE(xorrisoView(later[1], QStringLiteral("/")).volumeSet, disc1.volumeSet);
}

}  // namespace
}  // namespace backup
