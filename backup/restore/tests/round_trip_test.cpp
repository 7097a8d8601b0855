// A backup and its restore through the tasks as the windows start them: the project window's
// backup task burns the set on the simulator, the restore window's task restores it from the
// burned disc, and every file and folder comes back as it was: bytes, permissions, owner and
// group (when root restores) and time, with nothing else in the target. What an ordinary user
// meets, and root in a container that maps no other user, is restored in a child process of
// its own: the restore is run there, the tree it left is read here.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <ostream>
#include <string>

#include "backup/restore/restore_backup.h"
#include "backup/restore/tests/foreign_disc.h"
#include "backup/restore/tests/restore_fixture.h"
#include "backup/tasks/backup_task.h"

namespace backup {
namespace {

// A child's restore takes seconds; one that hangs is killed after this and fails its test.
constexpr std::chrono::seconds kChildBound{120};
// How a child ends when it could not become what it was to be.
constexpr int kChildCouldNotEnter = 3;
constexpr int kChildHasNoUserNamespace = 4;
constexpr int kChildFailed = 5;

bool writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool writeText(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = writeAll(fd, text);
  return ::close(fd) == 0 && written;
}

/// What a child process left: its exit code (none when it was killed or overran its bound)
/// and what it wrote.
struct ChildEnd {
  std::optional<int> exitCode;
  std::string text;
  std::string problem;
};

/// Runs `work` in a forked child after `enter` (which returns 0, or the child's exit code when
/// it could not become what it was to be), and hands back what `work` returned. A child that
/// does not end within kChildBound is killed.
ChildEnd inChildProcess(const std::function<int()>& enter,
                        const std::function<std::string()>& work) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {std::nullopt, {}, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    const int entered = enter();
    if (entered != 0) ::_exit(entered);
    int code = kChildFailed;
    try {
      code = writeAll(pipe[1], work()) ? 0 : kChildFailed;
    } catch (...) {
    }
    ::_exit(code);
  }
  ::close(pipe[1]);
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + kChildBound;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd wait{pipe[0], POLLIN, 0};
    const int ready = left.count() > 0 ? ::poll(&wait, 1, static_cast<int>(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ::kill(child, SIGKILL);
      end.problem = "the child did not end within " + std::to_string(kChildBound.count()) + " s";
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    end.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!end.problem.empty()) return end;
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  else end.problem = "the child was killed by signal " + std::to_string(WTERMSIG(status));
  return end;
}

/// Becomes the ordinary user `uid` (group `gid`, no other groups), with `home` as its home,
/// temporary and program folder; the child's working folder is the root.
int becomeUser(uid_t uid, gid_t gid, const std::string& home) {
  const bool became = ::chdir("/") == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 &&
                      ::setuid(uid) == 0;
  for (const char* name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR", "MIRABANT_HOME"})
    ::setenv(name, home.c_str(), 1);
  return became ? 0 : kChildCouldNotEnter;
}

/// Becomes root of a user namespace of its own that maps root alone, as a container may: root
/// still, but no file can be given to any other user.
int becomeRootAlone() {
  if (::unshare(CLONE_NEWUSER) != 0) return kChildHasNoUserNamespace;
  return writeText("/proc/self/setgroups", "deny") && writeText("/proc/self/uid_map", "0 0 1") &&
                 writeText("/proc/self/gid_map", "0 0 1")
             ? 0
             : kChildCouldNotEnter;
}

/// The restore of the disc `image` into `target`, as the restore window starts it, with its
/// end code on the first line and an error row ("error|target") on each line after it.
std::string restoreAndTell(const fs::path& image, const QString& target) {
  RestoreTestHost host;
  const RestoreOutcome outcome = RestoreDiscs({written("r1", image)}, target, host);
  std::string told = std::to_string(outcome.endCode) + '\n';
  for (const ErrorListRow& row : host.errorRows)
    told += (row.error + u'|' + row.path).toStdString() + '\n';
  return told;
}

/// What a restore told, read back: its end code and error rows; none when it did not end.
struct Told {
  std::optional<int> endCode;
  QStringList errors;
};
Told readTold(const std::string& told) {
  QStringList lines = QString::fromStdString(told).split(u'\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return {};
  Told read{lines.takeFirst().toInt(), {}};
  read.errors = lines;
  return read;
}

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
  std::vector<File> files = {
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
  struct Folder {
    const char* name;
    mode_t mode;
    uid_t owner;
  };
  std::vector<Folder> folders = {{"private/inner", 0750, 0}, {"private", 0700, 0},
                                 {"readonly", 0555, 0}, {"others", 0755, 1234}};
  if (root_) {
    // Permissions that let nobody in: only root can back them up.
    files.push_back({"locked.bin", 0000, 0, 0});
    files.push_back({"sealed/inside.txt", 0640, 0, 0});
    folders.push_back({"sealed", 0000, 0});
  }
  folders.push_back({".", 0755, 0});
  for (const File& file : files) {
    writeFile(item / file.name, "bytes of " + file.name + "\n");
    give(item / file.name, file.mode, next(), file.owner, file.group);
  }
  for (const Folder& folder : folders)
    give(item / folder.name, folder.mode, next(), folder.owner, folder.owner);
  const auto source = LooksOf(item);

  const std::vector<fs::path> images = backUp(item);
  ASSERT_EQ(images.size(), 1u);

  struct Restorer {
    const char* name;
    bool inChild;  // as the ordinary user "nobody", in a child process
  };
  std::vector<Restorer> restorers{{"the suite's own user", false}};
  const passwd* nobody = ::getpwnam("nobody");
  if (root_) {
    ASSERT_NE(nobody, nullptr);
    restorers.push_back({"an ordinary user, in a child process", true});
  }
  for (const Restorer& restorer : restorers) {
    SCOPED_TRACE(restorer.name);
    // The suite's own temporary folder is closed to other users: the user's restore gets a
    // place of its own in the system's, with the disc, its home and the target.
    QTemporaryDir place = restorer.inChild
                              ? QTemporaryDir(QStringLiteral("/tmp/mirabant-user-XXXXXX"))
                              : QTemporaryDir();
    ASSERT_TRUE(place.isValid());
    const fs::path placePath(place.path().toStdString());
    const fs::path target = placePath / "target";
    // The file to be replaced is there already, readable by everyone and holding other bytes.
    writeFile(target / "Tree" / "replaced.txt", "an older copy\n");
    give(target / "Tree" / "replaced.txt", 0644, 1000000000);
    const fs::path image = restorer.inChild ? placePath / "backup.img" : images[0];
    const auto restore = [&] {
      return restoreAndTell(image, QString::fromStdString(target.string()));
    };
    Told told;
    if (restorer.inChild) {
      const fs::path home = placePath / "home";
      fs::copy_file(images[0], image);
      fs::create_directory(home);
      fs::permissions(placePath, fs::perms(0755));
      fs::permissions(image, fs::perms(0644));
      // The user may read the disc and write into the target, nothing else of the suite's.
      for (const fs::path& path : {target, target / "Tree", home}) {
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << path;
      }
      const ChildEnd end = inChildProcess(
          [&] { return becomeUser(nobody->pw_uid, nobody->pw_gid, home.string()); }, restore);
      ASSERT_EQ(end.exitCode, std::optional<int>(0)) << end.problem;
      told = readTold(end.text);
    } else {
      told = readTold(restore());
    }

    EXPECT_EQ(told.endCode, std::optional<int>(0));
    EXPECT_TRUE(told.errors.isEmpty()) << told.errors.join(u'\n').toStdString();
    EXPECT_EQ(TreeOf(target), TreeOf(sourceDir_.path().toStdString()))
        << "the bytes, and nothing else";
    auto expected = source;
    if (restorer.inChild || !root_) {
      // A user's restore gives no owner, so that no file grants another user's rights: the
      // files are the user's own.
      const uid_t user = restorer.inChild ? nobody->pw_uid : ::getuid();
      const gid_t group = restorer.inChild ? nobody->pw_gid : ::getgid();
      for (auto& [name, look] : expected) {
        look.mode &= ~(S_ISUID | S_ISGID);
        look.owner = user;
        look.group = group;
      }
    }
    const auto restored = LooksOf(target / "Tree");
    for (const auto& [name, look] : expected) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(restored.contains(name));
      EXPECT_EQ(restored.at(name), look);
    }
    openUp(target);
  }
}

// As root where the owner that the disc records cannot be given (a container whose user
// namespace maps no other user; a share that squashes root): such a file is not restored, and
// its error row says so, rather than left set-user-id and owned by root.
TEST_F(RoundTripTest, AFileWhoseOwnerCannotBeGivenIsNotRestored) {
  if (!root_) GTEST_SKIP() << "needs root to give a file another owner";
  const fs::path item = fs::path(sourceDir_.path().toStdString()) / "Tree";
  writeFile(item / "plain.txt", "plain\n");
  writeFile(item / "setuid.bin", "runs as its owner\n");
  give(item / "plain.txt", 0640, 1100000000);
  give(item / "setuid.bin", 04755, 1100003600, 1234, 1234);
  give(item, 0755, 1100007200);
  const std::vector<fs::path> images = backUp(item);
  ASSERT_EQ(images.size(), 1u);

  const fs::path target(targetDir_.path().toStdString());
  const ChildEnd end = inChildProcess(becomeRootAlone,
                                      [&] { return restoreAndTell(images[0], targetDir_.path()); });
  if (end.exitCode == kChildHasNoUserNamespace) GTEST_SKIP() << "the kernel refuses user namespaces";
  ASSERT_EQ(end.exitCode, std::optional<int>(0)) << end.problem;
  const Told told = readTold(end.text);

  EXPECT_EQ(told.endCode, std::optional<int>(0));
  const fs::path setuid = target / "Tree" / "setuid.bin";
  const QString setuidText = QString::fromStdString(setuid.string());
  EXPECT_EQ(told.errors, QStringList{QStringLiteral("Invalid argument|") + setuidText});
  struct stat status {};
  const bool there = ::lstat(setuid.c_str(), &status) == 0;
  EXPECT_FALSE(there && (status.st_mode & (S_ISUID | S_ISGID)))
      << std::oct << status.st_mode << " owned by " << std::dec << status.st_uid;
  EXPECT_EQ(readFile(QString::fromStdString((target / "Tree" / "plain.txt").string())), "plain\n");
  EXPECT_EQ(lookAt(target / "Tree" / "plain.txt"), (Look{0640, 0, 0, 1100000000}));
}

// A disc that records no permissions or owners (no Rock Ridge, as other systems make discs):
// its files come back readable and writable by the one who restores them and readable by all,
// its folders as the restoring user makes new folders.
TEST_F(RoundTripTest, ADiscThatRecordsNoPermissionsGivesTheUsualOnes) {
  const QString time = QStringLiteral("20240312100000");
  const QList<QStringList> log{
      OneDiscSummary(1, 2, 0, 0, 3),
      {"1", "Tree/", "", "0", "1", time, "", "", "", "1"},
      {"2", "Tree/sub/", "", "0", "1", time, "", "", "", "1"},
      {"2", "Tree/sub/a.txt", "", "2", "2", time, "", "", "", "1"},
  };
  const fs::path keep(keepDir_.path().toStdString());
  MakeForeignDisc(keep / "disc", log, {{"Tree/sub/a.txt", "a\n"}}, QStringLiteral("Backup 1/1"),
                  false, keep / "foreign.img");
  RestoreTestHost host;
  const RestoreOutcome outcome = RestoreDiscs({written("r1", keep / "foreign.img")},
                                              targetDir_.path(), host);

  EXPECT_EQ(outcome.endCode, 0) << host.events.join(u'\n').toStdString();
  EXPECT_TRUE(host.errorRows.empty())
      << host.errorSummaries(targetDir_.path()).join(u'\n').toStdString();
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const std::int64_t backedUp = *SecondsOfTimeStamp(time);
  const fs::path tree = fs::path(targetDir_.path().toStdString()) / "Tree";
  EXPECT_EQ(lookAt(tree / "sub" / "a.txt"), (Look{0644, ::geteuid(), ::getegid(), backedUp}));
  for (const fs::path& folder : {tree, tree / "sub"}) {
    EXPECT_EQ(lookAt(folder), (Look{0777 & ~mask, ::geteuid(), ::getegid(), backedUp})) << folder;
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
