// The restore end to end, in real time: backup discs burned by the backup burn on the
// simulator are fed again by the simulated loader, restored by the real disc library's reader,
// and the target folder is compared with the source tree.
#include "backup/restore/restore_backup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "framework/disc_texts.h"

#include "backup/restore/tests/restore_fixture.h"

namespace backup {
namespace {

using Field = framework::tasks::TaskResultRow::Field;

// One binary megabyte. The test files are sized in it against discs of 3 MiB and the limit of 1
// MiB above which a file is split: a file of exactly kMiB stays whole, one of 3.5 MiB needs two
// discs.
constexpr std::int64_t kMiB = 1048576;

// Each test owns one source tree, one folder for images and one target. The request lives as long
// as the test, so a mode that one case sets stays for the next unless it is set again, while the
// host is made anew for each run.
class RestoreTest : public ::testing::Test, protected BoundState {
 protected:
  // The path is taken from the temporary folder, so sourceDir_ must be declared before source_:
  // members are built in the order of their declaration, whatever the order written here.
  RestoreTest() : source_(sourceDir_.path().toStdString()) {
    // Replace all overwrites old files without a question. The two skip boxes below are off so
    // that a test which picks another mode sees the effect of that mode alone;
    // SkipBoxesDecideOverFilesOpenElsewhereOrOwnedByTheSystem turns them on case by case.
    request.copy.mode = kReplaceAll;
    request.copy.skipOpen = false;
    request.copy.skipSystem = false;
    request.playChime = true;
    request.separateBadDisc = true;
  }

  BackupDiscs burn(const std::function<void(const QString&)>& editLog = {}) {
    return burnItems({source_}, editLog);
  }
  BackupDiscs burnItems(const std::vector<fs::path>& items,
                        const std::function<void(const QString&)>& editLog = {}) {
    // The images get fixed names (backup1.img and so on) in the keep folder, and copying onto an
    // existing image fails. A test that burns a second set therefore calls BurnBackupDiscs itself
    // with a keep folder of its own.
    return BurnBackupDiscs(items, workDir_.path() + u'/', keepDir_.path().toStdString(), editLog);
  }

  /// Restores from the discs in `machine`'s tank into a fresh target folder.
  RestoreOutcome restore(Machine& machine) {
    // A new host holds the rows, events and questions of this run alone. It also drops any
    // callback or scripted answer set before the call, so tests that need those build the host
    // themselves and call doRestoreBackup directly.
    host = std::make_unique<RestoreTestHost>();
    host->loader = {1, QChar(machine.driveLetter())};
    request.copy.targetFolder = target();
    return doRestoreBackup(*host, request);
  }

  QString target() const { return targetDir_.path(); }
  /// Where the project's one item, the source folder, is restored.
  fs::path restored() const { return fs::path(target().toStdString()) / source_.filename(); }

  // One text per disc row, as "disc|result|note", for example "1|Success|3 file(s) accessed". A
  // disc that was rejected as not belonging here has "*" for its number.
  QStringList results() const {
    QStringList all;
    for (const auto& row : host->rows)
      all << row[Field::DiscNumber] + u'|' + row[Field::TaskResult] + u'|' + row[Field::Note];
    return all;
  }

  /// Files of the target folder whose name shows a copy in progress.
  int leftoverTemporaries() const {
    // Counts by the name prefix alone, so a test that plants files of its own with that prefix in
    // the target cannot use this count. The bool of each comparison adds 0 or 1.
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(target().toStdString()))
      count += entry.path().filename().string().starts_with(".mirabant-");
    return count;
  }

  QTemporaryDir sourceDir_;
  QTemporaryDir workDir_;
  QTemporaryDir keepDir_;
  QTemporaryDir targetDir_;
  // Must stay below sourceDir_, from which the constructor fills it.
  fs::path source_;
  // Null until a test or restore() makes one, so results() may be called only after a run.
  std::unique_ptr<RestoreTestHost> host;
  RestoreRequest request;
};

// 7 MiB and 1234 bytes, 7,341,266 in all: more than two discs of 3 MiB can hold, so the file
// spreads over three. The odd tail keeps the size off a round megabyte.
const std::string kBig = bytesOf(7 * kMiB + 1234, 'b');

/// A tree whose big file is split over three discs.
void writeThreeDiscTree(const fs::path& source) {
  // With big.bin this makes four whole files and one split file. Three whole files go on disc 1
  // and one on disc 3, and the pieces count on the disc that completes the file. The rows of a
  // good restore are thus 3 files, an empty note, then 1 + 3 = 4 files.
  writeFile(source / "Docs" / "Deep" / "a.txt", "alpha\n");
  writeFile(source / "Docs" / "empty.txt", "");
  // No file leads to this folder, so it comes back only if folders are restored for their own
  // sake.
  fs::create_directories(source / "Docs" / "Empty");
  // The name is spelled in UTF-8 bytes, so it does not depend on how the compiler reads the source
  // text.
  writeFile(source / "R\xc3\xa9sum\xc3\xa9 \xc3\xbc.txt", "unicode\n");
  // A name of 124 characters, beyond what Joliet allows, so that getting the full name back takes
  // more than the Joliet entry.
  writeFile(source / (std::string(120, 'n') + ".txt"), "long\n");
  writeFile(source / "big.bin", kBig);
}

TEST_F(RestoreTest, ASetOfThreeDiscsRestoresByteForByte) {
  writeThreeDiscTree(source_);
  const BackupDiscs discs = burn();
  // The tests below index the images directly, so a layout with another number of discs must end
  // the test here.
  ASSERT_EQ(discs.images.size(), 3u);

  // A longer old file in the place of the split file: the joined file starts empty.
  writeFile(restored() / "big.bin", kBig + kBig);
  // The fourth disc is one too many on purpose: the restore has to stop by the disc count of the
  // set, not by the tank running empty. It must still be in the tank afterwards, with three discs
  // in the tub.
  Machine machine({written("r1", discs.images[0]), written("r2", discs.images[1]),
                   written("r3", discs.images[2]), written("extra", discs.images[0])});
  const RestoreOutcome outcome = restore(machine);
  EXPECT_EQ(outcome.endCode, 0) << host->events.join(u'\n').toStdString();
  EXPECT_EQ(TreeOf(restored()), TreeOf(source_));
  EXPECT_EQ(results().size(), 3);
  for (const auto& row : host->rows) EXPECT_EQ(row[Field::TaskResult], QStringLiteral("Success"));
  EXPECT_EQ(host->rows[2][Field::VolumeId], QStringLiteral("Backup 3/3"));
  EXPECT_EQ(host->rows[0][Field::ProjectName], QStringLiteral("Project"));
  EXPECT_TRUE(host->errorRows.empty());
  EXPECT_TRUE(host->hasEvent(QStringLiteral("Task complete.")));
  EXPECT_TRUE(host->hasEvent(QStringLiteral("3 disc(s) restored.")));
  ASSERT_EQ(host->confirmed.size(), 1u);
  EXPECT_EQ(host->confirmed[0].discs, 3);
  EXPECT_EQ(host->confirmed[0].splitFiles, 1);
  EXPECT_TRUE(state.gPlayChime);
  EXPECT_EQ(machine.loader().tankCount(), 1u) << "the last disc of the set ends the task";
  EXPECT_EQ(machine.loader().tubDiscs().size(), 3u);
  for (int fill : host->fills) EXPECT_LE(fill, 100);
  EXPECT_EQ(leftoverTemporaries(), 0);
}

/// The regular files under `root`.
std::int64_t FilesUnder(const fs::path& root) {
  std::int64_t files = 0;
  // Folders add 0 and an empty file adds 1, so the three-disc tree gives 5: the split file counts
  // once although it has a piece on each disc.
  for (const auto& entry : fs::recursive_directory_iterator(root)) files += entry.is_regular_file();
  return files;
}

/// The number after `caption` in the first of `lines` that starts with it; -1 when none does.
std::int64_t NumberAfter(const QStringList& lines, const QString& caption) {
  // Thousands separators are removed before the conversion, so "Total File(s): 1,234" gives 1234.
  // A caption followed by something that is no number gives 0, not -1.
  for (const QString& line : lines)
    if (line.startsWith(caption)) return line.mid(caption.size()).trimmed().remove(u',').toLongLong();
  return -1;
}

// The backup's analysis, the project list's "File Number" and the restore's question count the
// files of one set alike: every file of the source, a split file as one.
TEST_F(RestoreTest, TheAnalysisAndTheRestoreCountTheFilesOfASetAlike) {
  writeThreeDiscTree(source_);
  // This runs the whole backup task instead of BurnBackupDiscs, because the figures compared here
  // are those the task shows in its bold lines and its summary.
  BackupTaskTestHost backup;
  backup.source = source_;
  backup.workFolder = workDir_.path() + u'/';
  backup.wholeSet = true;
  std::vector<sim::Disc> tank;
  {
    // The inner block ends the burning machine before the restoring one is made; the discs are
    // copied out of its tub while it still exists.
    Machine burner({blank("b1"), blank("b2"), blank("b3")});
    backup.loader = {1, QChar(burner.driveLetter())};
    std::optional<BackupAnalysis> analysis;
    doBackupTask(backup, DvdProject(QStringLiteral("Count"), backup.workFolder), analysis);
    ASSERT_EQ(backup.rows.size(), 3u);
    // The names are those given to the blanks. Copying and queuing them in this order makes the
    // restore meet the discs as 1, 2, 3.
    for (const char* disc : {"b1", "b2", "b3"}) {
      const fs::path image = fs::path(keepDir_.path().toStdString()) / disc;
      fs::copy_file(burner.disc("tub", disc), image);
      tank.push_back(written(disc, image));
    }
  }
  Machine machine(tank);
  restore(machine);
  const QString caption = QStringLiteral("Total File(s):");
  EXPECT_EQ(NumberAfter(backup.boldEvents, caption), FilesUnder(source_));
  EXPECT_EQ(NumberAfter(host->boldEvents, caption), FilesUnder(source_));
  // The two tasks write this caption with a different capital, "Split file(s):" and "Split
  // File(s):", and the search tells case apart, so each needs its own text.
  EXPECT_EQ(NumberAfter(backup.boldEvents, QStringLiteral("Split file(s):")), 1);
  EXPECT_EQ(NumberAfter(host->boldEvents, QStringLiteral("Split File(s):")), 1);
  // The project list's "File Number" of that backup: the set's files, not the backup log.
  ASSERT_EQ(backup.summaries.size(), 1u);
  EXPECT_EQ(backup.summaries[0][1], QString::number(FilesUnder(source_)));
}

// Folders whose names were shortened on the disc, a project item among them, come back under
// their own names, holding their files, and under no other.
TEST_F(RestoreTest, ShortenedFoldersComeBackUnderTheirOwnNames) {
  // The long-named folder is itself the project item, not just a folder inside one, so its name is
  // the first part of every path in the log.
  const fs::path item = source_ / std::string(110, 'L');
  writeFile(item / "inside.txt", "in a long-named project item\n");
  writeFile(item / std::string(110, 'M') / "deeper.txt", "in a long-named folder\n");
  const BackupDiscs discs = burnItems({item});
  ASSERT_EQ(discs.images.size(), 1u);

  Machine machine({written("r1", discs.images[0])});
  const RestoreOutcome outcome = restore(machine);
  EXPECT_EQ(outcome.endCode, 0) << host->events.join(u'\n').toStdString();
  // Here the whole target is compared with the source folder, since the item restored into the
  // target is the long-named folder inside it. The helper restored() would look for the wrong
  // name.
  EXPECT_EQ(TreeOf(target().toStdString()), TreeOf(source_));
  EXPECT_TRUE(host->errorRows.empty());
}

TEST_F(RestoreTest, ReplaceModesDecideOverChangedFiles) {
  // A whole file and a file split over two discs, both changed at one known second.
  const std::string split = bytesOf(3 * kMiB + kMiB / 2, 's');
  writeFile(source_ / "a.txt", "new a\n");
  writeFile(source_ / "split.bin", split);
  // One second in the ticks of the file clock, so that it can be multiplied and added to a file
  // time without a conversion.
  const auto second = std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::seconds(1));
  // The log keeps times in whole seconds, so the files get a time without a fraction; otherwise
  // the "same second" case would hang on rounding. Being a day old, the time stays in the past
  // even with the 5 seconds that some cases add.
  const auto backedUp = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                                 std::chrono::hours(24));
  for (const char* name : {"a.txt", "split.bin"}) fs::last_write_time(source_ / name, backedUp);
  const BackupDiscs discs = burn();
  // 3.5 MiB do not fit one disc: disc 1 holds a.txt and the first piece, disc 2 the last piece.
  ASSERT_EQ(discs.images.size(), 2u);

  using A = ReplaceAnswer;
  // When both files are written, disc 1 counts a.txt and disc 2 both pieces of split.bin. When
  // both are kept, disc 1 skips a.txt and a piece and disc 2 skips the other piece. The user is
  // asked once per file, not per piece, hence 2 questions.
  struct Case {
    const char* name;
    RestoreMode mode;
    std::deque<ReplaceAnswer> answers;
    // Positive makes the old file newer than the backup. Replace all runs at +5 to show that a
    // newer file is overwritten too, and skip existing at -5 to show that even an older one is
    // kept.
    int laterBySeconds;  // the existing files' time against the backed-up one
    bool written;
    QStringList rows;
    int questions;
  };
  // The two "older" cases mark the border of that mode: a file of the same second is replaced, one
  // that is a single second later is kept.
  const Case cases[] = {
      {"replace all", kReplaceAll, {}, 5, true,
       {"1|Success|1 file(s) accessed", "2|Success|2 file(s) accessed"}, 0},
      {"confirm yes", kConfirmReplace, {A::Replace, A::Replace}, 5, true,
       {"1|Success|1 file(s) accessed", "2|Success|2 file(s) accessed"}, 2},
      {"confirm no", kConfirmReplace, {A::Keep, A::Keep}, 0, false,
       {"1|Success|2 file(s) skipped", "2|Success|1 file(s) skipped"}, 2},
      {"confirm cancel", kConfirmReplace, {A::StopTask}, 0, false, {"1|Stop|Stopped by user"}, 1},
      {"older, same second", kReplaceOlder, {}, 0, true,
       {"1|Success|1 file(s) accessed", "2|Success|2 file(s) accessed"}, 0},
      {"older, one second later", kReplaceOlder, {}, 1, false,
       {"1|Success|2 file(s) skipped", "2|Success|1 file(s) skipped"}, 0},
      {"skip existing", kSkipExisting, {}, -5, false,
       {"1|Success|2 file(s) skipped", "2|Success|1 file(s) skipped"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = restored();
    fs::remove_all(folder);
    writeFile(folder / "a.txt", "old a\n");
    writeFile(folder / "split.bin", "old split\n");
    // The times are set after the writing, which would otherwise leave both files with the time of
    // now.
    for (const char* name : {"a.txt", "split.bin"})
      fs::last_write_time(folder / name, backedUp + c.laterBySeconds * second);
    request.copy.mode = c.mode;
    Machine machine({written("r1", discs.images[0]), written("r2", discs.images[1])});
    host = std::make_unique<RestoreTestHost>();
    // The answers have to be in the host before the run, which is why restore(), with its fresh
    // host, is not used here.
    host->replaceAnswers = c.answers;
    host->loader = {1, QChar(machine.driveLetter())};
    request.copy.targetFolder = target();
    doRestoreBackup(*host, request);
    EXPECT_EQ(readFile(QString::fromStdString((folder / "a.txt").string())),
              c.written ? "new a\n" : "old a\n");
    EXPECT_EQ(readFile(QString::fromStdString((folder / "split.bin").string())),
              c.written ? split : "old split\n");
    EXPECT_EQ(results(), c.rows);
    EXPECT_EQ(static_cast<int>(host->asked.size()), c.questions);
    // Whether a case ends by writing, skipping or stopping, no copy in progress may stay behind.
    EXPECT_EQ(leftoverTemporaries(), 0);
  }
}

TEST_F(RestoreTest, DiscsOutOfPlaceEndTheTaskWithTheirCodes) {
  writeThreeDiscTree(source_);
  const BackupDiscs discs = burn();
  ASSERT_EQ(discs.images.size(), 3u);
  const fs::path& d1 = discs.images[0];
  const fs::path& d2 = discs.images[1];
  const fs::path& d3 = discs.images[2];

  struct Case {
    const char* name;
    std::vector<sim::Disc> tank;
    bool confirm;
    // The codes expected in this file's cases are 0 for a run to the end, 1 for Stop, 2 for a
    // device error, 3 for an empty tank at the start, 7 for a full target, 8 for a disc that does
    // not belong and 9 for a first disc without a usable log.
    std::int16_t endCode;
    QStringList rows;
    const char* endLine;
    // The names tell the reader which disc is meant; the check below compares how many were
    // rejected.
    std::vector<std::string> rejected;
  };
  // A disc that does not belong is rejected and gets "*" for its number. The blank disc also ends
  // the task with 8, but it keeps the number 2 and is not rejected. Disc 2 put first finds no log,
  // which is code 9 and not 8.
  const Case cases[] = {
      {"empty tank", {}, true, 3, {}, "Disc input tank empty!", {}},
      {"no log on the first disc", {written("x2", d2)}, true, 9,
       {"1|Error|Backup Log not found."}, "Unable to read Backup Log on first disc.", {}},
      {"cancelled set", {written("x1", d1)}, false, 1, {"1|Stop|Stopped by user"},
       "Task stopped by user.", {}},
      {"disc 3 where disc 2 belongs", {written("x1", d1), written("x3", d3)}, true, 8,
       {"1|Success|3 file(s) accessed", "*|Error|Incorrect backup disc"},
       "Task stopped by incorrect backup disc.", {"x3"}},
      {"blank disc", {written("x1", d1), blank("empty")}, true, 8,
       {"1|Success|3 file(s) accessed", "2|Error|Disc empty."},
       "Task stopped by incorrect backup disc.", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one target folder, so what the previous one restored has to go first.
    fs::remove_all(restored());
    Machine machine(c.tank);
    host = std::make_unique<RestoreTestHost>();
    host->confirmAnswer = c.confirm;
    host->loader = {1, QChar(machine.driveLetter())};
    request.copy.targetFolder = target();
    // Cleared before each run, so that the check after it sees what this run set and not what an
    // earlier case left.
    state.gPlayChime = false;
    const RestoreOutcome outcome = doRestoreBackup(*host, request);
    EXPECT_EQ(outcome.endCode, c.endCode);
    EXPECT_EQ(results(), c.rows);
    EXPECT_TRUE(host->hasEvent(QString::fromUtf8(c.endLine)));
    EXPECT_EQ(machine.loader().rejectDiscs().size(), c.rejected.size());
    // Only these two endings, nothing in the tank or no log on the first disc, put a prompt before
    // the user. Stop and a wrong disc end with the event line alone.
    const bool fatal = c.endCode == 3 || c.endCode == 9;
    EXPECT_EQ(host->prompt_.asked.size(), fatal ? 1u : 0u);
    // The request asks for the chime in every case, yet among these endings the flag is set only
    // when a wrong disc ended the task, not after Stop, an empty tank or a missing log.
    EXPECT_EQ(state.gPlayChime, c.endCode == 8);
  }
}

/// Blanks the volume set of every volume descriptor of the disc image at `path`, as a backup
/// disc was written before the discs of a set bore its identity there.
void EraseVolumeSet(const fs::path& path) {
  constexpr std::streamoff kSector = 2048;
  // Volume descriptors start at sector 16, byte 32768 of the image, and follow one another sector
  // by sector.
  constexpr std::streamoff kFirstDescriptor = 16;
  // Offset and length of the volume set name within a descriptor: bytes 190 to 317 of the sector.
  // Nothing else in the sector changes.
  constexpr std::size_t kVolumeSetAt = 190;
  constexpr std::size_t kVolumeSetBytes = 128;
  std::fstream image(path, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(image.is_open());
  // The loop has no bound of its own. It ends at the terminator, or at a failed check when the
  // image runs out or a sector is no descriptor.
  for (std::streamoff sector = kFirstDescriptor;; ++sector) {
    std::string block(static_cast<std::size_t>(kSector), '\0');
    image.seekg(sector * kSector);
    ASSERT_TRUE(image.read(block.data(), kSector));
    ASSERT_EQ(block.substr(1, 5), "CD001");
    // Taken as unsigned because a plain char may be signed, and the terminator's 255 would then
    // read as -1.
    const auto type = static_cast<unsigned char>(block[0]);
    if (type == 255) return;  // the set terminator
    // Only primary (1) and supplementary (2) descriptors hold a volume set name; other kinds are
    // left as they are.
    if (type != 1 && type != 2) continue;
    // The primary descriptor in blanks, the Joliet one in blanks of two bytes.
    for (std::size_t k = 0; k < kVolumeSetBytes; ++k)
      block[kVolumeSetAt + k] = type == 2 && k % 2 == 0 ? '\0' : ' ';
    // The read has moved the position to the next sector, so it is set back to write over the same
    // one. A file stream also needs such a positioning between a read and a write.
    image.seekp(sector * kSector);
    ASSERT_TRUE(image.write(block.data(), kSector));
  }
}

/// A copy of the disc image `image` in `folder` under `name`, its volume set erased.
fs::path UnmarkedCopy(const fs::path& image, const QTemporaryDir& folder, const std::string& name) {
  // The change is made to a copy because other cases still need the marked image. The name must be
  // new in the folder, since copying does not overwrite.
  const fs::path copy = fs::path(folder.path().toStdString()) / name;
  fs::copy_file(image, copy);
  EraseVolumeSet(copy);
  return copy;
}

/// Files and their bytes.
using Held = std::pair<std::int64_t, std::int64_t>;

// Lets a test add the split file to the whole files of a disc: {3, 100} + {1, 50} is {4, 150}.
Held operator+(const Held& a, const Held& b) { return {a.first + b.first, a.second + b.second}; }

/// The whole files that `analysis` gives backup disc `disc`: their count and bytes.
Held HeldOn(const BackupAnalysis& analysis, std::int64_t disc) {
  // Starts at zero files and zero bytes. Pieces and the split file have row types of their own and
  // are left out, so a disc that holds nothing but a piece gives {0, 0}; callers add TheSplitFile
  // where the join ended.
  Held held;
  for (const LayoutRow& row : analysis.rows.mid(1))
    if (row.disc == disc && row.type == RowType::File) {
      ++held.first;
      held.second += row.size;
    }
  return held;
}

/// The one split file of `analysis`, as one file of its whole size.
Held TheSplitFile(const BackupAnalysis& analysis) {
  Held held;
  // The size in the split file's own row is that of the whole file, so its piece rows must not be
  // added to it.
  for (const LayoutRow& row : analysis.rows.mid(1))
    if (row.type == RowType::SplitFile) held = {held.first + 1, held.second + row.size};
  // A tree with no split file or with two would make every expectation built on this sum wrong, so
  // the count is checked here.
  EXPECT_EQ(held.first, 1) << "the set has one split file";
  return held;
}

// Discs of two backups of one project bear the same labels and the same names: a disc of the
// other backup is refused, or, on discs burned before the discs of a set bore the set's
// identity, a file of another size is an error row. Never "Success" for a file of another size
// or a split file joined from pieces of both.
TEST_F(RestoreTest, DiscsOfAnotherBackupOfTheProjectNeverRestoreAsGood) {
  writeThreeDiscTree(source_);
  // Taken now, because the source files are changed further down for the second backup.
  const auto firstTree = TreeOf(source_);
  const BackupDiscs first = burn();
  ASSERT_EQ(first.images.size(), 3u);
  // Path of the whole file that disc 3 holds. The layout gives the original name only where the
  // name on the disc differs, so an empty one means that the name on the disc is the file's own.
  QString wholeOnDisc3;
  for (const LayoutRow& row : first.analysis.rows.mid(1))
    if (row.disc == 3 && row.type == RowType::File)
      wholeOnDisc3 = row.originName.isEmpty() ? row.nameOnDisc : row.originName;
  ASSERT_FALSE(wholeOnDisc3.isEmpty());
  // Drops the item folder in front but keeps the slash: "item/name.txt" becomes "/name.txt", the
  // form in which the error rows are compared below.
  wholeOnDisc3 = wholeOnDisc3.mid(wholeOnDisc3.indexOf(u'/'));
  // The project backed up again once every file had grown.
  for (const auto& entry : fs::recursive_directory_iterator(source_))
    if (entry.is_regular_file()) std::ofstream(entry.path(), std::ios::app) << "later\n";
  const auto laterTree = TreeOf(source_);
  QTemporaryDir laterKeep, unmarkedKeep;
  // The second set needs its own keep folder, because its images have the same file names as those
  // of the first.
  const BackupDiscs later =
      BurnBackupDiscs({source_}, workDir_.path() + u'/', laterKeep.path().toStdString());
  // Six more bytes per file change every size but not the number of discs, so the labels of both
  // sets agree and only the set's identity or the sizes can tell them apart.
  ASSERT_EQ(later.images.size(), 3u);
  const auto unmarked = [&](const fs::path& image, const std::string& name) {
    return UnmarkedCopy(image, unmarkedKeep, name);
  };
  // Copies without the set's identity: the whole first set, and the third disc of the later one.
  const fs::path a1 = unmarked(first.images[0], "a1"), a2 = unmarked(first.images[1], "a2"),
                 a3 = unmarked(first.images[2], "a3"), b3 = unmarked(later.images[2], "b3");

  const QString incorrect = QStringLiteral("*|Error|Incorrect backup disc");
  // Begins with the separator so that a case can put the disc number in front, which is the disc
  // on which the join ended.
  const QString incomplete = QStringLiteral("|Split file incomplete: the existing file is kept|/big.bin");
  struct Case {
    const char* name;
    std::vector<sim::Disc> tank;
    std::int16_t endCode;
    QStringList rows;
    QStringList errors;
    // When true, the restored files are compared with the later tree, because that case starts
    // with the later backup's first disc.
    bool laterSet = false;  // the set of the first disc: its files may come back
  };
  // In the first three cases the identities differ, also when just one of the two discs has one,
  // and the disc is refused with code 8. In the last two no disc has an identity. The mixed set is
  // then read to its end, and the sizes in the log turn its big.bin and its whole file on disc 3
  // into two errors.
  const Case cases[] = {
      {"the third disc of the later backup",
       {written("x1", first.images[0]), written("x2", first.images[1]), written("y3", later.images[2])},
       8, {"1|Success|3 file(s) accessed", "2|Success|", incorrect}, {"3" + incomplete}},
      {"the later backup's first disc with the earlier one's second",
       {written("y1", later.images[0]), written("x2", first.images[1])},
       8, {"1|Success|3 file(s) accessed", incorrect}, {"2" + incomplete}, true},
      {"a first disc without the set's identity, later discs with it",
       {written("a1", a1), written("x2", first.images[1])},
       8, {"1|Success|3 file(s) accessed", incorrect}, {"2" + incomplete}},
      {"discs burned before discs bore their set",
       {written("a1", a1), written("a2", a2), written("a3", a3)},
       0, {"1|Success|3 file(s) accessed", "2|Success|", "3|Success|4 file(s) accessed"},
       {}},
      {"such discs of two backups",
       {written("a1", a1), written("a2", a2), written("b3", b3)},
       0, {"1|Success|3 file(s) accessed", "2|Success|", "3|Error|2 file(s) error"},
       {"3|Piece size differs from the Backup Log|/big.bin",
        "3|File size differs from the Backup Log: the existing file is kept|" + wholeOnDisc3}},
  };
  const QString item = QStringLiteral("/") + QString::fromStdString(source_.filename().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(restored());
    // Old files stand where both errors can strike, so that the message about the kept file
    // applies and their bytes show that they were not touched.
    writeFile(restored() / "big.bin", "old big\n");
    // The leading slash is taken off, since joining a path with an absolute one would drop the
    // target folder in front.
    writeFile(restored() / wholeOnDisc3.mid(1).toStdString(), "old\n");
    Machine machine(c.tank);
    const RestoreOutcome outcome = restore(machine);
    EXPECT_EQ(outcome.endCode, c.endCode);
    EXPECT_EQ(results(), c.rows);
    EXPECT_EQ(host->errorSummaries(target() + item), c.errors);
    for (const auto& [name, bytes] : TreeOf(restored())) {
      SCOPED_TRACE(name);
      // The first disc brings the log, so its backup decides which bytes a restored file may have.
      const auto& set = c.laterSet ? laterTree : firstTree;
      // Checked before at(), which would throw for an unknown name and hide which file it was.
      ASSERT_TRUE(set.contains(name));
      EXPECT_TRUE(bytes == set.at(name) || bytes == "old big\n" || bytes == "old\n")
          << "a file of the first disc's backup, or the old one";
    }
    EXPECT_EQ(leftoverTemporaries(), 0);
  }
}

// A user may restore part of a set; the end still names every disc that was not restored, with
// what it holds, and the set never reads as restored whole. A split file counts once, by its
// whole size, under the disc where its join ended: the disc whose piece did not come.
TEST_F(RestoreTest, TheEndNamesEveryDiscOfTheSetThatWasNotRestored) {
  writeThreeDiscTree(source_);
  const BackupDiscs discs = burn();
  ASSERT_EQ(discs.images.size(), 3u);
  // Builds the line expected for a disc. In the three-disc tree disc 2 holds no whole file, so
  // with the split file it reads 1 file, and disc 3 reads 1 file without the split file and 2 with
  // it.
  const auto line = [&](std::int64_t disc, bool splitFileEndedHere) {
    const auto [files, bytes] = HeldOn(discs.analysis, disc) +
                                (splitFileEndedHere ? TheSplitFile(discs.analysis) : Held{});
    return QStringLiteral("Backup %1/3 not restored: %2 file(s), %3")
        .arg(disc)
        .arg(files)
        .arg(framework::FormatSize(3, true, bytes));
  };
  const QString one = QStringLiteral("The backup set is not restored whole: 1 disc(s) not restored.");
  const QString two = QStringLiteral("The backup set is not restored whole: 2 disc(s) not restored.");
  struct Case {
    const char* name;
    std::vector<int> tank;  // the set's discs in the tank, by number
    // Presses Stop when the loading of disc 2 is announced, before anything of that disc is
    // copied.
    bool stopAtSecond;
    std::int16_t endCode;
    QStringList lines;
  };
  // When the tank runs out the code is still 0, so the lines alone tell that the set is not whole.
  // The split file moves with the end of its join: to disc 3 when that disc is missing, to disc 2
  // when disc 2 is the one that did not come.
  const Case cases[] = {
      {"the tank runs out before the last disc", {1, 2}, false, 0, {one, line(3, true)}},
      {"the third disc where the second belongs", {1, 3}, false, 8,
       {two, line(2, true), line(3, false)}},
      {"Stop at the second disc", {1, 2, 3}, true, 1, {two, line(2, true), line(3, false)}},
      {"the whole set", {1, 2, 3}, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(restored());
    std::vector<sim::Disc> tank;
    for (int disc : c.tank)
      tank.push_back(written("r" + std::to_string(disc), discs.images[static_cast<std::size_t>(disc - 1)]));
    Machine machine(tank);
    host = std::make_unique<RestoreTestHost>();
    host->loader = {1, QChar(machine.driveLetter())};
    if (c.stopAtSecond)
      host->onEvent = [&](const QString& event) {
        if (event == QStringLiteral("Load Disc #2")) state.gCancel = true;
      };
    request.copy.targetFolder = target();
    const RestoreOutcome outcome = doRestoreBackup(*host, request);
    EXPECT_EQ(outcome.endCode, c.endCode);
    // The filter finds the summary line as well as the line of each disc, in the order shown, and
    // must find nothing for the whole set.
    EXPECT_EQ(host->events.filter(QStringLiteral("not restored")), c.lines);
    if (!c.lines.isEmpty()) {
      EXPECT_TRUE(host->boldEvents.contains(c.lines.first()));
    }
  }
}

/// Eight files of 700 KiB, whole on their discs, and one of 2 MiB split over discs 1 and 2: disc
/// 2 holds the last piece of the split file and three whole files, disc 3 the last three.
void writeCutShortTree(const fs::path& source) {
  // Above 1 MiB, so it is split. Of the eight whole files three are on disc 2 and three on disc 3,
  // which leaves two on disc 1 beside the first piece.
  writeFile(source / "f03-big.bin", bytesOf(2 * kMiB, 'z'));
  // Each file has its own size, 716,801 to 716,808 bytes, and its own letter, so bytes that land
  // in the wrong file show in a comparison.
  for (int k = 1; k <= 8; ++k)
    writeFile(source / QStringLiteral("f%1.bin").arg(k, 2, 10, QChar(u'0')).toStdString(),
              bytesOf(700 * 1024 + static_cast<std::size_t>(k), static_cast<char>('a' + k)));
}

/// The whole files of backup disc `disc` that are not in `restored` with the bytes of their
/// source under `source`, but for those named in `kept`: their count and bytes.
Held LeftOn(const BackupAnalysis& analysis, std::int64_t disc, const fs::path& source,
            const fs::path& restored, const QStringList& kept) {
  // Judged by what is in the target and not by what the host was told, so that the figures in the
  // end lines are checked against an independent count.
  Held left;
  for (const LayoutRow& row : analysis.rows.mid(1)) {
    if (row.disc != disc || row.type != RowType::File) continue;
    const fs::path from = row.sourcePath.toStdString();
    // Compared by file name without the folder, which is enough because the tree of these tests is
    // flat.
    if (kept.contains(QString::fromStdString(from.filename().string()))) continue;
    const fs::path to = restored / fs::relative(from, source);
    const auto bytes = [](const fs::path& path) { return readFile(QString::fromStdString(path.string())); };
    // A missing file and one with other bytes both count as not restored. Existence is tested
    // first so that only a file that is there gets read.
    if (!fs::exists(to) || bytes(to) != bytes(from)) {
      ++left.first;
      left.second += row.size;
    }
  }
  return left;
}

// A disc cut short while its files are copied, by Stop or by a full target, is among the discs
// the end names, with what it did not restore; the discs after it with all they hold.
class CutShortTest : public RestoreTest {
 protected:
  // A fatal gtest check cannot stand in a constructor, so each test begins by checking that three
  // images were burned.
  CutShortTest() {
    writeCutShortTree(source_);
    discs_ = burn();
  }

  /// The whole file of disc 2 that is copied `nth` (from 1).
  QString wholeFileOfDisc2(int nth) const {
    // The layout rows of a disc stand in the order in which its files are copied, so the nth whole
    // file among them is the nth copied. With fewer files the name is empty, which callers check
    // before using it.
    QStringList names;
    for (const LayoutRow& row : discs_.analysis.rows.mid(1))
      if (row.disc == 2 && row.type == RowType::File)
        names << QString::fromStdString(fs::path(row.sourcePath.toStdString()).filename().string());
    return names.size() >= nth ? names[nth - 1] : QString();
  }
  QString secondOfDisc2() const { return wholeFileOfDisc2(2); }

  /// Stop while the second whole file of disc 2 is copied, after its first chunk.
  void stopWhileTheSecondOfDisc2IsCopied() {
    const QString second = secondOfDisc2();
    ASSERT_FALSE(second.isEmpty());
    // Kept in the fixture, because the host it belongs to is made later, in restoreAll. The name
    // is captured by value since the callback outlives this function.
    onFill_ = [this, second](int) {
      // The caption must name the file as well as the action: other files are copied on the same
      // disc, and their fills must not stop the task. The slash keeps a longer name with the same
      // ending from matching.
      if (host->progressCaption.startsWith(QStringLiteral("Copying - ")) &&
          host->progressCaption.endsWith(u'/' + second))
        state.gCancel = true;
    };
  }

  /// Restores the whole set, `onFill_` watching the progress bar.
  RestoreOutcome restoreAll() {
    Machine machine({written("r1", discs_.images[0]), written("r2", discs_.images[1]),
                     written("r3", discs_.images[2])});
    // Built here and not by restore(), so that the callback is in place before the run starts.
    host = std::make_unique<RestoreTestHost>();
    host->loader = {1, QChar(machine.driveLetter())};
    host->onFill = onFill_;
    request.copy.targetFolder = target();
    return doRestoreBackup(*host, request);
  }

  /// The task result of each row.
  QStringList taskResults() const {
    QStringList all;
    for (const auto& row : host->rows) all << row[Field::TaskResult];
    return all;
  }

  /// Disc 2 came back in part, and the end names it and disc 3 with what they left: the whole
  /// files not restored, leaving out those that the replace mode kept (`kept`), and the split
  /// file when its join ended on disc 2 without it (`splitFileLeftOn2`).
  void expectDiscs2And3Named(const QStringList& kept = {}, bool splitFileLeftOn2 = false) {
    const std::int64_t heldOn2 = HeldOn(discs_.analysis, 2).first;
    const Held leftOn2 = LeftOn(discs_.analysis, 2, source_, restored(), kept);
    // Both bounds are needed for the test to mean anything: with nothing left the cut came too
    // late, with everything left it came before the first copy. Normally one of the three whole
    // files is back, the second was interrupted and the third never begun, which leaves 2.
    EXPECT_GT(leftOn2.first, 0) << "disc 2 was cut short";
    EXPECT_LT(leftOn2.first, heldOn2) << "disc 2 was cut short inside its copying";
    QStringList lines{QStringLiteral("The backup set is not restored whole: 2 disc(s) not restored.")};
    // Index 0 is disc 2 and index 1 is disc 3, hence the disc - 2 below. The split file is added
    // to disc 2 alone, as its last piece lies there.
    const Held left[] = {
        leftOn2 + (splitFileLeftOn2 ? TheSplitFile(discs_.analysis) : Held{}),
        LeftOn(discs_.analysis, 3, source_, restored(), kept)};
    for (const std::int64_t disc : {2, 3}) {
      const auto [files, bytes] = left[disc - 2];
      lines << QStringLiteral("Backup %1/3 not restored: %2 file(s), %3")
                   .arg(disc)
                   .arg(files)
                   .arg(framework::FormatSize(3, true, bytes));
    }
    EXPECT_EQ(host->events.filter(QStringLiteral("not restored")), lines);
    // Nothing of disc 3 may have been copied, so what is left on it equals all that it holds.
    EXPECT_EQ(left[1], HeldOn(discs_.analysis, 3));
    EXPECT_EQ(leftoverTemporaries(), 0);
  }

  QString item() const { return u'/' + QString::fromStdString(source_.filename().string()) + u'/'; }

  BackupDiscs discs_;
  std::function<void(int)> onFill_;
};

TEST_F(CutShortTest, StopWhileDisc2IsCopied) {
  ASSERT_EQ(discs_.images.size(), 3u);
  stopWhileTheSecondOfDisc2IsCopied();
  const RestoreOutcome outcome = restoreAll();

  EXPECT_EQ(outcome.endCode, 1);
  // Disc 3 has no row at all, since it was never loaded; only the lines at the end name it.
  EXPECT_EQ(taskResults(), QStringList({"Success", "Stop"}));
  EXPECT_EQ(host->errorSummaries(target()),
            QStringList{"2|Write interrupted|" + item() + secondOfDisc2()});
  expectDiscs2And3Named();
}

// A file that the replace mode keeps on purpose is restored as the user chose: never among the
// files that a disc cut short after it did not restore.
TEST_F(CutShortTest, AFileTheReplaceModeKeepsIsNotAmongThoseNotRestored) {
  ASSERT_EQ(discs_.images.size(), 3u);
  const QString first = wholeFileOfDisc2(1);
  ASSERT_FALSE(first.isEmpty());
  const fs::path existing = restored() / first.toStdString();
  // These are the modes that can keep a file. Replace all would overwrite it, and there would be
  // nothing to leave out.
  for (const RestoreMode mode : {kConfirmReplace, kReplaceOlder, kSkipExisting}) {
    SCOPED_TRACE(static_cast<int>(mode));
    fs::remove_all(restored());
    writeFile(existing, "newer than the backup\n");
    // A day ahead of now makes the file newer than the backup, which is what the replace-older
    // mode needs to keep it; the other two modes do not depend on it.
    fs::last_write_time(existing, fs::file_time_type::clock::now() + std::chrono::hours(24));
    request.copy.mode = mode;
    stopWhileTheSecondOfDisc2IsCopied();
    const RestoreOutcome outcome = restoreAll();

    EXPECT_EQ(outcome.endCode, 1);
    EXPECT_EQ(readFile(QString::fromStdString(existing.string())), "newer than the backup\n");
    // No answers are scripted, and the host answers Keep when it has none. The split file is not
    // in the target, so it raises no question of its own.
    EXPECT_EQ(host->asked.size(), mode == kConfirmReplace ? 1u : 0u);
    expectDiscs2And3Named({first});
  }
}

// A split file whose join fails at its very end, on a disc then cut short, is among the files
// that disc did not restore, once, by its whole size.
TEST_F(CutShortTest, ASplitFileThatFailsAtItsEndIsAmongThoseNotRestored) {
  ASSERT_EQ(discs_.images.size(), 3u);
  // A folder stands in the split file's place: its pieces join, and the whole cannot be put there.
  fs::create_directories(restored() / "f03-big.bin" / "in the way");
  stopWhileTheSecondOfDisc2IsCopied();
  const RestoreOutcome outcome = restoreAll();

  EXPECT_EQ(outcome.endCode, 1);
  // The order shows when each failed: the split file gets its last piece before the second whole
  // file of disc 2 is begun.
  EXPECT_EQ(host->errorSummaries(target()),
            QStringList({"2|Access is denied.|" + item() + "f03-big.bin",
                         "2|Write interrupted|" + item() + secondOfDisc2()}));
  // Disc 2 is now short of three files: the interrupted one, the one after it and the split file.
  expectDiscs2And3Named({}, true);
}

TEST_F(CutShortTest, TheTargetFillsUpWhileDisc2IsCopied) {
  ASSERT_EQ(discs_.images.size(), 3u);
  // Room for disc 1, the split file and the first whole file of disc 2, not for the second.
  const SmallFileSystem small(target(), 4 * kMiB + kMiB / 2, false);
  // In KiB, 1400 of disc 1, 2048 of the split file and 700 of the first file on disc 2 make 4148
  // of the 4608 there are. The next 700 would make 4848, so the space ends inside that second
  // file.
  if (!small.mounted()) GTEST_SKIP() << small.reason();
  const RestoreOutcome outcome = restoreAll();

  EXPECT_EQ(outcome.endCode, 7);
  EXPECT_TRUE(host->hasEvent(QStringLiteral("Task stopped by insufficient drive space.")));
  // Like Stop, a full target ends the task within disc 2, so there is no third row; here the disc
  // reads Error instead of Stop.
  EXPECT_EQ(taskResults(), QStringList({"Success", "Error"}));
  EXPECT_EQ(host->errorSummaries(target()),
            QStringList{"2|There is not enough space on the disk.|" + item() + secondOfDisc2()});
  expectDiscs2And3Named();
}

TEST_F(RestoreTest, AMissingPieceLeavesTheOldTargetUntouched) {
  writeThreeDiscTree(source_);
  const BackupDiscs discs = burn();
  ASSERT_EQ(discs.images.size(), 3u);
  // The tank runs empty after disc 2: the last piece of big.bin never comes.
  writeFile(restored() / "big.bin", "old big\n");
  Machine machine({written("r1", discs.images[0]), written("r2", discs.images[1])});
  const RestoreOutcome outcome = restore(machine);
  // A tank that runs empty after the first disc is an ordinary end, so the failed join is told by
  // its error row and not by the code.
  EXPECT_EQ(outcome.endCode, 0);
  EXPECT_EQ(readFile(QString::fromStdString((restored() / "big.bin").string())), "old big\n");
  // The error is filed under disc 3, which was never loaded, because that is where the missing
  // piece belongs.
  EXPECT_EQ(host->errorSummaries(target()),
            QStringList{"3|Split file incomplete: the existing file is kept|/" +
                        QString::fromStdString(source_.filename().string()) + "/big.bin"});
  ASSERT_FALSE(host->errorRows.empty());
  EXPECT_EQ(host->errorRows[0].volumeId, QStringLiteral("Backup 3/3"))
      << "the label of the disc that was to hold the piece";
  EXPECT_EQ(results(), QStringList({"1|Success|3 file(s) accessed", "2|Success|"}))
      << "pieces of a file that was not restored are no files accessed";
  EXPECT_EQ(leftoverTemporaries(), 0);
}

TEST_F(RestoreTest, StopMidCopyLeavesNoPartialFile) {
  // Disc 1 holds the whole file (four chunks) and the first piece of the split one.
  writeFile(source_ / "a-whole.bin", bytesOf(kMiB, 'w'));
  // 2.5 MiB beside the whole file of 1 MiB exceed the 3 MiB of one disc, so the last piece goes to
  // a second disc.
  writeFile(source_ / "pieces.bin", bytesOf(2 * kMiB + kMiB / 2, 'p'));
  const BackupDiscs discs = burn();
  ASSERT_EQ(discs.images.size(), 2u);

  struct Case {
    const char* caption;  // Stop is pressed while the progress caption starts with it
    const char* stoppedFile;
  };
  // Whole files are shown as "Copying" and pieces as "Appending", so the two captions stop the
  // restore in its two ways of writing a file.
  for (const Case& c : {Case{"Copying", "a-whole.bin"}, Case{"Appending", "pieces.bin"}}) {
    SCOPED_TRACE(c.caption);
    fs::remove_all(restored());
    // Only the file that will be interrupted has an old version here, and its bytes must survive.
    writeFile(restored() / c.stoppedFile, "old\n");
    Machine machine({written("r1", discs.images[0]), written("r2", discs.images[1])});
    host = std::make_unique<RestoreTestHost>();
    host->loader = {1, QChar(machine.driveLetter())};
    host->onFill = [&, c](int) {
      // Stop comes at the first progress report under this caption, when the file is begun but not
      // finished.
      if (host->progressCaption.startsWith(QString::fromLatin1(c.caption))) state.gCancel = true;
    };
    request.copy.targetFolder = target();
    const RestoreOutcome outcome = doRestoreBackup(*host, request);
    EXPECT_EQ(outcome.endCode, 1);
    EXPECT_EQ(results(), QStringList{"1|Stop|Stopped by user"});
    EXPECT_EQ(host->errorSummaries(target()),
              QStringList{"1|Write interrupted|/" + QString::fromStdString(source_.filename().string()) +
                          "/" + c.stoppedFile});
    EXPECT_EQ(readFile(QString::fromStdString((restored() / c.stoppedFile).string())), "old\n");
    EXPECT_EQ(leftoverTemporaries(), 0);
    // The second disc stays in the tank, as the task ends with the disc in hand.
    EXPECT_EQ(machine.loader().tankCount(), 1u);
  }
}

TEST_F(RestoreTest, ACatalogueWithTraversalNamesWritesNothingOutsideTheTarget) {
  writeFile(source_ / "a.txt", "inside\n");
  const QString item = QString::fromStdString(source_.filename().string());
  // Lines that name a.txt on the disc but lead their copy elsewhere, and folders that climb.
  const QStringList hostile = {
      "2\t../escaped-folder/\t\t0\t1\t20240312100000\t\t\t\t1",
      "2\t" + item + "/a.txt\t../escaped.txt\t7\t2\t20240312100000\t\t\t\t1",
      "2\t" + item + "/a.txt\t/tmp/escaped-absolute.txt\t7\t2\t20240312100000\t\t\t\t1",
      "2\t" + item + "/a.txt\tC:/escaped.txt\t7\t2\t20240312100000\t\t\t\t1",
      "2\t" + item + "/a.txt\tsub/../../escaped.txt\t7\t2\t20240312100000\t\t\t\t1",
      "2\t../a.txt\t\t7\t2\t20240312100000\t\t\t\t1",
  };
  // The lines are added before the burn, so they are on the disc when the restore reads its log.
  // The size of 7 in those that name a.txt is its true size ("inside\n"), so it is the target
  // name, and not a size check, that must refuse them.
  const auto editLog = [&](const QString& path) {
    EditLogLines(path, [&](QList<QStringList>& lines) {
      for (const QString& line : hostile) lines << line.split(u'\t');
    });
  };
  const BackupDiscs discs = burn(editLog);
  ASSERT_EQ(discs.images.size(), 1u);

  // The target lies one level down in a folder of its own, so that a name climbing out by one
  // "../" would land in outer, where the comparison below sees it.
  const fs::path outer = fs::path(target().toStdString()) / "outer";
  fs::create_directories(outer / "target");
  Machine machine({written("r1", discs.images[0])});
  host = std::make_unique<RestoreTestHost>();
  host->loader = {1, QChar(machine.driveLetter())};
  // This replaces the fixture's usual target, which is why restore() is not used here.
  request.copy.targetFolder = QString::fromStdString((outer / "target").string());
  doRestoreBackup(*host, request);

  EXPECT_EQ(readFile(QString::fromStdString((outer / "target" / source_.filename() / "a.txt").string())),
            "inside\n");
  EXPECT_EQ(TreeOf(outer).size(), TreeOf(outer / "target").size() + 1) << "only target/ itself";
  EXPECT_FALSE(fs::exists("/tmp/escaped-absolute.txt"));
  // One row for each of the six added lines. The genuine line of a.txt is still restored.
  EXPECT_EQ(host->errorRows.size(), 6u);
  for (const auto& row : host->errorRows)
    EXPECT_EQ(row.error, QStringLiteral("Name refused: it leads outside the target folder"));
  ASSERT_EQ(host->rows.size(), 1u);
  EXPECT_EQ(host->rows[0][Field::TaskResult], QStringLiteral("Error")) << "failures make an error";
  EXPECT_TRUE(host->rows[0][Field::Note].endsWith(QStringLiteral("6 file(s) error")));
}

TEST_F(RestoreTest, AFullTargetDriveEndsTheTaskAndKeepsTheOldFile) {
  writeThreeDiscTree(source_);
  const BackupDiscs discs = burn();
  writeFile(restored() / "big.bin", "old big\n");
  Machine machine({written("r1", discs.images[0]), written("r2", discs.images[1])});
  // The target drive fills up at 512 KiB a file: writes beyond fail as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  // The limit belongs to the whole process, so the old one is kept and put back as soon as the
  // restore returns.
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  // Only the soft limit is lowered, since an ordinary process could not raise a lowered hard limit
  // again. It is set after the burn, whose images are larger than 512 KiB. The small files of the
  // tree fit; the first piece of big.bin does not.
  small.rlim_cur = 512 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const RestoreOutcome outcome = restore(machine);
  ::setrlimit(RLIMIT_FSIZE, &previous);

  EXPECT_EQ(outcome.endCode, 7);
  EXPECT_TRUE(host->hasEvent(QStringLiteral("Task stopped by insufficient drive space.")));
  ASSERT_EQ(host->rows.size(), 1u);
  EXPECT_EQ(host->rows[0][Field::TaskResult], QStringLiteral("Error"));
  EXPECT_EQ(readFile(QString::fromStdString((restored() / "big.bin").string())), "old big\n");
  ASSERT_FALSE(host->errorRows.empty());
  EXPECT_EQ(host->errorRows.back().error, QStringLiteral("There is not enough space on the disk."));
  EXPECT_EQ(machine.loader().tankCount(), 1u) << "the task ends after the disc in hand";
  EXPECT_EQ(leftoverTemporaries(), 0);
}

TEST_F(RestoreTest, ATargetThatIsAFileIsRefused) {
  const QString file = target() + QStringLiteral("/plain.txt");
  writeFile(file.toStdString(), "data\n");
  // The tank is empty because the refusal has to come before any disc is asked for.
  Machine machine(std::vector<sim::Disc>{});
  host = std::make_unique<RestoreTestHost>();
  host->loader = {1, QChar(machine.driveLetter())};
  request.copy.targetFolder = file;
  const RestoreOutcome outcome = doRestoreBackup(*host, request);
  // A refusal shows in started, not in an end code: the task never began.
  EXPECT_FALSE(outcome.started);
  EXPECT_TRUE(host->rows.empty());
  EXPECT_FALSE(host->hasEvent(QStringLiteral("Load Disc #1"))) << "no disc is loaded";
  EXPECT_EQ(readFile(file), "data\n");
}

// A target folder the restore cannot write into is refused before the first disc is loaded,
// not found out file by file on every disc of the set.
TEST_F(RestoreTest, ATargetThatCannotBeWrittenIsRefusedBeforeAnyDiscIsLoaded) {
  const UnwritableFolder folder;
  if (!folder.ready()) GTEST_SKIP() << folder.reason();
  writeFile(source_ / "a.txt", "a\n");
  const BackupDiscs discs = burn();
  Machine machine({written("r1", discs.images[0])});
  host = std::make_unique<RestoreTestHost>();
  host->loader = {1, QChar(machine.driveLetter())};
  request.copy.targetFolder = folder.path();
  const RestoreOutcome outcome = doRestoreBackup(*host, request);
  EXPECT_FALSE(outcome.started);
  // The complete list of events is compared, so not even the message of a first loading may
  // appear.
  EXPECT_EQ(host->events, QStringList{"Error: The target '" + folder.path() + "' cannot be written."});
  EXPECT_TRUE(host->rows.empty());
  EXPECT_TRUE(host->errorRows.empty());
  EXPECT_EQ(machine.loader().tankCount(), 1u) << "no disc is loaded";
  // Finding out that the folder cannot be written must not leave anything in it.
  EXPECT_TRUE(fs::is_empty(folder.path().toStdString()));
}

/// The permission bits and modification second of every file and folder under `root`.
std::map<std::string, std::pair<fs::perms, std::int64_t>> LooksOf(const fs::path& root) {
  std::map<std::string, std::pair<fs::perms, std::int64_t>> looks;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat status {};
    // lstat looks at the entry itself, so a link would show its own data and not those of its
    // target.
    EXPECT_EQ(::lstat(entry.path().c_str(), &status), 0);
    // The mask keeps the set-user, set-group and sticky bits beside the usual nine. Times are
    // compared in whole seconds.
    looks[fs::relative(entry.path(), root).string()] = {
        fs::perms(status.st_mode & 07777), static_cast<std::int64_t>(status.st_mtime)};
  }
  return looks;
}

void setTime(const fs::path& path, std::int64_t seconds) {
  // The first entry is the access time and the second the modification time; both get the same
  // value.
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST_F(RestoreTest, EveryFileComesBackWithItsBytesPermissionsAndTimes) {
  constexpr std::int64_t kOld = 1000000000;  // 2001
  // These names differ in case alone, as do the folders Docs and docs, which even hold a file of
  // the same name. A restore that folded case would lose one of each pair.
  writeFile(source_ / "Report.txt", "upper case\n");
  writeFile(source_ / "report.txt", "lower case\n");
  writeFile(source_ / "Docs" / "x.txt", "Docs\n");
  writeFile(source_ / "docs" / "x.txt", "docs\n");
  // Close to the 255 bytes a Linux file name may have, so a temporary name formed by adding more
  // than 5 bytes to it could not be created.
  const std::string longName = std::string(246, 'L') + ".txt";  // 250 bytes
  writeFile(source_ / "Docs" / longName, "long name\n");
  writeFile(source_ / "run.sh", "#!/bin/sh\necho hi\n");
  writeFile(source_ / "readonly.txt", "read only\n");
  writeFile(source_ / "private.txt", "backed up\n");
  fs::create_directories(source_ / "Old" / "Older");
  writeFile(source_ / "Old" / "Older" / "deep.txt", "deep\n");
  fs::permissions(source_ / "run.sh", fs::perms(0755));
  fs::permissions(source_ / "readonly.txt", fs::perms(0444));
  fs::permissions(source_ / "private.txt", fs::perms(0644));
  // Each entry gets a time one hour after the one before it, so two entries whose times were
  // exchanged would show.
  std::int64_t stamp = kOld;
  for (const auto& entry : fs::recursive_directory_iterator(source_))
    if (!entry.is_directory()) setTime(entry.path(), stamp += 3600);
  // Creating a file in a folder renews the folder's time. These can therefore match only if the
  // restore sets folder times after the files are in place.
  for (const char* folder : {"Docs", "docs", "Old/Older", "Old"}) setTime(source_ / folder, stamp += 3600);
  const BackupDiscs discs = burn();
  ASSERT_EQ(discs.images.size(), 1u);

  // The private file exists in the target already, readable by its owner alone.
  writeFile(restored() / "private.txt", "old private\n");
  // Stricter than the 0644 of the source, so the comparison below fails if the old file's
  // permissions survive the replacement.
  fs::permissions(restored() / "private.txt", fs::perms(0600));
  Machine machine({written("r1", discs.images[0])});
  const RestoreOutcome outcome = restore(machine);
  EXPECT_EQ(outcome.endCode, 0);
  EXPECT_TRUE(host->errorRows.empty()) << host->errorSummaries(target()).join(u'\n').toStdString();
  // Nine files: four that differ in case, the long name, run.sh, readonly.txt, private.txt and
  // deep.txt. Folders are not counted.
  EXPECT_EQ(results(), QStringList{"1|Success|9 file(s) accessed"});
  EXPECT_EQ(TreeOf(restored()), TreeOf(source_));
  EXPECT_EQ(LooksOf(restored()), LooksOf(source_)) << "a replaced file takes the disc's too";
}

// Files a user named like temporaries, ours or those of earlier versions, in the folders that a
// restore writes into, and where it replaces files, stay as they are.
TEST_F(RestoreTest, AUsersFilesNamedLikeTemporariesStay) {
  writeFile(source_ / "a.txt", "backed up a\n");
  writeFile(source_ / "Docs" / "b.txt", "backed up b\n");
  const BackupDiscs discs = burn();
  const fs::path usersFiles[] = {
      restored() / ".mbrs-Budget", restored() / ".mbrs-a1B2c3", restored() / ".a.txt.restoring-1-0",
      restored() / "Docs" / ".mirabant-Budget", restored() / "Docs" / ".mirabant-0000000000000001"};
  for (const fs::path& file : usersFiles) writeFile(file, "the user's\n");
  // An old a.txt makes the restore replace a file in the very folder where the user's look-alikes
  // stand.
  writeFile(restored() / "a.txt", "old a\n");
  Machine machine({written("r1", discs.images[0])});
  const RestoreOutcome outcome = restore(machine);
  EXPECT_EQ(outcome.endCode, 0);
  EXPECT_TRUE(host->errorRows.empty()) << host->errorSummaries(target()).join(u'\n').toStdString();
  EXPECT_EQ(readFile(QString::fromStdString((restored() / "a.txt").string())), "backed up a\n");
  for (const fs::path& file : usersFiles)
    EXPECT_EQ(readFile(QString::fromStdString(file.string())), "the user's\n") << file;
}

TEST_F(RestoreTest, NothingIsWrittenThroughALinkPlantedInTheTarget) {
  writeFile(source_ / "a.txt", "backed up a\n");
  writeFile(source_ / "Docs" / "b.txt", "backed up b\n");
  const BackupDiscs discs = burn();
  QTemporaryDir outsideDir;
  const fs::path outside(outsideDir.path().toStdString());
  writeFile(outside / "victim.txt", "precious\n");
  fs::create_directories(outside / "folder");
  fs::create_directories(restored());
  // One link stands in the place of a file and one in the place of a folder, since a write could
  // leave the target through either.
  fs::create_symlink(outside / "victim.txt", restored() / "a.txt");
  fs::create_directory_symlink(outside / "folder", restored() / "Docs");

  // The links are not planted again for the second mode, so the first pass must have left them as
  // they were.
  for (const RestoreMode mode : {kReplaceAll, kReplaceOlder}) {
    SCOPED_TRACE(mode);
    request.copy.mode = mode;
    Machine machine({written("r1", discs.images[0])});
    restore(machine);
    EXPECT_EQ(readFile(QString::fromStdString((outside / "victim.txt").string())), "precious\n");
    EXPECT_TRUE(fs::is_empty(outside / "folder"));
    EXPECT_TRUE(fs::is_symlink(restored() / "a.txt"));
    const QString item = QString::fromStdString(source_.filename().string());
    const QString link = QStringLiteral("A symbolic link is in the way: nothing is written through it");
    // The folder gets a row of its own as well as the file inside it, so two files and one folder
    // make 3 errors.
    EXPECT_EQ(host->errorSummaries(target()),
              QStringList({"1|" + link + "|/" + item + "/Docs", "1|" + link + "|/" + item + "/Docs/b.txt",
                           "1|" + link + "|/" + item + "/a.txt"}));
    EXPECT_EQ(results(), QStringList{"1|Failed|None restored, 3 file(s) error"});
  }
}

TEST_F(RestoreTest, SkipBoxesDecideOverFilesOpenElsewhereOrOwnedByTheSystem) {
  writeFile(source_ / "a.txt", "new a\n");
  const BackupDiscs discs = burn();
  const fs::path existing = restored() / "a.txt";
  // Files of the account running the test are not system files, even when that account is root:
  // the first case expects its own file to be written with both boxes on.
  const std::uint32_t self = ::geteuid();
  // A low account number other than the runner's own.
  const std::uint32_t systemAccount = self == 2 ? 3 : 2;

  struct Case {
    const char* name;
    RestoreMode mode;
    bool skipOpen;
    bool skipSystem;
    bool heldOpen;
    std::uint32_t owner;
    bool written;
  };
  // The pairs with the box on and off show that the box decides. The last case shows that replace
  // all writes over such files even with both boxes on.
  const Case cases[] = {
      {"older, the runner's own file", kReplaceOlder, true, true, false, self, true},
      {"older, a system account's file", kReplaceOlder, false, true, false, systemAccount, false},
      {"older, a system file, box off", kReplaceOlder, false, false, false, systemAccount, true},
      {"confirm, a system account's file", kConfirmReplace, false, true, false, systemAccount, false},
      {"older, open elsewhere", kReplaceOlder, true, false, true, self, false},
      {"confirm, open elsewhere", kConfirmReplace, true, false, true, self, false},
      {"older, open elsewhere, box off", kReplaceOlder, false, false, true, self, true},
      {"replace all, open and system", kReplaceAll, true, true, true, systemAccount, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.owner != self && self != 0) continue;  // another owner needs root
    fs::remove_all(restored());
    writeFile(existing, "old a\n");
    // Far older than the backup, so the replace-older mode would write the file; where it stays, a
    // skip box kept it.
    setTime(existing, 1000000000);
    ASSERT_EQ(::chown(existing.c_str(), c.owner, 0), 0);
    // The file is held open by another process, as its standard input, for as long as sleep runs.
    QProcess holder;
    if (c.heldOpen) {
      holder.setStandardInputFile(QString::fromStdString(existing.string()));
      holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
      ASSERT_TRUE(holder.waitForStarted());
    }
    request.copy.mode = c.mode;
    request.copy.skipOpen = c.skipOpen;
    request.copy.skipSystem = c.skipSystem;
    Machine machine({written("r1", discs.images[0])});
    host = std::make_unique<RestoreTestHost>();
    // The script would answer Replace. If a skipped file were asked about, it would be overwritten
    // and the case would fail.
    host->replaceAnswers = {ReplaceAnswer::Replace};
    host->loader = {1, QChar(machine.driveLetter())};
    request.copy.targetFolder = target();
    doRestoreBackup(*host, request);
    // Ended after every case, so that the file is not still held open when the next one begins.
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(readFile(QString::fromStdString(existing.string())), c.written ? "new a\n" : "old a\n");
    EXPECT_EQ(results(), QStringList{c.written ? "1|Success|1 file(s) accessed" : "1|Success|1 file(s) skipped"});
    if (!c.written) {
      EXPECT_TRUE(host->asked.empty()) << "a skipped file is not asked about";
    }
  }
}

TEST_F(RestoreTest, ACorruptLogEndsInErrorRowsAndLeavesEveryExistingFileIntact) {
  const std::string split = bytesOf(3 * kMiB + kMiB / 2, 's');
  writeFile(source_ / "a.txt", "new a\n");
  writeFile(source_ / "split.bin", split);
  using Lines = QList<QStringList>;
  const QString incomplete = QStringLiteral("Split file incomplete: the existing file is kept");
  const QString disagree = QStringLiteral("Split file lines of the Backup Log disagree: not restored");
  const QString pieceSize = QStringLiteral("Piece size differs from the Backup Log");
  const QString listedAgain = QStringLiteral("Listed again on this disc in the Backup Log: not restored again");
  struct Case {
    const char* name;
    // Changes the log after the layout is made and before the burn: the discs hold the files as
    // laid out, and only the log tells something else.
    std::function<void(Lines&)> edit;
    QStringList errors;       // "disc|error|file name"
    bool splitWritten;        // else the old file stays
    bool aWritten = true;
  };
  // Type 3 is the line of a split file and its pieces follow as type 4. Field 3 is the size and
  // field 6 the piece count or piece number; in a piece line fields 7 and 8 are its first and last
  // byte, counted from 1.
  const auto splitLine = [](Lines& lines) { return LogLineOf(lines, QStringLiteral("split.bin/"), QStringLiteral("3")); };
  const Case cases[] = {
      {"a whole file turned into a split file of no pieces and no bytes",
       [](Lines& lines) {
         QStringList& line = lines[LogLineOf(lines, QStringLiteral("a.txt"), QStringLiteral("2"))];
         line[3] = QStringLiteral("0");
         line[4] = QStringLiteral("3");
         line[6] = QStringLiteral("0");
       },
       {"1|" + disagree + "|a.txt"}, true, false},
      {"a piece count beyond what the lines hold",
       [&](Lines& lines) { lines[splitLine(lines)][6] = QStringLiteral("2147483647"); },
       {"1|" + disagree + "|split.bin"}, false},
      {"a size that the pieces do not add up to",
       [&](Lines& lines) { lines[splitLine(lines)][3] = QString::number(split.size() + 1); },
       {"1|" + disagree + "|split.bin"}, false},
      {"pieces cut elsewhere than on the disc",
       [&](Lines& lines) {
         // Ends the first piece 10 bytes early and starts the second right behind it. The lines
         // still agree with one another, so the error comes only from the size of the piece on the
         // disc.
         const int first = splitLine(lines) + 1;
         const qint64 cut = lines[first][8].toLongLong() - 10;
         lines[first][8] = QString::number(cut);
         lines[first + 1][7] = QString::number(cut + 1);
       },
       {"1|" + pieceSize + "|split.bin"}, false},
      {"a piece that does not start where the one before ended",
       [&](Lines& lines) {
         // Leaves a gap of one byte between the pieces, which the lines alone give away.
         const int second = splitLine(lines) + 2;
         lines[second][7] = QString::number(lines[second][7].toLongLong() + 1);
       },
       {"1|" + disagree + "|split.bin"}, false},
      {"pieces numbered out of turn",
       [&](Lines& lines) {
         // The pieces now read 2, 1 while their byte positions still rise.
         const int first = splitLine(lines) + 1;
         std::swap(lines[first][6], lines[first + 1][6]);
       },
       {"1|" + disagree + "|split.bin"}, false},
      {"a split-file line again while the first waits for its next disc",
       [&](Lines& lines) {
         // Repeats the split file's line and its piece lines at the end of the log. The repetition
         // is refused, and the join already begun goes on and completes on disc 2.
         const int at = splitLine(lines);
         Lines again{lines[at]};
         for (int k = at + 1; k < lines.size() && lines[k][4] == u"4"; ++k) again << lines[k];
         lines += again;
       },
       {"1|" + listedAgain + "|split.bin"}, true},
      {"another split file while the first waits for its next disc",
       [&](Lines& lines) {
         // Field 2, the original name, sends the same pieces to other.bin. Two joins are not kept
         // open together: the second start ends the first as incomplete, and the old split.bin
         // stays.
         const int at = splitLine(lines);
         Lines another{lines[at]};
         another[0][2] = QString(another[0][1]).replace(QStringLiteral("split.bin/"), QStringLiteral("other.bin"));
         for (int k = at + 1; k < lines.size() && lines[k][4] == u"4"; ++k) another << lines[k];
         lines += another;
       },
       {"1|" + incomplete + "|split.bin"}, false},
      {"a whole file's size that its disc does not hold",
       [](Lines& lines) {
         // "new a\n" has 6 bytes and the log now says 7.
         QStringList& line = lines[LogLineOf(lines, QStringLiteral("a.txt"), QStringLiteral("2"))];
         line[3] = QString::number(line[3].toLongLong() + 1);
       },
       {"1|File size differs from the Backup Log: the existing file is kept|a.txt"}, true, false},
      {"sizes at the largest number",
       [](Lines& lines) {
         // The largest 64-bit number in two item lines and in the summary: adding any two of them
         // would overflow. The second line of a.txt is refused as listed again.
         const int at = LogLineOf(lines, QStringLiteral("a.txt"), QStringLiteral("2"));
         lines[at][3] = QStringLiteral("9223372036854775807");
         lines << lines[at];
         lines[0][3] = QStringLiteral("9223372036854775807");
         lines[0][2] = QStringLiteral("9223372036854775807");
       },
       {"1|File size differs from the Backup Log: the existing file is kept|a.txt",
        "1|" + listedAgain + "|a.txt"},
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case burns its own set, whose images have the same names as those of the case before.
    QTemporaryDir keep;
    const BackupDiscs discs = BurnBackupDiscs({source_}, workDir_.path() + u'/', keep.path().toStdString(),
                                              [&](const QString& path) { EditLogLines(path, c.edit); });
    ASSERT_EQ(discs.images.size(), 2u);
    fs::remove_all(restored());
    writeFile(restored() / "split.bin", "old split\n");
    writeFile(restored() / "a.txt", "old a\n");
    Machine machine({written("r1", discs.images[0]), written("r2", discs.images[1])});
    restore(machine);
    QStringList errors;
    for (const auto& row : host->errorRows)
      errors << row.disc + u'|' + row.error + u'|' + QFileInfo(row.path).fileName();
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(readFile(QString::fromStdString((restored() / "split.bin").string())),
              c.splitWritten ? split : "old split\n");
    EXPECT_EQ(readFile(QString::fromStdString((restored() / "a.txt").string())),
              c.aWritten ? "new a\n" : "old a\n");
    EXPECT_EQ(leftoverTemporaries(), 0);
    if (!c.errors.isEmpty()) {
      EXPECT_EQ(host->rows[0][Field::TaskResult], QStringLiteral("Error"));
    }
  }
}

// A file that is not restored keeps an existing file of its name, and its error row says so
// only where there is one.
TEST_F(RestoreTest, AnErrorRowSaysAnExistingFileIsKeptOnlyWhereThereIsOne) {
  writeFile(source_ / "a.txt", "new a\n");
  writeFile(source_ / "split.bin", bytesOf(3 * kMiB + kMiB / 2, 's'));
  // The log gives a.txt a size its disc does not hold; the second disc, with the last piece of
  // split.bin, never comes.
  const BackupDiscs discs = burn([](const QString& path) {
    EditLogLines(path, [](QList<QStringList>& lines) {
      QStringList& line = lines[LogLineOf(lines, QStringLiteral("a.txt"), QStringLiteral("2"))];
      // One byte more than the disc holds, so a.txt fails on the first disc whether or not an old
      // file exists.
      line[3] = QString::number(line[3].toLongLong() + 1);
    });
  });
  ASSERT_EQ(discs.images.size(), 2u);
  const QString item = QStringLiteral("/") + QString::fromStdString(source_.filename().string());

  const std::pair<const char*, const char*> oldFiles[] = {{"a.txt", "old a\n"},
                                                          {"split.bin", "old split\n"}};
  // The same set is restored twice; only the old files differ, so a difference between the
  // messages can come from nothing else.
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "old files in the target" : "nothing in the target");
    fs::remove_all(restored());
    if (existing)
      for (const auto& [name, bytes] : oldFiles) writeFile(restored() / name, bytes);
    Machine machine({written("r1", discs.images[0])});
    restore(machine);
    const QString outcome = existing ? QStringLiteral("the existing file is kept")
                                     : QStringLiteral("not restored");
    EXPECT_EQ(host->errorSummaries(target() + item),
              QStringList({"1|File size differs from the Backup Log: " + outcome + "|/a.txt",
                           "2|Split file incomplete: " + outcome + "|/split.bin"}));
    for (const auto& [name, bytes] : oldFiles) {
      const fs::path file = restored() / name;
      // In the round without old files nothing may appear under these names, not even a partial
      // file.
      EXPECT_EQ(fs::exists(file), existing) << name;
      if (existing) {
        EXPECT_EQ(readFile(QString::fromStdString(file.string())), bytes) << name;
      }
    }
    EXPECT_EQ(leftoverTemporaries(), 0);
  }
}

/// Sets or clears the immutable flag of `path`: not even root may then add or rename a file in
/// it, which stands in for a folder whose permissions refuse the copy.
void setImmutable(const fs::path& path, bool on) {
  // Opened as a folder, so a path that is missing or is a file fails the check below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  long flags = 0;
  ASSERT_EQ(::ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
  // The flags are read, changed and written back, so the folder's other flags stay. Whoever sets
  // this one must clear it again, or the tree cannot be deleted.
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~static_cast<long>(FS_IMMUTABLE_FL));
  ASSERT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
  ::close(fd);
}

TEST_F(RestoreTest, EveryFailureOfADiscTheLoaderOrTheTargetHasItsRow) {
  writeThreeDiscTree(source_);
  const BackupDiscs set = burn();
  ASSERT_EQ(set.images.size(), 3u);
  // A set of three discs from another tree: its discs bear the same labels.
  QTemporaryDir otherSource;
  QTemporaryDir otherKeep;
  // The same tree in a folder of another name: the labels agree with those of the first set, but
  // the item's paths on the disc do not.
  writeThreeDiscTree(otherSource.path().toStdString());
  const BackupDiscs other = BurnBackupDiscs({otherSource.path().toStdString()}, workDir_.path() + u'/',
                                            otherKeep.path().toStdString());
  // A set whose log's summary does not start with 0.
  QTemporaryDir badKeep;
  const BackupDiscs badLog = BurnBackupDiscs(
      {source_}, workDir_.path() + u'/', badKeep.path().toStdString(), [](const QString& path) {
        EditLogLines(path, [](QList<QStringList>& lines) { lines[0][0] = QStringLiteral("5"); });
      });
  const fs::path& d1 = set.images[0];
  const fs::path& d2 = set.images[1];
  const fs::path& d3 = set.images[2];
  // Discs burned before the discs of a set bore its identity.
  QTemporaryDir unmarkedKeep;
  const auto unmarked = [&](const fs::path& image, const std::string& name) {
    return UnmarkedCopy(image, unmarkedKeep, name);
  };
  const QString incomplete = QStringLiteral("Split file incomplete: the existing file is kept");
  const QString noPath = QStringLiteral("The system cannot find the path specified.");
  const QString denied = QStringLiteral("Access is denied.");

  struct Case {
    const char* name;
    std::vector<sim::Disc> tank;
    bool separate;
    // Called when the machine and the host exist and the old tree is gone, so it can plant folders
    // in the target and hang a callback on the new host.
    std::function<void(Machine&)> arm;  // before the restore
    std::int16_t endCode;
    QStringList rows;
    QStringList errors;  // "disc|error|path under the restored item"
    const char* endLine;
    std::size_t rejected;
  };
  // Without a set identity the foreign disc passes by its label, but holds none of the log's
  // files: it reads "No backup data", is not rejected and does not end the task. With its identity
  // it is refused with 8. With bad discs not separated, a wrong disc keeps its number and stays
  // out of the rejects.
  const Case cases[] = {
      {"an invalid log on the first disc", {written("x1", badLog.images[0])}, true, {}, 9,
       {"1|Error|Backup Log file format error."}, {}, "Unable to read Backup Log on first disc.", 0},
      {"an unknown disc type", {written("x1", d1), {"u", 0x43, DiscState::Closed, d2}}, true, {}, 8,
       {"1|Success|3 file(s) accessed", "*|Error|Unknown disc type."}, {"2|" + incomplete + "|/big.bin"},
       "Task stopped by incorrect backup disc.", 1},
      {"the right label without data",
       {written("x1", unmarked(d1, "x1")), written("o2", unmarked(other.images[1], "o2"))}, true, {},
       0, {"1|Success|3 file(s) accessed", "2|Error|No backup data"}, {"2|" + incomplete + "|/big.bin"},
       "Task complete.", 0},
      {"a disc of another set", {written("x1", d1), written("o2", other.images[1])}, true, {}, 8,
       {"1|Success|3 file(s) accessed", "*|Error|Incorrect backup disc"},
       {"2|" + incomplete + "|/big.bin"}, "Task stopped by incorrect backup disc.", 1},
      {"a wrong disc, bad discs not separated", {written("x1", d1), written("x3", d3)}, false, {}, 8,
       {"1|Success|3 file(s) accessed", "2|Error|Incorrect backup disc"}, {"2|" + incomplete + "|/big.bin"},
       "Task stopped by incorrect backup disc.", 0},
      {"the loader fails at the second disc",
       {written("x1", d1), written("x2", d2), written("x3", d3)}, true,
       [&](Machine& machine) {
         // The fault is set when disc 2 is announced, so disc 1 has been restored by then and
         // keeps its row.
         host->onEvent = [&machine](const QString& line) {
           if (line == QStringLiteral("Load Disc #2"))
             machine.loader().setFault(sim::Fault(sim::FaultKind::WrongReply));
         };
       },
       2, {"1|Success|3 file(s) accessed"}, {"2|" + incomplete + "|/big.bin"},
       "Task interrupted by device error.", 0},
      {"Stop while a split file waits for its next disc",
       {written("x1", d1), written("x2", d2), written("x3", d3)}, true,
       [&](Machine&) {
         host->onEvent = [&](const QString& line) {
           if (line == QStringLiteral("Load Disc #2")) state.gCancel = true;
         };
       },
       1, {"1|Success|3 file(s) accessed", "2|Stop|Stopped by user."}, {}, "Task stopped by user.", 0},
      {"a folder whose permissions refuse the copy",
       {written("x1", d1), written("x2", d2), written("x3", d3)}, true,
       [&](Machine&) {
         // The folder exists beforehand and takes no new file, so a.txt fails and disc 1 counts 2
         // files instead of 3.
         fs::create_directories(restored() / "Docs" / "Deep");
         setImmutable(restored() / "Docs" / "Deep", true);
       },
       0, {"1|Error|2 file(s) accessed, 1 file(s) error", "2|Success|",
           "3|Success|4 file(s) accessed"},
       {"1|" + denied + "|/Docs/Deep/a.txt"}, "Task complete.", 0},
      {"a folder whose permissions cannot be set to the disc's",
       {written("x1", d1), written("x2", d2), written("x3", d3)}, true,
       [&](Machine&) {
         // Nothing has to be written into this folder, but its mode of 0700 must change. That
         // failure gets an error row, yet the disc still reads Success with its 3 files.
         fs::create_directories(restored() / "Docs" / "Empty");
         fs::permissions(restored() / "Docs" / "Empty", fs::perms(0700));
         setImmutable(restored() / "Docs" / "Empty", true);
       },
       0, {"1|Success|3 file(s) accessed", "2|Success|", "3|Success|4 file(s) accessed"},
       {"1|" + denied + "|/Docs/Empty"}, "Task complete.", 0},
      {"a file where a folder is to be made",
       {written("x1", d1), written("x2", d2), written("x3", d3)}, true,
       [&](Machine&) { writeFile(restored() / "Docs", "a file\n"); },
       0, {"1|Error|1 file(s) accessed, 5 file(s) error", "2|Success|",
           "3|Success|4 file(s) accessed"},
       {"1|" + noPath + "|/Docs", "1|" + noPath + "|/Docs/Deep", "1|" + noPath + "|/Docs/Deep/a.txt",
        "1|" + noPath + "|/Docs/Empty", "1|" + noPath + "|/Docs/empty.txt"},
       "Task complete.", 0},
  };
  const QString item = QStringLiteral("/") + QString::fromStdString(source_.filename().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(restored());
    writeFile(restored() / "big.bin", "old big\n");
    request.separateBadDisc = c.separate;
    Machine machine(c.tank);
    host = std::make_unique<RestoreTestHost>();
    host->loader = {1, QChar(machine.driveLetter())};
    request.copy.targetFolder = target();
    if (c.arm) c.arm(machine);
    const RestoreOutcome outcome = doRestoreBackup(*host, request);
    // Cleared before the checks and for every case, because neither the next case's clean-up nor
    // the end of the test could delete an immutable folder. The folder test passes over those that
    // this case never made.
    for (const char* folder : {"Deep", "Empty"})
      if (fs::is_directory(restored() / "Docs" / folder)) setImmutable(restored() / "Docs" / folder, false);
    EXPECT_EQ(outcome.endCode, c.endCode);
    EXPECT_EQ(results(), c.rows);
    EXPECT_EQ(host->errorSummaries(target() + item), c.errors);
    EXPECT_TRUE(host->hasEvent(QString::fromUtf8(c.endLine)));
    EXPECT_EQ(machine.loader().rejectDiscs().size(), c.rejected);
    EXPECT_EQ(leftoverTemporaries(), 0);
    // Stop leaves no error row for the waiting split file, so the code is tested as well: in that
    // case too the old big.bin must be intact.
    if (c.errors.contains("2|" + incomplete + "|/big.bin") || c.endCode == 1) {
      EXPECT_EQ(readFile(QString::fromStdString((restored() / "big.bin").string())), "old big\n");
    }
  }
}

}  // namespace
}  // namespace backup
