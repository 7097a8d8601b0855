// A whole backup set read back with libisofs against its own catalogue: every file line of the
// backup log must be on the disc the line names, with the source's bytes, and every source
// file must have a line; what the set leaves out must be in the error list. The tree holds what
// names and layouts make hard: over-long folder names (listed and as a project item), a folder
// named in CJK characters, blanks and accents, a link to a folder and a file cut over discs.
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "backup/tasks/backup_task.h"
#include "backup/tasks/tests/burn_fixture.h"
#include "disclib/tests/iso_reader.h"
#include "sim/source_change.h"

namespace backup {
namespace {

/// One item line of the log, split into its ten fields, names with '/'.
std::vector<std::vector<std::string>> itemLines(const std::string& log) {
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    std::vector<std::string> fields;
    std::size_t from = start;
    for (std::size_t tab; (tab = log.find('\t', from)) < end; from = tab + 1)
      fields.push_back(log.substr(from, tab - from));
    fields.push_back(log.substr(from, end - from));
    for (std::string& field : fields) std::replace(field.begin(), field.end(), '\\', '/');
    lines.push_back(std::move(fields));
    start = end + 2;
  }
  if (!lines.empty()) lines.erase(lines.begin());  // the summary line
  return lines;
}

enum Field { kFlag, kName, kOrigin, kSize, kType, kModified, kSplit, kStart, kEnd, kDisc };

class SetHost final : public TestHost, public BackupTaskHost {
 public:
  std::optional<BackupAnalysis> analyse() override { return AnalyseSources(items, workFolder); }
  std::optional<DiscRange> askRange(const ReadyToBurnFacts& facts) override {
    if (whileAsked) whileAsked();
    return DiscRange{1, facts.discs};
  }
  void rescanLoaders() override {}
  void moveResultsToRecord() override {}
  void playChime() override {}
  void saveProjectSummary(const ProjectRowSummary&) override {}

  std::vector<fs::path> items;
  QString workFolder;
  std::function<void()> whileAsked;  // runs while the ready-to-burn question is open
  std::function<void()> whileLaidOut;  // runs once, when the first disc's layout is prepared

  void doAddEvent(const QString& text) override {
    TestHost::doAddEvent(text);
    if (text == QStringLiteral("Setting disc track information...") && whileLaidOut)
      std::exchange(whileLaidOut, nullptr)();
  }
};

class BackupSetReadbackTest : public ::testing::Test, protected BoundState {
 protected:
  BackupSetReadbackTest() : parent_(parentDir_.path().toStdString()) {}

  /// Writes a source file under the parent folder and remembers its bytes.
  void source(const fs::path& relative, const std::string& bytes) {
    writeFile(parent_ / relative, bytes);
    sources_[relative.generic_string()] = bytes;
  }

  /// After a set of one folder whose file `changed` changed while disc d1 was written: d1
  /// failed with the file named once as changed while the disc was burned, and d2 holds the
  /// set without it.
  static void expectFirstDiscFailedAndSecondWithout(const SetHost& host, Machine& machine,
                                                    const fs::path& changed) {
    using Row = framework::tasks::TaskResultRow;
    ASSERT_EQ(host.rows.size(), 2u);
    EXPECT_EQ(host.rows[0][Row::TaskResult], QStringLiteral("Failed"));
    EXPECT_EQ(host.rows[0][Row::Note], QStringLiteral("Error: Changed while the disc was burned"));
    EXPECT_EQ(host.rows[1][Row::TaskResult], QStringLiteral("Success"));
    EXPECT_TRUE(host.rows[1][Row::Note].endsWith(QStringLiteral("Skipped error file(s): 1")));
    // The next disc's row for the same file follows it directly and is not repeated.
    const std::vector<ErrorListRow> expectedErrors = {
        {"*", "Backup 1/1", "Changed while the disc was burned",
         QString::fromStdString(changed.string())}};
    EXPECT_EQ(host.errorRows, expectedErrors);
    const auto disc = disclib::test::readIsoFile(machine.disc("tub", "d2"));
    ASSERT_TRUE(disc);
    std::set<std::string> onDisc;
    for (const auto& [name, bytes] : disc->files) onDisc.insert(name);
    EXPECT_EQ(onDisc, (std::set<std::string>{"/Mirabant_Backup.log", "/Set/steady.txt"}));
  }

  QTemporaryDir parentDir_;
  QTemporaryDir outsideDir_;
  QTemporaryDir workDir_;
  fs::path parent_;
  std::map<std::string, std::string> sources_;  // relative to parent_ -> bytes
};

TEST_F(BackupSetReadbackTest, EveryFileOfTheLogIsOnItsDiscWithItsBytesAndTheLeftOutAreListed) {
  const std::string longFolder(110, 'L');
  std::string cjk;
  for (int k = 0; k < 40; ++k) cjk += "\xe6\x96\x87";  // 40 characters, 120 bytes
  const std::string longItem(112, 'P');
  const std::string big = bytesOf(5 * 1048576 + 777, 'q');
  source("Set/plain.txt", "plain\n");
  source("Set/" + longFolder + "/inside the long folder.txt", "long folder\n");
  source("Set/" + longFolder + "/Sub/deeper.txt", "deeper\n");
  source("Set/" + cjk + "/n\xc3\xa4me.txt", "cjk folder\n");
  source("Set/" + cjk + "/second file.txt", bytesOf(3000, 's'));
  source("Set/Caf\xc3\xa9 cr\xc3\xa8me/r\xc3\xa9sum\xc3\xa9 final.txt", "accents\n");
  source("Set/big.bin", big);
  source(longItem + "/item file.txt", "the item is a long folder\n");
  writeFile(fs::path(outsideDir_.path().toStdString()) / "linked.txt", "behind a link\n");
  const fs::path link = parent_ / "Set" / "link to folder";
  fs::create_directory_symlink(outsideDir_.path().toStdString(), link);

  SetHost host;
  host.items = {parent_ / "Set", parent_ / longItem};
  host.workFolder = workDir_.path() + u'/';
  Machine machine({blank("d1"), blank("d2"), blank("d3"), blank("d4"), blank("d5")});
  host.loader = {1, QChar(machine.driveLetter())};
  BackupTaskProject project = DvdProject(QStringLiteral("Readback"), host.workFolder);
  std::optional<BackupAnalysis> analysis;
  doBackupTask(host, project, analysis);

  ASSERT_TRUE(analysis);
  const int discCount = static_cast<int>(analysis->summary.discCount);
  ASSERT_GE(discCount, 2) << "the big file is cut over discs";
  ASSERT_EQ(static_cast<int>(host.rows.size()), discCount);
  for (const auto& row : host.rows)
    EXPECT_EQ(row[framework::tasks::TaskResultRow::TaskResult], QStringLiteral("Success"));

  std::map<int, disclib::test::IsoContents> discs;
  for (int n = 1; n <= discCount; ++n) {
    const auto disc = disclib::test::readIsoFile(machine.disc("tub", "d" + std::to_string(n)));
    ASSERT_TRUE(disc) << n;
    ASSERT_EQ(disc->volumeId, "Backup " + std::to_string(n) + "/" + std::to_string(discCount));
    discs[n] = *disc;
  }
  ASSERT_TRUE(discs[1].files.contains("/Mirabant_Backup.log"));
  const auto lines = itemLines(discs[1].files.at("/Mirabant_Backup.log"));

  std::set<std::string> logged;  // source files the log names, relative to parent_
  std::map<std::string, std::string> joined;
  for (const auto& line : lines) {
    ASSERT_EQ(line.size(), 10u);
    const std::string& type = line[kType];
    const std::string& name = line[kName];
    const std::string source = line[kOrigin].empty() ? name : line[kOrigin];
    const int disc = std::stoi(line[kDisc]);
    if (type == "2") {
      logged.insert(source);
      ASSERT_TRUE(discs[disc].files.contains("/" + name)) << name << " on disc " << disc;
      EXPECT_EQ(discs[disc].files.at("/" + name), sources_[source]) << name;
    } else if (type == "3") {
      logged.insert(source.substr(0, source.size() - 1));
    } else if (type == "4") {
      char number[8];
      std::snprintf(number, sizeof number, ".%03d", std::stoi(line[kSplit]));
      const std::string onDisc = "/" + name + number;
      ASSERT_TRUE(discs[disc].files.contains(onDisc)) << onDisc << " on disc " << disc;
      const std::string& piece = discs[disc].files.at(onDisc);
      const std::int64_t start = std::stoll(line[kStart]);
      EXPECT_EQ(static_cast<std::int64_t>(piece.size()), std::stoll(line[kEnd]) - start + 1);
      joined[name] += piece;
    } else if (type == "1") {
      EXPECT_TRUE(discs[disc].folders.contains("/" + name.substr(0, name.size() - 1))) << name;
    }
  }
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined.begin()->second, big) << "the pieces, in the log's order, are the file";

  std::set<std::string> expected;
  for (const auto& [relative, bytes] : sources_) expected.insert(relative);
  EXPECT_EQ(logged, expected) << "every source file is in the catalogue";
  for (const auto& line : lines) {
    if (line[kName].starts_with("Set/" + cjk)) {
      EXPECT_EQ(line[kOrigin], "") << "40 characters fit";
    }
  }

  const ErrorListRow leftOut{QString(), QString(), QStringLiteral("Link to a folder, not backed up"),
                             QString::fromStdString(link.string())};
  EXPECT_EQ(host.errorRows, std::vector<ErrorListRow>{leftOut});
}

// Sources that change while the ready-to-burn question waits, after the analysis wrote the
// log: a file that grows, one that shrinks, one rewritten with its size kept, one that becomes
// a pipe, one that goes.
// None of them is burned as if it were what the log says: each is left off its disc with an
// error row and counted in the disc's note, and every file the disc holds has the log's bytes.
// A pipe in the tree has its row from the analysis.
TEST_F(BackupSetReadbackTest, ASourceChangedAfterTheAnalysisIsListedNotBurnedUnlikeItsLog) {
  source("Set/steady.txt", "steady\n");
  for (const char* name : {"grows.txt", "shrinks.txt", "rewritten.txt", "piped.txt", "goes.txt"})
    writeFile(parent_ / "Set" / name, "six b\n");
  ASSERT_EQ(::mkfifo((parent_ / "Set" / "pipe").c_str(), 0600), 0);
  const auto path = [&](const char* name) { return parent_ / "Set" / name; };

  SetHost host;
  host.items = {parent_ / "Set"};
  host.workFolder = workDir_.path() + u'/';
  host.whileAsked = [&] {
    writeFile(path("grows.txt"), bytesOf(300000, 'g'));
    writeFile(path("shrinks.txt"), "six\n");
    writeFile(path("rewritten.txt"), "SIX B\n");
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("rewritten.txt").c_str(), times, 0), 0);
    fs::remove(path("piped.txt"));
    ASSERT_EQ(::mkfifo(path("piped.txt").c_str(), 0600), 0);
    fs::remove(path("goes.txt"));
  };
  Machine machine({blank("d1")});
  host.loader = {1, QChar(machine.driveLetter())};
  BackupTaskProject project = DvdProject(QStringLiteral("Changes"), host.workFolder);
  std::optional<BackupAnalysis> analysis;
  doBackupTask(host, project, analysis);

  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][framework::tasks::TaskResultRow::TaskResult], QStringLiteral("Success"));
  EXPECT_TRUE(host.rows[0][framework::tasks::TaskResultRow::Note].endsWith(
      QStringLiteral("Skipped error file(s): 5")))
      << host.rows[0][framework::tasks::TaskResultRow::Note].toStdString();
  const auto row = [&](const char* text, const char* name) {
    return ErrorListRow{QStringLiteral("1"), QStringLiteral("Backup 1/1"), QString::fromUtf8(text),
                        QString::fromStdString(path(name).string())};
  };
  const auto changed = "Changed since the analysis, not backed up";
  const std::vector<ErrorListRow> expectedErrors = {
      {QString(), QString(), QStringLiteral("Pipe, socket or device, not backed up"),
       QString::fromStdString(path("pipe").string())},
      row("File not found", "goes.txt"),
      row(changed, "grows.txt"),
      row(changed, "piped.txt"),
      row(changed, "rewritten.txt"),
      row(changed, "shrinks.txt")};
  EXPECT_EQ(host.errorRows, expectedErrors);

  const auto disc = disclib::test::readIsoFile(machine.disc("tub", "d1"));
  ASSERT_TRUE(disc);
  ASSERT_TRUE(disc->files.contains("/Mirabant_Backup.log"));
  std::set<std::string> onDisc;
  for (const auto& [name, bytes] : disc->files) onDisc.insert(name);
  EXPECT_EQ(onDisc, (std::set<std::string>{"/Mirabant_Backup.log", "/Set/steady.txt"}));
  for (const auto& line : itemLines(disc->files.at("/Mirabant_Backup.log"))) {
    const auto file = disc->files.find("/" + line[kName]);
    if (file == disc->files.end()) continue;
    EXPECT_EQ(std::to_string(file->second.size()), line[kSize]) << line[kName];
  }
  EXPECT_EQ(disc->files.at("/Set/steady.txt"), "steady\n");
}

// A source that shrinks once its disc is laid out, while the disc is written: that disc fails
// with the file named, and the next disc of the tank takes the set without it.
TEST_F(BackupSetReadbackTest, ASourceChangedWhileItsDiscIsBurnedFailsThatDisc) {
  source("Set/steady.txt", "steady\n");
  writeFile(parent_ / "Set" / "shrinks.txt", "six b\n");
  const fs::path shrinks = parent_ / "Set" / "shrinks.txt";

  SetHost host;
  host.items = {parent_ / "Set"};
  host.workFolder = workDir_.path() + u'/';
  host.whileLaidOut = [&] { writeFile(shrinks, "six\n"); };
  Machine machine({blank("d1"), blank("d2")});
  host.loader = {1, QChar(machine.driveLetter())};
  BackupTaskProject project = DvdProject(QStringLiteral("Changes"), host.workFolder, 2);
  project.separateBadDisc = true;
  std::optional<BackupAnalysis> analysis;
  doBackupTask(host, project, analysis);

  expectFirstDiscFailedAndSecondWithout(host, machine, shrinks);
}

// A source that changes while its disc is written, once every look before the write found it
// as the log gives it: the write either meets the end of a shorter file or takes the logged
// bytes of a longer one. Either way that disc fails with the file named as changed while the
// disc was burned, and the next disc of the tank takes the set without it.
TEST_F(BackupSetReadbackTest, ASourceChangedDuringTheWriteFailsThatDiscWithTheFileNamed) {
  struct Case {
    const char* name;
    std::string later;
  };
  const Case cases[] = {{"shrinks", "six\n"}, {"grows", "six bytes and then some\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir parentDir, workDir;
    const fs::path parent(parentDir.path().toStdString());
    writeFile(parent / "Set" / "steady.txt", "steady\n");
    const fs::path changing = parent / "Set" / "changing.txt";
    writeFile(changing, "six b\n");

    SetHost host;
    host.items = {parent / "Set"};
    host.workFolder = workDir.path() + u'/';
    std::unique_ptr<sim::FileChangeAfterFirstOpen> change;
    host.onEvent = [&](const QString& line) {
      // The write speed is set once the disc is laid out and prepared: the next to open the
      // file is the write itself.
      if (!change && line.endsWith(QStringLiteral(" KB/s)")))
        change = std::make_unique<sim::FileChangeAfterFirstOpen>(changing, c.later);
    };
    Machine machine({blank("d1"), blank("d2")});
    host.loader = {1, QChar(machine.driveLetter())};
    BackupTaskProject project = DvdProject(QStringLiteral("Changes"), host.workFolder, 2);
    project.separateBadDisc = true;
    std::optional<BackupAnalysis> analysis;
    doBackupTask(host, project, analysis);
    ASSERT_TRUE(change && change->changed()) << "the write opened the file";

    expectFirstDiscFailedAndSecondWithout(host, machine, changing);
  }
}

}  // namespace
}  // namespace backup
