// The checks that keep a restore inside its target folder and its files whole.
#include "backup/restore/target_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "framework/testing/names_seen.h"
#include "backup/engine/backup_log.h"

namespace backup {
namespace {

namespace fs = std::filesystem;

// A rule holds for whole segments: "..x/a..b" passes although it contains two dots twice, while a
// segment that is exactly "." or ".." refuses the path. Empty segments inside or at the end are
// dropped, but a leading slash refuses the path, so "/etc/passwd" does not turn into "etc/passwd".
TEST(SafeRelativePath, RefusesEveryNameThatLeavesTheFolder) {
  struct Case {
    const char* name;
    // No value means the name is refused, which the comparison below keeps apart from an accepted
    // path.
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"Docs/a.txt", QStringLiteral("Docs/a.txt")},
      {"Docs/Sub/", QStringLiteral("Docs/Sub")},
      {"Docs//a.txt", QStringLiteral("Docs/a.txt")},
      {"..x/a..b", QStringLiteral("..x/a..b")},
      {"", std::nullopt},
      {"/", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"../a.txt", std::nullopt},
      {"Docs/../../a.txt", std::nullopt},
      {"Docs/./a.txt", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"//server/share/a", std::nullopt},
      {"C:/a.txt", std::nullopt},
      {"c:a.txt", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SafeRelativePath(QString::fromUtf8(c.name)), c.expected) << c.name;
  // Joined from parts because fromUtf8 on a plain C string stops at the first NUL: in the table
  // this name would be tested as "a" alone.
  EXPECT_EQ(SafeRelativePath(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")), std::nullopt);
}

// Each test gets a fixture of its own, so the entry counts start from an empty folder, which is
// deleted with its contents when the test ends.
class TargetFilesTest : public ::testing::Test {
 protected:
  fs::path root() const { return fs::path(folder_.path().toStdString()); }
  // A file that cannot be opened reads as "<missing>", so a comparison tells it from an empty
  // file.
  static std::string read(const fs::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
  }
  static void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    // Ends only this helper when it fails; the calling test runs on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  /// Writes `bytes` to `relative` through a pending file with `look`; false with `why`.
  bool restoreFile(TargetFolder& target, const QString& relative, const std::string& bytes,
                   const PendingFile::Look& look, int& why) {
    // Whichever step fails leaves its error number in `why`. The pending file lives only in this
    // call, so after a failed placing it is already destroyed when the caller counts entries.
    const auto place = target.place(relative, why);
    if (!place) return false;
    auto file = PendingFile::create(*place, why);
    if (!file) return false;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns bool.
    EXPECT_EQ(::write(file->fd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return file->place(look, why);
  }
  // Counts direct entries only, names that begin with a dot included, so a hidden temporary file
  // would raise the number.
  int entriesIn(const fs::path& folder) const {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  QTemporaryDir folder_;
};

TEST_F(TargetFilesTest, AFileReplacesItsTargetOnlyWhenPlacedWhateverTheLengthOfItsName) {
  TargetFolder target(folder_.path());
  ASSERT_TRUE(target.isOpen());
  // 255 bytes is the usual limit for one file name on Linux: a temporary name made by lengthening
  // the target's own would fail here.
  for (const std::string& name : {std::string("data.bin"), std::string(255, 'n')}) {
    SCOPED_TRACE(name.size());
    // The test never creates "New": the first round needs it made on the way, the second finds it
    // there.
    const QString relative = QStringLiteral("New/") + QString::fromStdString(name);
    int why = 0;
    const auto place = target.place(relative, why);
    ASSERT_TRUE(place) << why;
    auto file = PendingFile::create(*place, why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(::write(file->fd(), "new", 3), 3);
    EXPECT_FALSE(fs::exists(root() / "New" / name)) << "not before it is placed";
    ASSERT_TRUE(file->place({0640, std::nullopt, QStringLiteral("20240312100001")}, why)) << why;
    EXPECT_EQ(read(root() / "New" / name), "new");
    EXPECT_EQ(fs::status(root() / "New" / name).permissions(), fs::perms(0640));
    const auto status = StatusAt(*place);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->st_mtime, *SecondsOfTimeStamp(QStringLiteral("20240312100001")));
  }
  // One entry for each of the two names; a third would be a temporary left behind by either round.
  EXPECT_EQ(entriesIn(root() / "New"), 2) << "no temporary file stays";
}

TEST_F(TargetFilesTest, AFileNotPlacedLeavesNothingAndAFolderInItsPlaceStays) {
  TargetFolder target(folder_.path());
  int why = 0;
  {
    const auto place = target.place(QStringLiteral("a.txt"), why);
    ASSERT_TRUE(place);
    // Goes out of scope without place(), as when a restore gives up halfway; its destructor has to
    // remove what create() made.
    auto file = PendingFile::create(*place, why);
    ASSERT_TRUE(file);
  }
  EXPECT_EQ(entriesIn(root()), 0);

  // The folder in the file's place is not empty, so replacing it would lose a user's data.
  fs::create_directories(root() / "Busy" / "data.bin" / "inner");
  EXPECT_FALSE(restoreFile(target, QStringLiteral("Busy/data.bin"), "x", {}, why));
  EXPECT_NE(why, 0);
  EXPECT_TRUE(fs::is_directory(root() / "Busy" / "data.bin" / "inner"));
  // Just "data.bin" itself: the pending file of the failed placing is gone too.
  EXPECT_EQ(entriesIn(root() / "Busy"), 1);
}

TEST_F(TargetFilesTest, NothingIsWrittenThroughALinkInTheTarget) {
  // A second temporary folder stands for data outside the target, which the links made below point
  // to.
  QTemporaryDir outside;
  const fs::path away(outside.path().toStdString());
  write(away / "victim.txt", "precious");
  fs::create_directories(away / "folder");
  fs::create_directories(root() / "Docs");
  fs::create_directory_symlink(away / "folder", root() / "Linked");
  fs::create_symlink(away / "victim.txt", root() / "Docs" / "a.txt");
  TargetFolder target(folder_.path());

  struct Case {
    const char* relative;
    int why;
  };
  const Case cases[] = {
      {"Linked/new.txt", ELOOP},      // a link to a folder on the way
      {"Linked/Sub/new.txt", ELOOP},
      {"Docs/a.txt", ELOOP},          // a link in the file's place
      {"Docs/a.txt/inner.txt", ELOOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    // Fresh for each case, so an ELOOP left by the case before cannot satisfy the check.
    int why = 0;
    EXPECT_FALSE(restoreFile(target, QString::fromUtf8(c.relative), "evil", {}, why));
    EXPECT_EQ(why, c.why);
  }
  int why = 0;
  EXPECT_FALSE(target.makeFolder(QStringLiteral("Linked/Sub"), why));
  EXPECT_EQ(why, ELOOP);
  EXPECT_EQ(read(away / "victim.txt"), "precious");
  EXPECT_EQ(entriesIn(away / "folder"), 0);
  // Looks at the link itself, so it also fails if the link was replaced by a regular file, which
  // the unchanged victim would not show.
  EXPECT_TRUE(fs::is_symlink(root() / "Docs" / "a.txt"));
  EXPECT_EQ(entriesIn(root() / "Docs"), 1) << "no temporary file stays";

  // A file in the way of a folder.
  write(root() / "plain", "x");
  // With a regular file on the way the reason is ENOTDIR, so callers can tell it from a link,
  // which gives ELOOP.
  EXPECT_FALSE(target.makeFolder(QStringLiteral("plain/Sub"), why));
  EXPECT_EQ(why, ENOTDIR);
}

TEST_F(TargetFilesTest, LeftoversOfAKilledRestoreGoWhenTheirFolderIsWrittenAgainAndNothingElse) {
  TargetFolder target(folder_.path());
  // What restores killed while they replaced a file left: the file under every other name it
  // took on its way, once of this user's and, where root can make it, once of another user's.
  const auto leftoversOfReplacing = [&](const std::string& name) {
    write(root() / "Docs" / name, "old");
    // The callback replaces the "old" file just written with "new" by the ordinary restore path;
    // the names returned are relative to Docs.
    return framework::testing::LeaveNamesOfAKilledSave(root() / "Docs" / name, [&] {
      int why = 0;
      EXPECT_TRUE(restoreFile(target, QStringLiteral("Docs/") + QString::fromStdString(name),
                              "new", {}, why)) << why;
    });
  };
  const std::vector<std::string> mine = leftoversOfReplacing("report.txt");
  EXPECT_FALSE(mine.empty()) << "a file replaced takes a name of its own on its way";
  std::vector<std::string> kept;
  // Giving a file to another user needs root, so without it `kept` starts empty and only the
  // look-alike names are checked.
  if (::geteuid() == 0) {
    kept = leftoversOfReplacing("theirs.txt");
    // Only this one name is passed to chown; the leftover names change owner with it only as links
    // to the same file.
    ASSERT_EQ(::chown((root() / "Docs" / "theirs.txt").c_str(), ::geteuid() + 1, 0), 0);
  }
  // A user's files named like temporaries, ours and those of earlier versions.
  write(root() / "Docs" / "sibling", "a user's");
  struct stat sibling {};
  ASSERT_EQ(::stat((root() / "Docs" / "sibling").c_str(), &sibling), 0);
  // The name carries the inode number of "sibling" as 16 hex digits padded with zeros, so inode
  // 255 ends in 00000000000000ff. The file created under it below is a different one with its own
  // inode, so a matching pattern alone must not get it deleted.
  const std::string afterSibling =
      QStringLiteral(".mirabant-%1").arg(static_cast<qulonglong>(sibling.st_ino), 16, 16, QChar(u'0')).toStdString();
  for (const std::string& name : {std::string(".mbrs-a1B2c3"), std::string(".mbrs-Budget"),
                                  std::string(".report.txt.restoring-4711-0"),
                                  std::string(".mirabant-Budget"), afterSibling}) {
    write(root() / "Docs" / name, "a user's");
    kept.push_back(name);
  }
  int why = 0;
  // Serves only to name the folder Docs for the sweep; new.txt is never written.
  const auto place = target.place(QStringLiteral("Docs/new.txt"), why);
  ASSERT_TRUE(place);
  // A new object plays the next run: the sweep is remembered per folder within one TargetFolder,
  // and `target` has already worked in Docs.
  TargetFolder again(folder_.path());
  again.sweepLeftovers(*place);
  for (const std::string& name : mine) EXPECT_FALSE(fs::exists(root() / "Docs" / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(root() / "Docs" / name)) << name;
  // The sweep removes the extra names of the restored file but must leave its real name and its
  // new contents.
  EXPECT_EQ(read(root() / "Docs" / "report.txt"), "new");

  // Once per folder: what appears later (a file of this very run) stays.
  for (const std::string& name : leftoversOfReplacing("later.txt")) {
    // The leftovers were made once, before the loop's first round and after the sweep above, so
    // `again` has already dealt with Docs and each repeated call must leave them.
    again.sweepLeftovers(*place);
    EXPECT_TRUE(fs::exists(root() / "Docs" / name)) << name;
  }
}

}  // namespace
}  // namespace backup
