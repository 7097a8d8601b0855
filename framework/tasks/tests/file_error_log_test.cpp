// The error log of a burn: written by path as the disc library writes it, read back, and never
// a file in a folder that a killed task could leave behind.
#include "framework/tasks/file_error_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>

namespace framework::tasks {
namespace {

TEST(FileErrorLogTest, IsReadBackAndLeavesNoFileAnywhere) {
  QTemporaryDir tmp;
  const QByteArray previous = qgetenv("TMPDIR");
  qputenv("TMPDIR", tmp.path().toUtf8());
  {
    FileErrorLog log;
    ASSERT_FALSE(log.path().isEmpty());
    {
      std::ofstream writer(log.path().toStdString(), std::ios::binary | std::ios::trunc);
      writer << "3\t/data/gone.txt\n5\t/data/locked file.bin\n";
    }
    EXPECT_EQ(log.failedSources(),
              QStringList({QStringLiteral("/data/gone.txt"), QStringLiteral("/data/locked file.bin")}));
    const QDir own(tmp.path() + "/mirabant-temp-" + QString::number(::geteuid()));
    EXPECT_TRUE(own.entryList(QDir::Files | QDir::Hidden).isEmpty()) << "named while in use";
  }
  if (previous.isNull()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", previous);
}

TEST(FileErrorLogTest, EachLogIsItsOwn) {
  FileErrorLog first;
  FileErrorLog second;
  std::ofstream(first.path().toStdString()) << "1\t/a\n";
  EXPECT_TRUE(second.failedSources().isEmpty());
  EXPECT_EQ(first.failedSources(), QStringList{QStringLiteral("/a")});
}

}  // namespace
}  // namespace framework::tasks
