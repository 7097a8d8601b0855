// Temporary files of our own: a write killed at any step leaves nothing or what the clean-up
// removes, and the clean-up removes nothing a user made.
#include "platform/own_temporary.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/atomic_file.h"

namespace {
namespace fs = std::filesystem;
using platform::OwnTemporaryFile;

// Gives each test an empty folder of its own, known both by path (dir_, for listing and clean-up)
// and by an open descriptor (folder_, through which the temporary files are created). Children
// forked by killedAfter inherit that descriptor, so what they leave behind shows up in the
// parent's listing.
class OwnTemporaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/own_temporary_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    folder_ = platform::UniqueFd(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder_.valid());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::set<std::string> names() const {
    std::set<std::string> all;
    for (const auto& entry : fs::directory_iterator(dir_)) all.insert(entry.path().filename());
    return all;
  }
  /// Kills the process at once, with whatever it holds.
  static void die() { ::kill(::getpid(), SIGKILL); }
  /// Runs `step`, which ends in die(), in a child: a write killed at that step.
  static void killedAfter(const std::function<void()>& step) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A step that returns falls through to the kill below, so the child does not go on to run
      // the parent's test code a second time.
      step();
      ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  static void writePart(const OwnTemporaryFile& file) {
    ASSERT_EQ(::write(file.fd(), "partial", 7), 7);
  }
  static ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    // lstat, so that a symbolic link yields its own inode and not that of the file it points to.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_ino;
  }
  /// The name a user might give a file after an inode number.
  static std::string namedAfter(ino_t inode, const char* format = ".mirabant-%016llx") {
    char name[64];
    // Inode 255 becomes .mirabant-00000000000000ff in the default form: 26 characters and the
    // terminator, well inside the buffer.
    std::snprintf(name, sizeof name, format, static_cast<unsigned long long>(inode));
    return name;
  }

  fs::path dir_;
  platform::UniqueFd folder_;
};

TEST_F(OwnTemporaryTest, AWriteKilledAtAnyStepLeavesNothingTheSweepKeeps) {
  struct Case {
    const char* step;
    std::function<void(int folder)> run;
    bool leavesAName;
  };
  const Case cases[] = {
      {"being written, unnamed",
       [](int folder) {
         auto file = OwnTemporaryFile::create(folder);
         ASSERT_TRUE(file);
         writePart(*file);
         die();
       },
       false},
      {"named for the rename over its target",
       [](int folder) {
         auto file = OwnTemporaryFile::create(folder);
         ASSERT_TRUE(file);
         writePart(*file);
         ASSERT_TRUE(file->takeOwnName());
         die();
       },
       true},
      {"on a file system without unnamed files",
       [](int folder) {
         // This file has a directory entry from its creation, so it leaves a name without
         // takeOwnName().
         auto file = OwnTemporaryFile::createNamed(folder);
         ASSERT_TRUE(file);
         writePart(*file);
         die();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    killedAfter([&] { c.run(folder_.get()); });
    // Counted before the sweep: an empty folder afterwards could not tell a removed leftover from
    // one that was never there.
    EXPECT_EQ(names().size(), c.leavesAName ? 1u : 0u);
    platform::RemoveOwnTemporaries(dir_);
    EXPECT_TRUE(names().empty());
  }
}

TEST_F(OwnTemporaryTest, TheSweepLeavesEveryFileAUserNamedLikeOurs) {
  const auto make = [this](const std::string& name) {
    std::ofstream(dir_ / name) << "the user's";
  };
  // Each named by its maker: after its own inode in another form, after a sibling's inode, or
  // in the forms of other programs and of earlier versions.
  for (const char* name : {".mirabant-Budget", ".mirabant-new-a1b2c3", ".mbrs-a1B2c3",
                           ".mbrs-Budget", ".report.txt.restoring-4711-0", "Office.bpf.backup",
                           "Options.mbf.a1B2c3", "sibling"})
    make(name);
  // The sibling still exists and holds its inode, so the new file must have another one, and the
  // number in its name is not its own.
  const std::string afterSibling = namedAfter(inodeOf(dir_ / "sibling"));
  make(afterSibling);
  make("upper");
  // The inode is known only once the file exists, and a rename keeps it. So the file is made under
  // a plain name, then renamed to a spelling of its own number.
  const std::string upper = namedAfter(inodeOf(dir_ / "upper"), ".mirabant-%016llX");
  fs::rename(dir_ / "upper", dir_ / upper);
  make("short");
  const std::string unpadded = namedAfter(inodeOf(dir_ / "short"), ".mirabant-%llx");
  fs::rename(dir_ / "short", dir_ / unpadded);
  fs::create_directory(dir_ / "folder");
  // The folder, and the link below, carry their own inode in the exact form of ours, so it is
  // their file type that sets them apart.
  const std::string folder = namedAfter(inodeOf(dir_ / "folder"));
  fs::rename(dir_ / "folder", dir_ / folder);
  fs::create_symlink("sibling", dir_ / "link");
  const std::string link = namedAfter(inodeOf(dir_ / "link"));
  fs::rename(dir_ / "link", dir_ / link);
  std::set<std::string> kept = names();
  if (::geteuid() == 0) {  // only root can give a file away
    killedAfter([&] {
      auto others = OwnTemporaryFile::create(folder_.get());
      ASSERT_TRUE(others && others->takeOwnName());
      ASSERT_EQ(::fchown(others->fd(), 4242, 4242), 0);
      die();
    });
    EXPECT_EQ(names().size(), kept.size() + 1);
    kept = names();  // another user's leftover stays
  }
  killedAfter([&] {
    auto mine = OwnTemporaryFile::create(folder_.get());
    ASSERT_TRUE(mine && mine->takeOwnName());
    die();
  });
  // One more name shows that the child really left its file; the sweep must then take that file
  // and nothing else for the names to equal kept again.
  EXPECT_EQ(names().size(), kept.size() + 1);
  platform::RemoveOwnTemporaries(dir_);
  EXPECT_EQ(names(), kept);
}

TEST_F(OwnTemporaryTest, APlacedFileTakesItsTargetsPlaceAndAFailedOneGoes) {
  std::ofstream(dir_ / "existing") << "old";
  // A file cannot be renamed over a directory, so placing one at busy has to fail.
  fs::create_directories(dir_ / "busy" / "inner");
  // In the second round existing already holds what the first one placed; new is removed at the
  // end of each round so that it is missing again.
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "unnamed");
    for (const char* target : {"new", "existing"}) {
      auto file = named ? OwnTemporaryFile::createNamed(folder_.get())
                        : OwnTemporaryFile::create(folder_.get());
      ASSERT_TRUE(file);
      ASSERT_EQ(::write(file->fd(), "data", 4), 4);
      ASSERT_TRUE(file->placeAt(target)) << target << ": " << errno;
      EXPECT_EQ(platform::readWholeFile(dir_ / target), "data");
      EXPECT_EQ(fs::status(dir_ / target).permissions(), fs::perms(0600)) << "as made";
    }
    auto file = OwnTemporaryFile::create(folder_.get());
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->placeAt("busy"));
    // Checked while file is still in scope: a failed placeAt must leave no name behind by the time
    // it returns, without waiting for the destructor.
    EXPECT_EQ(names(), (std::set<std::string>{"busy", "existing", "new"}));
    EXPECT_TRUE(fs::is_directory(dir_ / "busy" / "inner"));
    fs::remove(dir_ / "new");
  }
}

}  // namespace
