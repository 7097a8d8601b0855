/*
 * Checks the icon, display name and type name found for a path, first one path at a time and then
 * through one lookup object reused for a whole list. The single call serves as the reference: what
 * the shared object returns must equal it in both texts and in the icon's pixels. Each test works
 * in its own temporary folder, which the fixture fills with an empty file and a subfolder.
 */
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

  // The same variables are passed again, so the empty texts show that a missing file clears what
  // the previous call left in them.
  GetFileIconInfo(root() + "/missing.txt", &picture, display, type);
  EXPECT_EQ(display, "");
  EXPECT_EQ(type, "");
}

TEST_F(FileIconTest, OneLookupForAListGivesEachPathWhatItGetsAlone) {
  QFile script(root() + "/run.sh");
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  ASSERT_EQ(script.write("#!/bin/sh\necho\n"), 15);
  // Closing flushes the buffered 15 bytes (10 for the first line, 5 for the second), so the
  // lookups below meet a script and not an empty file.
  script.close();
  FileIconLookup lookup;
  for (const QString& path : {root() + "/file.txt", root() + "/folder", root() + "/run.sh",
                              root() + "/missing.txt", QStringLiteral("/"),
                              root() + "/file.txt"}) {
    QLabel picture;
    QString display, type;
    GetFileIconInfo(path, &picture, display, type);
    const FileIconInfo shared = lookup.lookUp(path);
    EXPECT_EQ(shared.displayName, display) << path.toStdString();
    EXPECT_EQ(shared.typeName, type) << path.toStdString();
    EXPECT_EQ(shared.icon.toImage(), picture.pixmap().toImage()) << path.toStdString();
  }
  // Equality alone would also hold if every path got the same answer, so these two checks demand
  // that results differ.
  EXPECT_NE(lookup.lookUp(root() + "/folder").icon.toImage(),
            lookup.lookUp(root() + "/file.txt").icon.toImage());
  EXPECT_NE(lookup.lookUp(root() + "/run.sh").typeName,
            lookup.lookUp(root() + "/file.txt").typeName);
}

}  // namespace
}  // namespace framework
