/*
 * Checks reading and writing of INI settings on a real file in a temporary folder. The reading
 * tests write the whole file as bytes and compare single values; the writing tests compare the
 * complete file or read the keys back. Matching ignores case, and an empty value counts as
 * missing, so both give the caller's default.
 */
#include "framework/settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

namespace framework {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Replaces the whole file. A failed ASSERT leaves only this helper, not the calling test.
  void write(const QByteArray& text) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QByteArray contents() {
    QFile file(path_);
    // The marker text keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir folder_;
  // Built from folder_, so it must stay declared after it.
  QString path_ = folder_.filePath(QStringLiteral("Options.mbf"));
};

TEST_F(SettingsTest, ReadsTextByProfileRules) {
  // PlaySound appears twice in different case with different values, so the expected "-1" proves
  // that the first one wins. The spaces around /tmp/x/ are expected to be dropped.
  write("[Task]\r\nPlaySound=-1\r\nPLAYSOUND=0\r\nEmpty=\r\n[Folder]\r\nTEMP= /tmp/x/ \r\n"
        "[Long]\r\nValue=" + QByteArray(600, 'v') + "\r\n[Wide]\r\nName=Grüße\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* fallback;
    QString expected;
  } cases[] = {
      {"task", "playsound", "d", QStringLiteral("-1")},  // case-insensitive, first match
      {"Task", "Empty", "dflt", QStringLiteral("dflt")},  // empty value gives the default
      {"Task", "Missing", "dflt", QStringLiteral("dflt")},
      {"Nowhere", "PlaySound", "", QString()},
      {"Folder", "TEMP", "", QStringLiteral("/tmp/x/")},
      {"Long", "Value", "", QString(511, u'v')},  // cut to 511 bytes
      {"Wide", "Name", "", QStringLiteral("Grüße")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadIniValue(c.section, c.key, c.fallback, path_), c.expected)
        << c.section << "/" << c.key;
  EXPECT_EQ(ReadIniValue("Task", "PlaySound", "d", folder_.filePath("none.mbf")), "d");
}

TEST_F(SettingsTest, ReadsNumbersFromTheFirstCharacters) {
  write("[N]\r\nOne=1\r\nTen=10\r\nLetter=a1\r\nSigned= -3.5x\r\nTwoPoints=1.2.3\r\n"
        "Blank=\r\n");
  // The value is cut to `length` characters before it is read as a number: "10" gives 1 with
  // length 1 and 10 with length 2. Reading stops at the first character that does not fit, so
  // "1.2.3" gives 1.2, and text without a leading number gives 0.
  struct Case {
    const char* key;
    const char* fallback;
    int length;
    double expected;
  } cases[] = {
      {"One", "0", 1, 1},       {"Ten", "0", 1, 1},          {"Ten", "0", 2, 10},
      {"Letter", "0", 1, 0},    {"Missing", "0", 1, 0},      {"Missing", "7", 1, 7},
      {"Blank", "12", 2, 12},   {"Signed", "0", 10, -3.5},   {"Signed", "0", 3, -3},
      {"TwoPoints", "0", 5, 1.2},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ReadIniNumber("N", c.key, c.fallback, path_, c.length), c.expected)
        << c.key << " " << c.length;
}

TEST_F(SettingsTest, WriteChangesOneLineAndKeepsTheRest) {
  write("; kept comment\r\n[Task]\r\nPlaySound=0\r\nBadDisc=-1\r\n\r\n[Burn]\r\nFinalize=0\r\n");
  WriteIniValue("TASK", "playsound", "-1", path_);
  WriteIniValue("Burn", "AutoErase", "-1", path_);
  WriteIniValue("Language", "Default", "6", path_);
  // The changed line takes the key's new spelling while the section header keeps its own. A new
  // key goes to the end of its section, a new section to the end of the file.
  EXPECT_EQ(contents(),
            "; kept comment\r\n[Task]\r\nplaysound=-1\r\nBadDisc=-1\r\n\r\n[Burn]\r\n"
            "Finalize=0\r\nAutoErase=-1\r\n[Language]\r\nDefault=6\r\n");
  WriteIniValue("Task", "BadDisc", "", path_);
  EXPECT_EQ(ReadIniValue("Task", "BadDisc", "dflt", path_), "dflt");
}

// Each write changes one line of a shared file, so two processes that did not exclude each other
// could overwrite each other's keys.
TEST_F(SettingsTest, ConcurrentWritersInTwoProcessesKeepEveryKey) {
  constexpr int kKeysPerWriter = 40;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    // The child leaves through _exit, so it does not run the fixture's destructor, which would
    // delete the folder under the other processes.
    if (writers[w] == 0) {
      for (int k = 0; k < kKeysPerWriter; ++k)
        WriteIniValue(QStringLiteral("Writer%1").arg(w), QStringLiteral("Key%1").arg(k),
                      QString::number(k), path_);
      ::_exit(0);
    }
  }
  // Both writers must have ended before the keys are read back.
  for (const pid_t writer : writers) {
    int status = -1;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < 2; ++w)
    for (int k = 0; k < kKeysPerWriter; ++k)
      EXPECT_EQ(ReadIniValue(QStringLiteral("Writer%1").arg(w), QStringLiteral("Key%1").arg(k),
                             "lost", path_),
                QString::number(k));
}

}  // namespace
}  // namespace framework
