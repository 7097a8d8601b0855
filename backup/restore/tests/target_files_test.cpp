// The checks that keep a restore inside its target folder and its files whole.
#include "backup/restore/target_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace backup {
namespace {

TEST(SafeRelativePath, RefusesEveryNameThatLeavesTheFolder) {
  struct Case {
    const char* name;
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
  EXPECT_EQ(SafeRelativePath(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")), std::nullopt);
}

TEST(TargetFiles, ATemporaryFileReplacesItsTargetOnlyWhenPlaced) {
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("New/data.bin"));
  int why = 0;
  const auto first = CreateTemporaryBeside(target, why);
  const auto second = CreateTemporaryBeside(target, why);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(QFileInfo(*first).path(), QFileInfo(target).path());
  EXPECT_FALSE(QFileInfo::exists(target));

  QFile temporary(*first);
  ASSERT_TRUE(temporary.open(QIODevice::WriteOnly));
  temporary.write("new");
  temporary.close();
  ASSERT_TRUE(PlaceOver(*first, target, false, why));
  EXPECT_FALSE(QFileInfo::exists(*first));
  QFile placed(target);
  ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
  EXPECT_EQ(placed.readAll(), QByteArray("new"));

  // A folder in the target's place is not replaced: the temporary file goes, the folder stays.
  QDir(folder.path()).mkpath(QStringLiteral("Busy/data.bin/inner"));
  const QString busy = folder.filePath(QStringLiteral("Busy/data.bin"));
  const auto third = CreateTemporaryBeside(busy, why);
  ASSERT_TRUE(third);
  EXPECT_FALSE(PlaceOver(*third, busy, true, why));
  EXPECT_NE(why, 0);
  EXPECT_FALSE(QFileInfo::exists(*third));
  EXPECT_TRUE(QFileInfo(busy + QStringLiteral("/inner")).isDir());
}

TEST(TargetFiles, ModifiedStampsRoundTrip) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("f"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  SetModifiedStamp(path, QStringLiteral("20240312100001"));
  EXPECT_EQ(ModifiedStamp(path), QStringLiteral("20240312100001"));
  SetModifiedStamp(path, QStringLiteral("not a time"));
  EXPECT_EQ(ModifiedStamp(path), QStringLiteral("20240312100001"));
}

}  // namespace
}  // namespace backup
