/*
 * Checks that a backup project survives being written to a list file and read back, and what a
 * reader gets when the file is missing, damaged or oddly shaped. The first row holds the settings
 * as one field of 32 digits, followed by the column titles; the project's items follow, one to a
 * row. Readers are handed fallback settings, which show up in the result wherever the file
 * supplied nothing. The settings field is also tested directly, without a file, because its
 * reading can stop partway and keep the fallback for the rest.
 */
#include "backup/engine/project_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "test_support.h"

namespace backup {
namespace {

// These fill columns 1 to 7 of the first row; column 0 is taken by the settings field.
const QStringList kTitles = {"Name on Disc", "Name on Disc", "Size", "Type",
                             "Modified",     "Subfolder",    "Source Folder/File"};

// The fallback handed to the readers. Its 1, 20 and 30 are easy to spot in the expected results
// below, where they mark the values that the reading did not reach.
ProjectSettings newProjectSettings() {
  ProjectSettings settings;
  settings.stopTaskIndex = 1;
  settings.fileSizeMb = 20;
  settings.discSizeMb = 30;
  return settings;
}

// Has one item for each state of the subfolder box, a tab inside a name although tabs also
// separate the columns of the file, and masks with blanks both around and inside them.
BackupProject sampleProject() {
  BackupProject project;
  project.settings = {DiscType::Cd, 3, 26, 1, 0, 9, 500, 1};
  project.includeMask = "  *.doc; *.x ls  ";
  project.excludeMask = " *.exe ";
  project.items = {
      {"Data", "", "folder", "2024/03/12 07:45", SubfolderBox::Checked, "/home/u/Data"},
      {"Music", "", "folder", "2024/03/12 07:46", SubfolderBox::Unchecked, "/home/u/Music"},
      {"a\tb.txt", "1 KB", "text", "2024/03/12 07:47", SubfolderBox::None, "/home/u/a\tb.txt"},
  };
  return project;
}

class ProjectFileTest : public ::testing::Test {
 protected:
  QTemporaryDir folder_;
  // Built from folder_, so folder_ must stay declared first: members are initialized in the order
  // of their declaration.
  QString path_ = ProjectFilePath(folder_.path(), "My Backup");
};

TEST_F(ProjectFileTest, RoundTripKeepsOptionsMasksItemsAndBoxes) {
  EXPECT_TRUE(path_.endsWith("/My Backup.bpf"));
  ASSERT_TRUE(WriteProjectFile(path_, sampleProject(), kTitles));
  const LoadedProject loaded = ReadProjectFile(path_, newProjectSettings());
  ASSERT_EQ(loaded.reading, ProjectReading::Read);
  BackupProject expected = sampleProject();
  expected.includeMask = "*.doc; *.x ls";  // trimmed around, kept inside
  expected.excludeMask = "*.exe";
  EXPECT_EQ(loaded.project, expected);

  const framework::ListRows rows = framework::ReadListFile(path_);
  ASSERT_EQ(rows.size(), 4);
  // Eight numbers of four digits in the order of the settings: 0000 0003 0026 0001 0000 0009 0500
  // 0001.
  EXPECT_EQ(rows[0][0], "00000003002600010000000905000001");
  EXPECT_EQ(rows[0].mid(1, 7), kTitles);
  for (const QStringList& row : rows) EXPECT_EQ(row.size(), kProjectFileColumns);
}

TEST_F(ProjectFileTest, EmptyProjectIsTheTitleRowAlone) {
  BackupProject project;
  project.settings = newProjectSettings();
  project.includeMask = "*";
  ASSERT_TRUE(WriteProjectFile(path_, project, kTitles));
  EXPECT_EQ(framework::ReadListFile(path_).size(), 1);
  const LoadedProject loaded = ReadProjectFile(path_, ProjectSettings());
  EXPECT_EQ(loaded.reading, ProjectReading::Read);
  EXPECT_EQ(loaded.project, project);
}

// The field is read as groups of four digits from left to right. A refused value ends the reading,
// and that setting and the later ones keep what they had. The two thresholds at the end differ: a
// value outside the range becomes 10 instead of keeping the old one.
TEST_F(ProjectFileTest, SettingsFieldReadingStopsAtTheFirstRefusedValue) {
  const ProjectSettings base = newProjectSettings();
  struct Case {
    const char* field;
    ProjectSettings expected;
  } cases[] = {
      {"00000003002600010000000905000001", {DiscType::Cd, 3, 26, 1, 0, 9, 500, 1}},
      // A disc type of 2: nothing is taken.
      {"00020003002600010000000905000001", base},
      // A DVD speed index of 11: only the disc type is taken.
      {"00010011002600010000000905000001", {DiscType::Dvd, 0, 0, 0, 0, 1, 20, 30}},
      // A fifth digit in the CD speed shifts every later field: the CD speed reads "0002",
      // finalize "6000", which ends the reading.
      {"000000030002600010000000905000001", {DiscType::Cd, 3, 2, 0, 0, 1, 20, 30}},
      // A minus sign: -1 is outside every list.
      {"0000-001002600010000000905000001", {DiscType::Cd, 0, 0, 0, 0, 1, 20, 30}},
      // A box value of 3 ends the reading at finalize; 2 (grayed) is taken.
      {"00000003002600030000000905000001", {DiscType::Cd, 3, 26, 0, 0, 1, 20, 30}},
      {"00000003002600020002000905000001", {DiscType::Cd, 3, 26, 2, 2, 9, 500, 1}},
      // Thresholds outside their ranges read as 10; the range ends stay.
      {"00000000000000000000000000000000", {DiscType::Cd, 0, 0, 0, 0, 0, 10, 10}},
      {"00000000000000000000000006000000", {DiscType::Cd, 0, 0, 0, 0, 0, 10, 10}},
      {"00000000000000000000000000050500", {DiscType::Cd, 0, 0, 0, 0, 0, 5, 500}},
      {"00000000000000000000000005000001", {DiscType::Cd, 0, 0, 0, 0, 0, 500, 1}},
      // Empty or not numeric: every field reads as 0.
      {"", {DiscType::Cd, 0, 0, 0, 0, 0, 10, 10}},
      {"not a settings field at all!!!!!", {DiscType::Cd, 0, 0, 0, 0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    // ApplySettingsField changes its argument in place and may leave part of it alone, so each
    // case needs a fresh copy of the base.
    ProjectSettings settings = base;
    ApplySettingsField(QString::fromLatin1(c.field), settings);
    EXPECT_EQ(settings, c.expected) << c.field;
  }
}

TEST_F(ProjectFileTest, SettingsFieldIsAlwaysThirtyTwoDigits) {
  // Encodes as 0001 0010 0000 0000 0001 0000 0005 0500.
  const ProjectSettings settings{DiscType::Dvd, 10, 0, 0, 1, 0, 5, 500};
  EXPECT_EQ(EncodeSettingsField(settings), "00010010000000000001000000050500");
  EXPECT_EQ(EncodeSettingsField(settings).size(), kSettingsFieldLength);
  // 123456 has more than four digits and -4 has a sign. Only the length is checked here, because a
  // longer or shorter group would shift the groups after it when the field is read.
  ProjectSettings outOfRange;
  outOfRange.fileSizeMb = 123456;
  outOfRange.discSizeMb = -4;
  EXPECT_EQ(EncodeSettingsField(outOfRange).size(), kSettingsFieldLength);
}

TEST_F(ProjectFileTest, ReadOnlyFileIsNotReplaced) {
  ASSERT_TRUE(WriteProjectFile(path_, BackupProject(), kTitles));
  // Reading inside a lambda closes the file before its permissions change and the write is tried.
  const QByteArray before = [&] {
    QFile file(path_);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }();
  ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner));
  EXPECT_FALSE(WriteProjectFile(path_, sampleProject(), kTitles));
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  EXPECT_FALSE(WriteProjectFile(folder_.filePath("missing/x.bpf"), sampleProject(), kTitles));
}

// Both failures give the caller's settings and no items, so only the reading value tells a missing
// file from a damaged one.
TEST_F(ProjectFileTest, MissingAndDamagedFilesGiveANewProject) {
  const LoadedProject missing = ReadProjectFile(path_, newProjectSettings());
  EXPECT_EQ(missing.reading, ProjectReading::Missing);
  EXPECT_EQ(missing.project.settings, newProjectSettings());
  EXPECT_EQ(missing.project.includeMask, "*");
  EXPECT_TRUE(missing.project.items.empty());

  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("MirabantList\t1\n2\t13\nonly one row\n");
  // Closing flushes QFile's buffer; without it the reader could find an empty file.
  file.close();
  const LoadedProject damaged = ReadProjectFile(path_, newProjectSettings());
  EXPECT_EQ(damaged.reading, ProjectReading::Damaged);
  EXPECT_EQ(damaged.project.settings, newProjectSettings());
  EXPECT_TRUE(damaged.project.items.empty());
}

TEST_F(ProjectFileTest, NarrowRowsArePaddedAndWideRowsCut) {
  // The first row has 2 cells, so its masks read as empty; the second has 15, and the last two are
  // dropped. In an item row, cell 2 is the name on the disc, cell 6 the subfolder box and cell 7
  // the source path.
  const framework::ListRows rows = {
      {"0000", "t"},
      {"", "", "Docs", "", "", "", "1", "/d", "", "", "", "", "", "extra", "more"},
  };
  const QByteArray bytes = framework::EncodeListFile(rows);
  const LoadedProject loaded = DecodeProjectFile(bytes, newProjectSettings());
  ASSERT_EQ(loaded.reading, ProjectReading::Read);
  ASSERT_EQ(loaded.project.items.size(), 1u);
  EXPECT_EQ(loaded.project.items[0].nameOnDisc, "Docs");
  EXPECT_EQ(loaded.project.items[0].subfolders, SubfolderBox::Checked);
  EXPECT_EQ(loaded.project.items[0].sourcePath, "/d");
  EXPECT_TRUE(loaded.project.includeMask.isEmpty());  // as stored
  // A four-character field: the disc type is read, the rest of the field is empty (0).
  EXPECT_EQ(loaded.project.settings, (ProjectSettings{DiscType::Cd, 0, 0, 0, 0, 0, 10, 10}));
}

// A refused name gives an empty path. The writer and the reader both accept an empty path as a
// plain failure, so a caller can pass the result straight on.
TEST_F(ProjectFileTest, NamesThatWouldLeaveTheFolderHaveNoPath) {
  for (const QString& name : {QString(), QString("."), QString(".."), QString("../x"),
                              QString("a/b"), QString("a") + QChar(0)})
    EXPECT_TRUE(ProjectFilePath(folder_.path(), name).isEmpty()) << name.toStdString();
  // A slash at the end of the folder is not doubled, and the blanks around the name are kept as
  // they are.
  EXPECT_EQ(ProjectFilePath("/p/Projects/", " x.y "), "/p/Projects/ x.y .bpf");
  EXPECT_FALSE(WriteProjectFile(QString(), BackupProject(), kTitles));
  EXPECT_EQ(ReadProjectFile(QString(), newProjectSettings()).reading, ProjectReading::Missing);
}

}  // namespace
}  // namespace backup
