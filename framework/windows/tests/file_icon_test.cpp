#include "framework/windows/file_icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

namespace framework {
namespace {

class FileIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(root()).mkdir("folder");
    QFile file(root() + "/file.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // an empty file exists too
  }
  QString root() const { return folder_.path(); }
  QTemporaryDir folder_;
};

TEST_F(FileIconTest, IconAndTypeOfAFile) {
  QLabel picture;
  QString display, type;
  GetFileIconInfo(root() + "/file.txt", &picture, display, type);
  EXPECT_EQ(display, "file.txt");
  EXPECT_FALSE(type.isEmpty());
  EXPECT_FALSE(picture.pixmap().isNull());

  GetFileIconInfo(root() + "/missing.txt", &picture, display, type);
  EXPECT_EQ(display, "");
  EXPECT_EQ(type, "");
}

}  // namespace
}  // namespace framework
