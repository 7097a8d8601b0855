/*
 * Checks which folders ownPrivateFolder agrees to hand out and where privateTempFolder puts its
 * own. Each test works below a fresh temporary root and removes it at the end. In the table-driven
 * test a case's prepare step builds what stands at the path, the call under test runs once, and
 * the case's given flag picks which expectations apply. Another user's folder has a test of its
 * own, since giving a folder away needs root.
 */
#include "platform/private_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path makeTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "private-folder-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

struct FolderCase {
  const char* name;
  void (*prepare)(const fs::path& root, const fs::path& folder);
  bool given;
};

const FolderCase kFolderCases[] = {
    {"Missing", [](const fs::path&, const fs::path&) {}, true},
    {"OursButOpen",
     [](const fs::path&, const fs::path& folder) {
       fs::create_directory(folder);
       // Opened to everyone on purpose: the call must still hand the folder out, but narrowed to
       // its owner.
       fs::permissions(folder, fs::perms::all);
     },
     true},
    {"SymlinkToOurs",
     [](const fs::path& root, const fs::path& folder) {
       fs::create_directory(root / "elsewhere");
       fs::create_directory_symlink(root / "elsewhere", folder);
     },
     false},
    {"DanglingSymlink",
     [](const fs::path& root, const fs::path& folder) {
       fs::create_directory_symlink(root / "nowhere", folder);
     },
     false},
    {"File", [](const fs::path&, const fs::path& folder) { std::ofstream(folder) << "x"; }, false},
};

class OwnPrivateFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(OwnPrivateFolder, IsGivenOnlyWhenRealAndLeftPrivate) {
  const fs::path root = makeTempFolder();
  const fs::path folder = root / "private";
  GetParam().prepare(root, folder);
  const auto given = platform::ownPrivateFolder(folder);
  if (GetParam().given) {
    EXPECT_EQ(given, folder);
    EXPECT_EQ(fs::symlink_status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  } else {
    EXPECT_EQ(given, std::nullopt);
    // For the dangling link this shows that the call did not create the link's target by following
    // it.
    EXPECT_FALSE(fs::exists(root / "nowhere"));
  }
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnPrivateFolder, testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OwnPrivateFolder, RefusesAnotherUsersFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  const fs::path root = makeTempFolder();
  const fs::path folder = root / "private";
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  EXPECT_EQ(platform::ownPrivateFolder(folder), std::nullopt);
  fs::remove_all(root);
}

TEST(PrivateTempFolder, LivesInTmpdirUnderTheUsersNumber) {
  const fs::path root = makeTempFolder();
  // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
  const std::string previous = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  ::setenv("TMPDIR", root.c_str(), 1);
  // For user number 1000 this is mirabant-temp-1000 below root.
  EXPECT_EQ(platform::privateTempFolder(),
            root / ("mirabant-temp-" + std::to_string(::geteuid())));
  if (previous.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", previous.c_str(), 1);
  fs::remove_all(root);
}

}  // namespace
