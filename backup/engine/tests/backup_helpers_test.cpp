/*
 * Checks the helpers that turn log timestamps and durations into display text, and those that tell
 * system files from a user's. The ownership rule is tested twice: through IsSystemFile on real
 * files, where the result depends on the account running the test, and through IsSystemEntry with
 * made-up owners.
 */
#include "backup/engine/backup_helpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "test_support.h"

namespace backup {
namespace {

TEST(BackupHelpers, FormatTimestampCutsByPosition) {
  EXPECT_EQ(FormatTimestamp("20240312074501"), "2024/03/12 07:45:01");
  // Missing digits leave their part empty while the separators stay; nothing is validated.
  EXPECT_EQ(FormatTimestamp("2024031207"), "2024/03/12 07::");
  EXPECT_EQ(FormatTimestamp(""), "// ::");
}

TEST(BackupHelpers, FormatDuration) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{0, "01\""}, {1, "01\""}, {59, "59\""}, {60, "1'00\""}, {125, "2'05\""},
               {3600, "60'00\""}, {-5, "01\""}};
  // Zero and negative durations show as one second, and minutes are not carried into hours: 3600
  // gives 60'00".
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(BackupHelpers, SystemFilesBelongToTheSystem) {
  QTemporaryDir folder;
  const QString own = folder.filePath("own.txt");
  const QString hidden = folder.filePath(".hidden");
  for (const QString& path : {own, hidden}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A test run by root makes the files a user's, as a restore target usually is.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 1000, 1000), 0);
    }
  }
  if (::geteuid() != 0 && ::geteuid() < 1000) GTEST_SKIP() << "run by a system account";
  EXPECT_FALSE(IsSystemFile(own));
  EXPECT_FALSE(IsSystemFile(hidden));

  const QString pipe = folder.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_TRUE(IsSystemFile(pipe));
  EXPECT_TRUE(IsSystemFile(folder.filePath("missing")));
  // Root owns this file, so for root it is the runner's own and not a system file.
  EXPECT_EQ(IsSystemFile("/etc/passwd"), ::geteuid() != 0) << "root's: a system file to others";
  EXPECT_TRUE(IsSystemFile(QString()));
}

TEST(BackupHelpers, ASystemEntryIsOwnedByAnotherSystemAccountOrIsNoFileOrFolder) {
  const std::uint32_t self = ::geteuid();
  const std::uint32_t otherSystem = self == 2 ? 3 : 2;  // bin or sys, never the runner
  struct Case {
    std::uint32_t owner;
    bool fileOrFolder;
    bool system;
  };
  // The kind outweighs the owner: even the runner's own entry is a system one when it is neither
  // file nor folder. Owner 65534 counts as a user, like 1000.
  const Case cases[] = {
      {self, true, false},        {otherSystem, true, true}, {1000, true, false},
      {65534, true, false},       {self, false, true},       {1000, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSystemEntry(c.owner, c.fileOrFolder), c.system) << c.owner << " " << c.fileOrFolder;
}

}  // namespace
}  // namespace backup
