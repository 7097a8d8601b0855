/*
 * Checks the path and folder helpers against real files: what counts as a file or a folder, what
 * may be deleted or made, how names are cut and cleaned, and where temporary files go. The fixture
 * supplies a fresh folder and a bound application state, whose profile changes the answer of
 * FileExists. The tests of plain text and of the folder prompt need neither and stand outside it.
 */
#include "framework/file_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app_state_fixture.h"
#include "framework/prompt.h"

namespace framework {
namespace {

// Each test gets its own temporary folder with one empty file and one folder in it; QTemporaryDir
// removes it all when the fixture goes.
class FileHelpersTest : public testing::AppStateTest {
 protected:
  void SetUp() override {
    QDir(root()).mkdir("folder");
    QFile file(root() + "/file.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // an empty file exists too
  }
  QString root() const { return folder_.path(); }
  QTemporaryDir folder_;
};

// FolderExists is true for file.txt as well, so it tells only that something is there; FileExists
// and IsNotFolder tell the two kinds apart. A missing path is false for all three, so IsNotFolder
// is not simply the opposite of being a folder.
TEST_F(FileHelpersTest, ExistenceTests) {
  struct Case {
    QString path;
    bool fileExists, folderExists, isNotFolder;
  } cases[] = {
      {root() + "/file.txt", true, true, true},
      {root() + "/folder", false, true, false},
      {root() + "/folder/", false, true, false},
      {root() + "/missing", false, false, false},
      {QString(), false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.fileExists) << c.path.toStdString();
    EXPECT_EQ(FolderExists(c.path), c.folderExists) << c.path.toStdString();
    EXPECT_EQ(IsNotFolder(c.path), c.isNotFolder) << c.path.toStdString();
  }
}

TEST_F(FileHelpersTest, BackupApplicationFindsFoldersWithFileExists) {
  state.profile = stowmateProfile();
  EXPECT_TRUE(FileExists(root() + "/folder"));
  EXPECT_TRUE(FileExists(root() + "/file.txt"));
  EXPECT_FALSE(FileExists(root() + "/missing"));
  EXPECT_FALSE(IsNotFolder(root() + "/folder"));  // the switch changes FileExists alone
  // FileExists is true for this folder under the current profile, so a deletion guarded by that
  // answer alone would not be enough to spare it.
  DeleteFileIfExists(root() + "/folder");
  EXPECT_TRUE(QDir(root() + "/folder").exists());
}

TEST_F(FileHelpersTest, DeleteAndMakeFolder) {
  DeleteFileIfExists(root() + "/file.txt");
  EXPECT_FALSE(QFile::exists(root() + "/file.txt"));
  DeleteFileIfExists(root() + "/folder");  // a folder is not a file: it stays
  EXPECT_TRUE(QDir(root() + "/folder").exists());

  MakeFolder(root() + "/new/");
  EXPECT_TRUE(QDir(root() + "/new").exists());
  MakeFolder(root() + "/absent/child");  // only the last level is made
  EXPECT_FALSE(QDir(root() + "/absent").exists());
  MakeFolder(root() + "/new");  // already there: nothing happens
  EXPECT_TRUE(QDir(root() + "/new").exists());
  MakeFolder(root() + "/odd\\");  // the backslash belongs to the name
  EXPECT_TRUE(QDir(root() + "/odd\\").exists());
  EXPECT_FALSE(QFileInfo::exists(root() + "/odd"));
}

TEST(PathTexts, NamesCountsAndReplacements) {
  // A backslash is an ordinary character of a name here: only '/' separates.
  const struct {
    QString path;
    QString name;
  } names[] = {
      {"/home/user/Data/report.txt", "report.txt"},
      {"/home/user/Data/report\\2024.txt", "report\\2024.txt"},
      {"/home/a\\b", "a\\b"},
      {"/home/user/name\\", "name\\"},
      {"C:\\Data\\image.iso", ""},
      {"report.txt", ""},
      {"/home/user/", ""},
  };
  for (const auto& c : names) EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path.toStdString();

  EXPECT_EQ(CountChar("C:\\One\\Two\\file.txt", "\\"), 3);
  // Case matters: the capital A is left out of the count.
  EXPECT_EQ(CountChar("aAaa", "a"), 3);
  // The second argument must be exactly one character; a longer or empty one counts nothing.
  EXPECT_EQ(CountChar("abc", "ab"), 0);
  EXPECT_EQ(CountChar("abc", ""), 0);

  // Eight characters are replaced here, the slash and the backslash among them, while the colon
  // stays. With an empty replacement, as on the next line, they are dropped.
  EXPECT_EQ(ReplaceInvalidNameChars("a\"b<c>d|e/f\\g*h?i:j", "_"), "a_b_c_d_e_f_g_h_i:j");
  EXPECT_EQ(ReplaceInvalidNameChars("Best of: 1/2", ""), "Best of: 12");
}

TEST_F(FileHelpersTest, TheTemporaryFolderIsPrivateOrTheProgramFolders) {
  // The environment belongs to the whole process, so both values are kept and put back at the end
  // for the tests that follow.
  const QByteArray previousTmp = qgetenv("TMPDIR");
  const QByteArray previousHome = qgetenv("MIRABANT_HOME");
  qputenv("TMPDIR", root().toUtf8());
  qputenv("MIRABANT_HOME", (root() + "/program").toUtf8());
  const QString own = root() + "/mirabant-temp-" + QString::number(::geteuid());

  EXPECT_EQ(GetTempFolder(), own + '/');
  struct stat facts {};
  ASSERT_EQ(::stat(own.toUtf8().constData(), &facts), 0);
  // Only the owner may read, write or enter the folder.
  EXPECT_EQ(facts.st_mode & 0777, 0700u);

  // Someone planted the name first: nothing goes where they can reach it.
  ASSERT_TRUE(QDir(own).removeRecursively());
  // The link leads to a folder of the same user, so looking at the owner of its target would not
  // reveal it; the link itself has to be noticed.
  ASSERT_TRUE(QFile::link(root() + "/folder", own));
  EXPECT_EQ(GetTempFolder(), root() + "/program/TEMP/");

  // A null array means that the variable was not set at all; an empty value is not null and is put
  // back as empty.
  if (previousTmp.isNull()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", previousTmp);
  if (previousHome.isNull()) qunsetenv("MIRABANT_HOME");
  else qputenv("MIRABANT_HOME", previousHome);
}

TEST(BrowseForFolderTest, GivesTheChoiceOrEmptyOnCancel) {
  ScriptedPrompt prompt;
  prompt.folders.push_back("/data/out");
  EXPECT_EQ(BrowseForFolder(prompt, "Select folder to save disc image (.ISO) files:"),
            "/data/out");
  // The script held one folder, so the second request finds none left and reads as a cancel, yet
  // it is still recorded in asked.
  EXPECT_EQ(BrowseForFolder(prompt, "again"), "");  // cancelled
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].title, "Select folder to save disc image (.ISO) files:");
}

}  // namespace
}  // namespace framework
