// Burning layouts and images onto pseudo-discs and building image files, each result checked
// with libisofs' own import (and xorriso once) rather than with the code that wrote it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "disclib/disclib.h"
#include "iso_reader.h"
#include "platform/erase_faults.h"
#include "pseudo_drive.h"
#include "sim/source_change.h"

namespace disclib::test {
namespace {

namespace fs = std::filesystem;
using platform::DiscState;

// Helpers for operations that run in the background and report through the static Completions.
// Since that state is shared, it must be reset before each start: burn and buildImage do so
// themselves, while a test that calls the library directly has to do it first.
class DiscWriteTest : public SelectedDriveTest {
 protected:
  /// Waits for the started operation; true when it ended with success.
  static bool finished(std::int32_t started) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. A start that gave 0 is a failed test, and there is nothing to wait for. So
    // tests expecting false from here still demand that the operation started and then failed
    // through its callback.
    EXPECT_NE(started, 0);
    if (started == 0) return false;
    EXPECT_TRUE(Completions::waitIdle());
    // Exactly one completion per operation; a count left over from an earlier one would break
    // this.
    EXPECT_EQ(Completions::doneCalls.load(), 1);
    return Completions::lastResult.load() == 0;
  }

  bool burn(const std::string& errorLog = "") {
    Completions::reset();
    return finished(do_Burn(&Completions::done, &Completions::fileError, 7, errorLog));
  }

  bool buildImage(const fs::path& target) {
    Completions::reset();
    return finished(
        do_BuildISOImage(target.string(), &Completions::done, &Completions::fileError, 0, ""));
  }

  std::vector<std::int32_t> fileErrors() {
    // The list is copied while the mutex is held, so the caller's vector is independent of later
    // callbacks.
    const std::lock_guard lock(Completions::fileErrorsMutex);
    return Completions::fileErrors;
  }

  // Writes a file below the scratch folder's src and returns its full path. Calling it again with
  // the same name replaces the content, which some tests use to change a source.
  fs::path source(const std::string& relative, const std::string& content) {
    const fs::path path = system_.scratch() / "src" / relative;
    writeFile(path, content);
    return path;
  }

  /// Puts a CD-RW with a session on it into D:, an erase's work.
  void insertUsedCdRw() {
    // Clears the layout so that a call in a loop does not build on the items of the call before.
    // As this helper returns void and uses ASSERT, a failure leaves only the helper; callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(do_ClearAll(), 1);
    system_.insertDisc(0x0A, DiscState::Blank, 2'000);
    ASSERT_EQ(do_InsertFileWithName("\\", source("e.txt", "erase me").string(), "e.txt", "", 0, 0,
                                    0, 0),
              1);
    ASSERT_GT(do_Prepare(), 0);
    ASSERT_TRUE(burn());
    ASSERT_EQ(system_.declaration().state, DiscState::Appendable);
  }
};

using DiscWriteDeathTest = DiscWriteTest;

TEST_F(DiscWriteTest, NestedLayoutIsBurnedAndReadsBackByteForByte) {
  std::string longName(96, 'L');
  longName += ".txt";  // 100 characters
  // Each content has a different second argument, so files whose data got swapped would not
  // compare equal.
  const auto deep = patternBytes(70'000, 1);
  const auto umlaut = patternBytes(5'000, 2);
  source("tree/Ordner Ä/Unterordner 日本/datei ü.txt", deep);
  source("tree/" + longName, umlaut);
  fs::create_directories(system_.scratch() / "src/tree/Ordner Ä/leer");
  const fs::path rootFile = source("Grüße.dat", patternBytes(3'000, 3));

  // A byte range from beyond 2 GiB of a large (sparse) file.
  const fs::path big = system_.scratch() / "big.bin";
  // 2147483648, one more than a signed 32-bit number can hold. The library takes the start in
  // blocks of 2048 bytes, where it is 1048576 and fits.
  const std::int64_t pieceStart = std::int64_t{1} << 31;
  const auto piece = patternBytes(100'000, 4);
  {
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Extends the file to 3 GiB without writing data. Only the 100000 bytes at the piece's start
    // are real; reading from a wrong offset would mostly give zeros.
    ASSERT_EQ(::ftruncate(fd, std::int64_t{3} << 30), 0);
    ASSERT_EQ(::pwrite(fd, piece.data(), piece.size(), pieceStart), 100'000);
    ::close(fd);
  }

  system_.insertDisc(0x11, DiscState::Blank, 20'000);
  ASSERT_EQ(do_CreateDir("\\", "Daten"), 1);
  // The content of tree goes straight into \Daten: the folder's own name does not appear in the
  // paths checked below.
  ASSERT_EQ(do_InsertDir("\\Daten", (system_.scratch() / "src/tree").string(), "*.*", -1, 0), 1);
  ASSERT_EQ(do_CreateDir("\\", "Leer"), 1);
  ASSERT_EQ(do_InsertFileWithName("\\", rootFile.string(), "Grüße.dat", "", 0, 0, 0, 0), 1);
  ASSERT_EQ(do_CreateDir("\\", "Split"), 1);
  // Takes 100000 bytes from block 1048576 of the big file and stores them as a file of that
  // length. The folder is given here with a trailing backslash, which must work as well as without
  // one.
  ASSERT_EQ(do_InsertFileWithName("\\Split\\", big.string(), "Split.001", "", -1,
                                  static_cast<std::int32_t>(pieceStart / 2048), 100'000, 0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  ASSERT_EQ(do_SetVolumeID("Backup 1/3"), 1);
  ASSERT_TRUE(burn());
  EXPECT_GT(do_GetImageSize(), 0);
  EXPECT_GE(do_GetBlocksWritten(), do_GetImageSize());
  // The disc was not finalized, so the session leaves it open for more.
  EXPECT_EQ(system_.declaration().state, DiscState::Appendable);
  EXPECT_EQ(do_SessionsOnDisc(), 1);
  EXPECT_LT(do_GetFreeBlocksOnDisc(), 20'000);

  const auto disc = readIsoFile(system_.node());
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->volumeId, "Backup 1/3");
  EXPECT_EQ(disc->files.at("/Daten/Ordner Ä/Unterordner 日本/datei ü.txt"), deep);
  EXPECT_EQ(disc->files.at("/Daten/" + longName), umlaut);
  EXPECT_EQ(disc->files.at("/Grüße.dat"), readFile(rootFile));
  EXPECT_EQ(disc->files.at("/Split/Split.001"), piece);
  EXPECT_TRUE(disc->folders.count("/Leer"));
  EXPECT_TRUE(disc->folders.count("/Daten/Ordner Ä/leer"));
  // Two files from tree, Grüße.dat and Split.001. The empty folders are kept in a separate
  // collection and do not count.
  EXPECT_EQ(disc->files.size(), 4u);

  // The Joliet tree, which the programs' home system reads, keeps the long names as well.
  const auto joliet = readIsoFile(system_.node(), true);
  // Joliet normally ends names at 64 characters, so the 100-character one survives here only if
  // longer names were allowed when the tree was written.
  ASSERT_TRUE(joliet);
  EXPECT_TRUE(joliet->files.count("/Daten/" + longName));
  EXPECT_TRUE(joliet->files.count("/Daten/Ordner Ä/Unterordner 日本/datei ü.txt"));
}

TEST_F(DiscWriteTest, ImageFileIsBuiltAndAFailedBuildKeepsTheOldFile) {
  // A folder holding nothing but the image, so that the count at the end can reveal a leftover
  // partial file.
  const fs::path folder = system_.scratch() / "images";
  fs::create_directories(folder);
  const fs::path target = folder / "out.iso";
  const auto a = patternBytes(40'000, 5);
  const fs::path aPath = source("a.bin", a);
  ASSERT_EQ(do_InsertFileWithName("\\", aPath.string(), "a.bin", "", 0, 0, 0, 0), 1);
  ASSERT_GT(do_Prepare(), 0);
  do_SetVolumeID("IMAGE");
  ASSERT_TRUE(buildImage(target));
  const auto image = readIsoFile(target);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->volumeId, "IMAGE");
  EXPECT_EQ(image->files.at("/a.bin"), a);
  // The image size is in blocks of 2048 bytes and must match the file exactly, with no tail.
  // Widening before the multiplication keeps it from overflowing 32 bits.
  EXPECT_EQ(std::int64_t{do_GetImageSize()} * 2048, static_cast<std::int64_t>(fs::file_size(target)));
  const std::string built = readFile(target);

  // A source gone before the build: the build fails and the earlier file stays as it was.
  const fs::path bPath = source("b.bin", "bbb");
  ASSERT_EQ(do_InsertFileWithName("\\", bPath.string(), "b.bin", "", 0, 0, 0, 0), 1);
  ASSERT_GT(do_Prepare(), 0);
  // Removed after the preparation has listed it, so it is the build that meets the missing file.
  // No skipping is set, and one missing source fails the whole build.
  fs::remove(bPath);
  EXPECT_FALSE(buildImage(target));
  EXPECT_EQ(fileErrors(), std::vector<std::int32_t>{kFileNotFound});
  EXPECT_EQ(do_GetErrorNumber(), kErrorSourceFile);
  EXPECT_EQ(readFile(target), built);

  // An aborted build: likewise.
  source("b.bin", patternBytes(8 << 20, 6));
  ASSERT_GT(do_Prepare(), 0);
  Completions::reset();
  // Started directly rather than through buildImage, which would wait for the end before the abort
  // could be sent.
  ASSERT_NE(do_BuildISOImage(target.string(), &Completions::done, nullptr, 0, ""), 0);
  do_AbortBurn();
  ASSERT_TRUE(Completions::waitIdle());
  EXPECT_EQ(Completions::lastResult.load(), 1);
  EXPECT_EQ(readFile(target), built);
  // Only out.iso is left: neither the failed nor the aborted build may leave a file of its own
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(DiscWriteTest, ImageFileKeepsThePermissionsOfTheFileItReplaces) {
  const fs::path aPath = source("a.bin", "aaa");
  ASSERT_EQ(do_InsertFileWithName("\\", aPath.string(), "a.bin", "", 0, 0, 0, 0), 1);
  ASSERT_GT(do_Prepare(), 0);
  // A fixed mask makes the mode of a new file predictable: 0666 without 022 is 0644. The mask
  // belongs to the whole process, so the builds below use EXPECT, which lets the test go on and
  // restore it.
  const mode_t mask = ::umask(022);
  const fs::path fresh = system_.scratch() / "fresh.iso";
  const fs::path kept = system_.scratch() / "private.iso";
  { std::ofstream(kept) << "old"; }
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(buildImage(fresh));
  EXPECT_TRUE(buildImage(kept));
  ::umask(mask);
  EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0644));
  // A replacement created like any new file would have become 0644 and opened a private image to
  // other users.
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0600));
}

TEST_F(DiscWriteTest, AWriteAfterTheLayoutChangedOrASecondWriteListsTheSourcesAfresh) {
  const fs::path folder = system_.scratch() / "images";
  fs::create_directories(folder);
  source("tree/first.txt", "first");
  ASSERT_EQ(do_InsertDir("\\", (system_.scratch() / "src/tree").string(), "*.*", -1, 0), 1);
  ASSERT_GT(do_Prepare(), 0);

  // An item put into the layout after the preparation is written by the next build.
  const fs::path late = source("late.txt", "late");
  // No do_Prepare follows, so the build itself has to notice that the layout is newer than its
  // preparation.
  ASSERT_EQ(do_InsertFileWithName("\\", late.string(), "late.txt", "", 0, 0, 0, 0), 1);
  ASSERT_TRUE(buildImage(folder / "one.iso"));
  const auto one = readIsoFile(folder / "one.iso");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->files.at("/first.txt"), "first");
  EXPECT_EQ(one->files.at("/late.txt"), "late");

  // A second build from the same preparation sees what the source folder holds now.
  source("tree/second.txt", "second");
  ASSERT_TRUE(buildImage(folder / "two.iso"));
  const auto two = readIsoFile(folder / "two.iso");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->files.at("/second.txt"), "second");
  EXPECT_EQ(two->files.at("/late.txt"), "late");
}

// Each copy of a disc clears, fills and prepares the same layout again; its image may be the one
// kept from the copy before, but what changed in the sources in between is always seen.
TEST_F(DiscWriteTest, TheNextCopyOfALayoutSeesWhatChangedInItsSources) {
  // The two moments differ in what is already known: before the preparation nothing has been
  // listed for this copy, while before the write the listing exists and has gone out of date.
  enum class When { BeforeThePreparation, BeforeTheWrite };
  struct Case {
    const char* change;
    When when;
    std::function<void(const fs::path& tree)> apply;
    std::map<std::string, std::string> files;  // on the second copy
    std::vector<std::int32_t> fileErrors;      // reported by the second copy
  };
  const auto remove = [](const fs::path& tree) { fs::remove(tree / "b.txt"); };
  const auto add = [](const fs::path& tree) { writeFile(tree / "c.txt", "charlie"); };
  const auto grow = [](const fs::path& tree) { writeFile(tree / "a.txt", "alpha, longer"); };
  const auto shrink = [](const fs::path& tree) { writeFile(tree / "b.txt", "br"); };
  // Same length as before, five bytes, so a comparison of sizes alone would not notice this
  // change.
  const auto rewrite = [](const fs::path& tree) { writeFile(tree / "a.txt", "ALPHA"); };
  const std::map<std::string, std::string> both{{"/a.txt", "alpha"}, {"/b.txt", "bravo"}};
  const std::map<std::string, std::string> onlyA{{"/a.txt", "alpha"}};
  const std::map<std::string, std::string> withC{
      {"/a.txt", "alpha"}, {"/b.txt", "bravo"}, {"/c.txt", "charlie"}};
  const std::map<std::string, std::string> grown{{"/a.txt", "alpha, longer"}, {"/b.txt", "bravo"}};
  const std::map<std::string, std::string> shrunk{{"/a.txt", "alpha"}, {"/b.txt", "br"}};
  const std::map<std::string, std::string> rewritten{{"/a.txt", "ALPHA"}, {"/b.txt", "bravo"}};
  // A file removed before the preparation is simply not listed and causes no error. Removed after
  // it, the file was expected and is reported as not found, though the copy still succeeds without
  // it.
  const std::vector<Case> cases = {
      {"nothing", When::BeforeThePreparation, [](const fs::path&) {}, both, {}},
      {"a file removed", When::BeforeThePreparation, remove, onlyA, {}},
      {"a file removed", When::BeforeTheWrite, remove, onlyA, {kFileNotFound}},
      {"a file added", When::BeforeThePreparation, add, withC, {}},
      {"a file grown", When::BeforeThePreparation, grow, grown, {}},
      {"a file grown", When::BeforeTheWrite, grow, grown, {}},
      {"a file shrunk", When::BeforeThePreparation, shrink, shrunk, {}},
      {"a file shrunk", When::BeforeTheWrite, shrink, shrunk, {}},
      {"a file rewritten", When::BeforeThePreparation, rewrite, rewritten, {}},
  };
  const fs::path images = system_.scratch() / "images";
  fs::create_directories(images);
  int caseNumber = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.change) +
                 (c.when == When::BeforeTheWrite ? " before the write" : " before the preparation"));
    // Every case has its own folder, so nothing kept from one case can match the sources of the
    // next.
    const fs::path tree = system_.scratch() / ("tree" + std::to_string(++caseNumber));
    writeFile(tree / "a.txt", "alpha");
    writeFile(tree / "b.txt", "bravo");
    const auto copy = [&](const std::string& name, const std::function<void()>& beforeWrite) {
      // One whole copy as a program makes it: clear, fill, prepare, write. Skipping is switched on
      // so that a file missing at the write is left out instead of failing the build. beforeWrite
      // runs between the preparation and the write.
      do_ClearAll();
      do_SetSkipFileOnError(-1);
      do_SetFileError_Skip(-1);
      EXPECT_EQ(do_InsertDir("\\", tree.string(), "*.*", -1, 0), 1);
      EXPECT_GT(do_Prepare(), 0);
      beforeWrite();
      EXPECT_TRUE(buildImage(images / name));
      return readIsoFile(images / name);
    };
    const auto nothing = [] {};
    const auto first = copy("first.iso", nothing);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->files.at("/b.txt"), "bravo");

    // The change is applied exactly once, either here or inside the hook, depending on the case.
    if (c.when == When::BeforeThePreparation) c.apply(tree);
    const auto second = copy("second.iso", [&] {
      if (c.when == When::BeforeTheWrite) c.apply(tree);
    });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->files, c.files);
    // Must be read before the third copy, whose build resets the recorded errors.
    EXPECT_EQ(fileErrors(), c.fileErrors);

    // A copy after the sources are back as they were has them all again.
    writeFile(tree / "a.txt", "alpha");
    writeFile(tree / "b.txt", "bravo");
    // Removing c.txt when the case did not create it is no error; remove just returns false.
    fs::remove(tree / "c.txt");
    // Returning to the first state must not bring back the second copy's image, nor its file
    // errors.
    const auto third = copy("third.iso", nothing);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->files,
              (std::map<std::string, std::string>{{"/a.txt", "alpha"}, {"/b.txt", "bravo"}}));
    EXPECT_TRUE(fileErrors().empty());
  }
}

TEST_F(DiscWriteTest, ImageFileIsBurnedOntoABlankDisc) {
  const fs::path target = system_.scratch() / "burn.iso";
  const auto content = patternBytes(300'000, 7);
  ASSERT_EQ(do_InsertFileWithName("\\", source("x.bin", content).string(), "x.bin", "", 0, 0, 0,
                                  0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  do_SetVolumeID("IMAGE BURN");
  ASSERT_TRUE(buildImage(target));

  system_.insertDisc(0x09, DiscState::Blank, 5'000);
  // With the layout empty, whatever lands on the disc has to come from the image file.
  do_ClearAll();
  do_SetFinalizeDisc(-1);
  Completions::reset();
  // The 3 is handed through to the completion callback, which lets a program tell its operations
  // apart.
  ASSERT_TRUE(finished(do_BurnISOImage(target.string(), &Completions::done, 3)));
  EXPECT_EQ(Completions::lastUserValue.load(), 3);
  EXPECT_EQ(system_.declaration().state, DiscState::Closed);
  const auto disc = readIsoFile(system_.node());
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->volumeId, "IMAGE BURN");
  EXPECT_EQ(disc->files.at("/x.bin"), content);
  EXPECT_EQ(do_GetFreeBlocksOnDisc(), 0);
}

TEST_F(DiscWriteTest, ImportedSessionKeepsOldItemsAndNewOnesReplaceTheirNamesakes) {
  system_.insertDisc(0x1B, DiscState::Blank, 10'000);
  ASSERT_EQ(do_CreateDir("\\", "docs"), 1);
  ASSERT_EQ(do_InsertFileWithName("\\docs", source("one/a.txt", "old a").string(), "a.txt", "", 0,
                                  0, 0, 0),
            1);
  ASSERT_EQ(do_InsertFileWithName("\\", source("one/b.txt", "old b").string(), "b.txt", "", 0, 0,
                                  0, 0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  do_SetVolumeID("FIRST");
  ASSERT_TRUE(burn());

  do_ClearAll();
  // Brings the first session's tree into the emptied layout. That is why \docs can be filled below
  // without being created again.
  ASSERT_EQ(do_ImportSession(0, "\\"), 1);
  // The imported layout already has a b.txt in this folder; inserting the name again must replace
  // it, not add a second entry or fail.
  ASSERT_EQ(do_InsertFileWithName("\\", source("two/b.txt", "new b").string(), "b.txt", "", 0, 0,
                                  0, 0),
            1);
  ASSERT_EQ(do_InsertFileWithName("\\docs", source("two/c.txt", "new c").string(), "c.txt", "", 0,
                                  0, 0, 0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  do_SetVolumeID("SECOND");
  ASSERT_TRUE(burn());
  EXPECT_EQ(do_SessionsOnDisc(), 2);

  const auto disc = readIsoFile(system_.node());
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->volumeId, "SECOND");
  EXPECT_EQ(disc->files.at("/docs/a.txt"), "old a");
  EXPECT_EQ(disc->files.at("/b.txt"), "new b");
  EXPECT_EQ(disc->files.at("/docs/c.txt"), "new c");
  // The old a.txt, the new b.txt and c.txt: a duplicate b.txt or a lost old file would change the
  // count.
  EXPECT_EQ(disc->files.size(), 3u);
  EXPECT_EQ(xorrisoFindFiles(system_.node()), "'/b.txt'\n'/docs/a.txt'\n'/docs/c.txt'\n");
}

TEST_F(DiscWriteTest, EraseMakesAnAppendableDiscBlank) {
  ASSERT_NO_FATAL_FAILURE(insertUsedCdRw());
  // Makes sure the session took up space; otherwise the 2000 free blocks expected after the erase
  // would prove nothing.
  ASSERT_LT(do_GetFreeBlocksOnDisc(), 2'000);

  // Quick first, then full. The second pass starts from the disc the first one blanked, so erasing
  // a blank disc has to succeed too.
  for (const std::int16_t quick : {std::int16_t{-1}, std::int16_t{0}}) {
    SCOPED_TRACE(quick);
    Completions::reset();
    ASSERT_TRUE(finished(do_EraseDisc(quick, &Completions::done)));
    EXPECT_EQ(system_.declaration().state, DiscState::Blank);
    EXPECT_EQ(do_GetFreeBlocksOnDisc(), 2'000);
    EXPECT_EQ(do_SessionsOnDisc(), 0);
    EXPECT_FALSE(readIsoFile(system_.node()).has_value());
  }

  system_.insertDisc(0x09, DiscState::Appendable, 2'000);  // CD-R: cannot be erased
  Completions::reset();
  // The erase is expected to start and then end in failure, since finished also checks for a
  // non-zero start.
  EXPECT_FALSE(finished(do_EraseDisc(-1, &Completions::done)));
  EXPECT_EQ(do_GetErrorNumber(), kErrorMedium);
}

// A drive that hangs in its erase holds it, deaf to the abort, for as long as the hang is
// declared; then it erases the disc it was given, and only that one: a disc that the loader put
// into its tray meanwhile is left as it is.
TEST_F(DiscWriteTest, AHungEraseWaitsForItsHangAndErasesNoOtherDisc) {
  const struct {
    const char* name;
    bool abort;
    bool discChanged;
    std::int32_t error;
  } cases[] = {
      {"the hang ends", false, false, kErrorNone},
      {"an abort during the hang", true, false, kErrorAborted},
      {"another disc put in during the hang", false, true, kErrorNotReady},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(insertUsedCdRw());
    // Declared before the erase starts, so that the erase is sure to meet it.
    ASSERT_TRUE(platform::declareEraseHang(system_.node(), true));
    Completions::reset();
    ASSERT_NE(do_EraseDisc(-1, &Completions::done), 0);
    if (c.abort) {
      // The abort is accepted at once with 1, although the checks below show the operation still
      // running.
      EXPECT_EQ(do_AbortBurn(), 1);
    }
    // Time enough for an erase that took no notice of the hang to have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Still busy, no completion reported and the disc untouched: the erase is really being held.
    EXPECT_EQ(do_GetState(), 1);
    EXPECT_EQ(Completions::doneCalls.load(), 0);
    EXPECT_EQ(system_.declaration().state, DiscState::Appendable);
    const std::string otherData = "another disc's data";
    if (c.discChanged) {
      // As the simulated loader moves discs: the given one leaves with its file, another comes.
      fs::rename(system_.node(), system_.scratch() / "taken-out.img");
      system_.removeDisc();
      // Same kind and state as the disc taken out, so the drive cannot tell the two apart by
      // profile or state.
      system_.insertDisc(0x0A, DiscState::Appendable, 2'000);
      writeFile(system_.node(), otherData);
    }
    ASSERT_TRUE(platform::declareEraseHang(system_.node(), false));
    ASSERT_TRUE(Completions::waitIdle()) << "the erase did not end when its hang did";
    EXPECT_EQ(Completions::lastResult.load(), c.error == kErrorNone ? 0 : 1);
    EXPECT_EQ(do_GetErrorNumber(), c.error);
    const bool erased = c.error == kErrorNone;
    // Only the plain case ends with a blank disc. After the abort, the disc in the tray is still
    // appendable, and so is the exchanged one.
    EXPECT_EQ(system_.declaration().state, erased ? DiscState::Blank : DiscState::Appendable);
    if (c.discChanged) {
      // Comparing inside EXPECT_TRUE keeps the file's bytes out of the failure message.
      EXPECT_TRUE(readFile(system_.node()) == otherData) << "the other disc was written";
    }
  }
}

// A program ends while its drive hangs in an erase: the library's end does not wait for a drive
// that ignores the stop, and the disc stays as it was.
TEST_F(DiscWriteDeathTest, AProgramEndsWhileItsEraseHangs) {
  ASSERT_NO_FATAL_FAILURE(insertUsedCdRw());
  // The declaration is kept with the drive's node, outside the process, so the child process
  // started by EXPECT_EXIT sees it too.
  ASSERT_TRUE(platform::declareEraseHang(system_.node(), true));
  // The statement runs in a child process. std::exit runs the destructors of static objects there,
  // which is where a wait for the drive would block. Code 3 means that the erase did not even
  // start, and death by a signal fails the check as well.
  EXPECT_EXIT(
      {
        // Were the end to wait for the drive, the program would end here, by SIGALRM.
        ::alarm(120);
        std::exit(do_EraseDisc(-1, &Completions::done) != 0 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  // Back in the parent process: the hang is lifted, and the disc shows what the ended child left
  // behind.
  EXPECT_TRUE(platform::declareEraseHang(system_.node(), false));
  EXPECT_EQ(system_.declaration().state, DiscState::Appendable);
}

TEST_F(DiscWriteTest, WriteLargerThanTheDiscFails) {
  // 300 blocks are 614400 bytes, while the file alone is 1048576 bytes or 512 blocks.
  system_.insertDisc(0x09, DiscState::Blank, 300);
  ASSERT_EQ(do_InsertFileWithName("\\", source("large.bin", patternBytes(1 << 20, 8)).string(),
                                  "large.bin", "", 0, 0, 0, 0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  EXPECT_FALSE(burn());
  EXPECT_EQ(do_GetErrorNumber(), kErrorMedium);
  // The refused write must leave the disc usable, and its file may not have grown past the
  // capacity.
  EXPECT_EQ(system_.declaration().state, DiscState::Blank);
  EXPECT_LE(fs::file_size(system_.node()), 300u * 2048);

  const fs::path image = system_.scratch() / "large.iso";
  // Building an image file does not depend on the disc in the drive, so the same layout succeeds
  // here; burning the image then meets the same limit.
  ASSERT_TRUE(buildImage(image));
  Completions::reset();
  EXPECT_FALSE(finished(do_BurnISOImage(image.string(), &Completions::done, 0)));
  EXPECT_EQ(do_GetErrorNumber(), kErrorMedium);
}

struct CapacityCase {
  const char* name;
  std::int64_t spareBlocks;  // the disc's capacity beyond what the session takes
  bool fits;
};

// GoogleTest finds this by name and prints the case with it; otherwise it would dump the bytes of
// the struct.
void PrintTo(const CapacityCase& c, std::ostream* out) { *out << c.name; }

class DiscCapacityTest : public DiscWriteTest, public ::testing::WithParamInterface<CapacityCase> {};

// Runs for a disc of exactly the size needed and for one a block smaller. Both ways of writing are
// tried, as each could have an error of one block in its own check.
TEST_P(DiscCapacityTest, AWriteFitsUpToTheDiscsLastBlock) {
  const fs::path image = system_.scratch() / "fit.iso";
  ASSERT_EQ(do_InsertFileWithName("\\", source("fit.bin", patternBytes(200'000, 11)).string(),
                                  "fit.bin", "", 0, 0, 0, 0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  // The blocks each write takes up on the disc, measured on a roomy one.
  system_.insertDisc(0x11, DiscState::Blank, 20'000);
  ASSERT_TRUE(burn());
  // Taken from the file the burn left behind rather than from the library's own figures, which are
  // not to vouch for themselves.
  const auto sessionBlocks = static_cast<std::int64_t>(fs::file_size(system_.node()) / 2048);
  ASSERT_GT(sessionBlocks, 0);
  ASSERT_TRUE(buildImage(image));
  // Measured separately, because a burned session and an image file of the same layout need not be
  // equally long.
  const auto imageBlocks = static_cast<std::int64_t>(fs::file_size(image) / 2048);

  system_.insertDisc(0x11, DiscState::Blank, sessionBlocks + GetParam().spareBlocks);
  // The second burn from one preparation; the sources have not changed, so it takes the same
  // number of blocks as the measured one.
  EXPECT_EQ(burn(), GetParam().fits);
  system_.insertDisc(0x11, DiscState::Blank, imageBlocks + GetParam().spareBlocks);
  Completions::reset();
  EXPECT_EQ(finished(do_BurnISOImage(image.string(), &Completions::done, 0)), GetParam().fits);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Bounds, DiscCapacityTest,
                         ::testing::Values(CapacityCase{"ExactlyFull", 0, true},
                                           CapacityCase{"OneBlockShort", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SourceChangeCase {
  const char* name;
  std::optional<std::string> laterContent;  // none: the file is gone
  std::int32_t fileError;
};

void PrintTo(const SourceChangeCase& c, std::ostream* out) { *out << c.name; }

class SourceChangeTest : public DiscWriteTest,
                         public ::testing::WithParamInterface<SourceChangeCase> {};

// The check before writing still finds the file whole; the write finds it changed and must not
// leave zeros on the disc reported as a good burn.
TEST_P(SourceChangeTest, ASourceChangedAfterTheCheckFailsTheBurn) {
  system_.insertDisc(0x11, DiscState::Blank, 5'000);
  const fs::path victim = source("victim.bin", patternBytes(300'000, 12));
  ASSERT_EQ(do_InsertFileWithName("\\", source("kept.txt", "kept").string(), "kept.txt", "", 0,
                                  0, 0, 0),
            1);
  ASSERT_EQ(do_InsertFileWithName("\\", victim.string(), "victim.bin", "", 0, 0, 0, 0), 1);
  ASSERT_GT(do_Prepare(), 0);
  // Must stay alive throughout the burn. The first open of the victim is the check before writing;
  // the change comes after it, so the later read meets different content.
  sim::FileChangeAfterFirstOpen change(victim, GetParam().laterContent);

  EXPECT_FALSE(burn());
  // Without this, a burn that failed for another reason could pass as the case under test.
  EXPECT_TRUE(change.changed());
  EXPECT_EQ(do_GetErrorNumber(), kErrorSourceFile);
  // One report, for the victim alone; the untouched kept.txt causes none.
  EXPECT_EQ(fileErrors(), std::vector<std::int32_t>{GetParam().fileError});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SourceChangeTest,
    ::testing::Values(SourceChangeCase{"Shorter", std::string("cut short"), kFileReadFault},
                      SourceChangeCase{"Gone", std::nullopt, kFileNotFound}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiscWriteTest, TestWriteLeavesTheDiscAsItWasAndAClosedDiscTakesNoMore) {
  system_.insertDisc(0x09, DiscState::Blank, 2'000);
  const fs::path file = source("t.txt", "test");
  ASSERT_EQ(do_InsertFileWithName("\\", file.string(), "t.txt", "", 0, 0, 0, 0), 1);
  ASSERT_GT(do_Prepare(), 0);
  // The burn goes through and reports success, yet the disc stays blank and holds no readable
  // image.
  do_SetTestWrite(-1);
  EXPECT_TRUE(burn());
  EXPECT_EQ(system_.declaration().state, DiscState::Blank);
  EXPECT_FALSE(readIsoFile(system_.node()).has_value());

  do_SetTestWrite(0);
  // The same preparation now writes for real, and finalizing closes the disc.
  do_SetFinalizeDisc(-1);
  ASSERT_TRUE(burn());
  EXPECT_EQ(system_.declaration().state, DiscState::Closed);
  // The bytes are kept so that the refused burn can be shown to have changed nothing, not even
  // partly.
  const auto closed = readFile(system_.node());
  EXPECT_FALSE(burn());
  EXPECT_EQ(do_GetErrorNumber(), kErrorMedium);
  EXPECT_EQ(readFile(system_.node()), closed);
}

TEST_F(DiscWriteTest, AbortedBurnEndsWithExactlyOneFailure) {
  system_.insertDisc(0x11, DiscState::Blank, 20'000);
  // 4 MiB, so that the burn is still under way when the state is read and the abort is sent.
  ASSERT_EQ(do_InsertFileWithName("\\", source("abort.bin", patternBytes(4 << 20, 9)).string(),
                                  "abort.bin", "", 0, 0, 0, 0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  ASSERT_NE(do_Burn(&Completions::done, nullptr, 0, ""), 0);
  EXPECT_EQ(do_GetState(), 1);
  EXPECT_EQ(do_AbortBurn(), 1);
  ASSERT_TRUE(Completions::waitIdle());
  // Allows time for a mistaken second completion to arrive; waitIdle returning does not rule one
  // out.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Completions::doneCalls.load(), 1);
  EXPECT_EQ(Completions::lastResult.load(), 1);
  EXPECT_EQ(do_GetState(), 0);
  // With nothing running, the abort answers 0 and must leave the error of the aborted burn in
  // place.
  EXPECT_EQ(do_AbortBurn(), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorAborted);
}

TEST_F(DiscWriteTest, SourceRemovedAfterLayoutIsReportedNotZeroFilled) {
  system_.insertDisc(0x11, DiscState::Blank, 5'000);
  const fs::path kept = source("kept.txt", "kept");
  const fs::path gone = source("gone.txt", "gone");
  ASSERT_EQ(do_InsertFileWithName("\\", kept.string(), "kept.txt", "", 0, 0, 0, 0), 1);
  ASSERT_EQ(do_InsertFileWithName("\\", gone.string(), "gone.txt", "", 0, 0, 0, 0), 1);
  ASSERT_GT(do_Prepare(), 0);
  // Gone after the preparation, which still found it.
  fs::remove(gone);

  // Without skipping, the burn fails before the disc is touched.
  EXPECT_FALSE(burn());
  EXPECT_EQ(fileErrors(), std::vector<std::int32_t>{kFileNotFound});
  EXPECT_EQ(do_GetErrorNumber(), kErrorSourceFile);
  EXPECT_EQ(system_.declaration().state, DiscState::Blank);

  // With skipping, the file is left out, reported and logged, and the disc is good.
  do_SetSkipFileOnError(-1);
  do_SetFileError_Skip(-1);
  const fs::path log = system_.scratch() / "errors.txt";
  EXPECT_TRUE(burn(log.string()));
  EXPECT_EQ(fileErrors(), std::vector<std::int32_t>{kFileNotFound});
  // The log has one line for the skipped file: a number, a tab and the full path of the source.
  EXPECT_EQ(readFile(log), "2\t" + gone.string() + "\n");
  const auto disc = readIsoFile(system_.node());
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->files.at("/kept.txt"), "kept");
  EXPECT_EQ(disc->files.count("/gone.txt"), 0u);
}

TEST_F(DiscWriteTest, DiscIsCopiedIntoAnImageAndReadForRestore) {
  system_.insertDisc(0x11, DiscState::Blank, 5'000);
  const auto data = patternBytes(600'000, 10);
  ASSERT_EQ(do_CreateDir("\\", "Sub"), 1);
  // The source is d.bin but the disc gets Data.bin: the name comes from the argument, not from the
  // path.
  ASSERT_EQ(do_InsertFileWithName("\\Sub", source("d.bin", data).string(), "Data.bin", "", 0, 0,
                                  0, 0),
            1);
  ASSERT_GT(do_Prepare(), 0);
  do_SetVolumeID("SOURCE DISC");
  ASSERT_TRUE(burn());

  const auto volume = readVolumeInfo("D:\\");
  ASSERT_TRUE(volume);
  EXPECT_EQ(volume->label, "SOURCE DISC");

  auto reader = DiscReader::open("d:");
  ASSERT_TRUE(reader);
  // A folder comes before what it holds. Paths start at the disc's root, use backslashes and carry
  // no drive letter.
  ASSERT_EQ(reader->entries().size(), 2u);
  EXPECT_EQ(reader->entries()[0].path, "\\Sub");
  EXPECT_TRUE(reader->entries()[0].isFolder);
  EXPECT_EQ(reader->entries()[1].path, "\\Sub\\Data.bin");
  EXPECT_EQ(reader->entries()[1].size, 600'000);
  // A lookup may include the drive letter and differ in case.
  EXPECT_TRUE(reader->find("D:\\SUB\\data.BIN"));
  const fs::path restored = system_.scratch() / "restored.bin";
  int chunks = 0;
  // Captures nothing, so it can be passed as a plain function pointer; the counter arrives through
  // the context argument. Returning 0 lets the copy go on.
  auto count = [](std::int32_t done, void* context) {
    *static_cast<int*>(context) = done;
    return 0;
  };
  ASSERT_TRUE(reader->copyFile("\\Sub\\Data.bin", restored.string(), false, 262'144, count, &chunks));
  EXPECT_EQ(readFile(restored), data);
  // 600000 bytes in pieces of 262144 make two full chunks and a rest of 75712, so the last call
  // reports 3.
  EXPECT_EQ(chunks, 3);
  // With true the data is appended, so the file now holds the content twice.
  ASSERT_TRUE(reader->copyFile("\\Sub\\Data.bin", restored.string(), true));
  EXPECT_EQ(readFile(restored), data + data);
  int why = 0;
  EXPECT_FALSE(reader->copyFile("\\Sub\\missing.bin", restored.string(), false, 262'144,
                                nullptr, nullptr, &why));
  EXPECT_EQ(why, ENOENT);
  // Any value other than 0 stops the copy, which is reported as ECANCELED. This one stops it at
  // the first call.
  auto abandon = [](std::int32_t, void*) { return 1; };
  EXPECT_FALSE(reader->copyFile("\\Sub\\Data.bin", restored.string(), true, 262'144, abandon,
                                nullptr, &why));
  EXPECT_EQ(why, ECANCELED);
  // Also covers the missing file before it: that call asked to replace the target, yet failed
  // without emptying it.
  EXPECT_EQ(readFile(restored), data + data) << "an abandoned append keeps the earlier bytes";

  do_ClearAll();
  // The disc itself serves as the source folder, named by its drive letter. The label is not among
  // the inserted files and has to be set separately below.
  ASSERT_EQ(do_InsertDir("\\", "D:\\", "*", -1, -1), 1);
  ASSERT_GT(do_Prepare(), 0);
  do_SetVolumeID(volume->label);
  const fs::path copy = system_.scratch() / "copy.iso";
  ASSERT_TRUE(buildImage(copy));
  const auto image = readIsoFile(copy);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->volumeId, "SOURCE DISC");
  EXPECT_EQ(image->files.at("/Sub/Data.bin"), data);
}

TEST_F(DiscWriteTest, NamesThatDifferInCaseAloneAreFoundEachByItsOwnName) {
  system_.insertDisc(0x11, DiscState::Blank, 5'000);
  const fs::path upper = source("twins/Report.txt", "upper");
  const fs::path lower = source("twins/report.txt", "lower");
  // Different modes reveal which twin a lookup returned, independently of its path.
  fs::permissions(upper, fs::perms(0750));
  fs::permissions(lower, fs::perms(0400));
  ASSERT_EQ(do_CreateDir("\\", "twins"), 1);
  for (const fs::path& file : {upper, lower})
    ASSERT_EQ(do_InsertFileWithName("\\twins", file.string(), file.filename().string(), "", 0, 0,
                                    0, 0),
              1);
  ASSERT_GT(do_Prepare(), 0);
  ASSERT_TRUE(burn());

  const auto reader = DiscReader::open("d:");
  ASSERT_TRUE(reader);
  struct Case {
    const char* path;
    std::optional<std::string> found;  // the entry's own path
    std::uint32_t mode;
  };
  // An exact match of the whole path comes first. In the third row the file name is exact but the
  // folder is not, so the match without regard to case decides and gives Report.txt, not
  // report.txt.
  const Case cases[] = {
      {"\\twins\\Report.txt", "\\twins\\Report.txt", 0750},
      {"\\twins\\report.txt", "\\twins\\report.txt", 0400},
      {"\\TWINS\\report.txt", "\\twins\\Report.txt", 0750},  // no exact name: the first twin
      {"\\twins\\REPORT.TXT", "\\twins\\Report.txt", 0750},
      {"\\twins\\other.txt", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto entry = reader->find(c.path);
    ASSERT_EQ(entry.has_value(), c.found.has_value());
    if (!entry) continue;
    EXPECT_EQ(entry->path, *c.found);
    EXPECT_EQ(entry->mode, c.mode);
  }
  const fs::path restored = system_.scratch() / "restored.txt";
  // copyFile must choose between the twins as find does; the contents show which one was read.
  ASSERT_TRUE(reader->copyFile("\\twins\\report.txt", restored.string(), false));
  EXPECT_EQ(readFile(restored), "lower");
  ASSERT_TRUE(reader->copyFile("\\twins\\Report.txt", restored.string(), false));
  EXPECT_EQ(readFile(restored), "upper");
}

// A backslash is an ordinary character of a local name: a folder or file named with one keeps
// its whole name on the disc, and the folder is filled by its name rather than by a path.
TEST_F(DiscWriteTest, NamesHoldingABackslashAreKeptWhole) {
  system_.insertDisc(0x11, DiscState::Blank, 5'000);
  // On the local file system this is one file named report\2024.txt, not a file in a folder called
  // report.
  const fs::path report = source("report\\2024.txt", "the year");
  source("tree\\x/inner.txt", "inside");
  ASSERT_EQ(do_InsertFileWithName("\\", report.string(), "report\\2024.txt", "", 0, 0, 0, 0), 1);
  // Creates a single folder whose name holds the backslash. A path argument would be split there,
  // which is why the next call takes the parent and the name apart.
  ASSERT_EQ(do_CreateDir("\\", "a\\b"), 1);
  ASSERT_EQ(do_InsertDirWithName("\\", "a\\b", (system_.scratch() / "src/tree\\x").string(), "*.*",
                                 -1),
            1);
  // Filling by name needs a folder that already exists; it does not create one, and fails with a
  // bad argument.
  EXPECT_EQ(do_InsertDirWithName("\\", "never made", (system_.scratch() / "src").string(), "*.*",
                                 -1),
            0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorBadArgument);
  // A slash separates folders on the disc, so it cannot be part of a name.
  EXPECT_EQ(do_InsertDirWithName("\\", "a/b", (system_.scratch() / "src").string(), "*.*", -1), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorBadArgument);
  ASSERT_GT(do_Prepare(), 0);
  ASSERT_TRUE(burn());

  const auto disc = readIsoFile(system_.node());
  ASSERT_TRUE(disc);
  // Comparing the whole map also shows that the two refused calls added nothing.
  EXPECT_EQ(disc->files, (std::map<std::string, std::string>{{"/report\\2024.txt", "the year"},
                                                              {"/a\\b/inner.txt", "inside"}}));
  EXPECT_EQ(xorrisoFindFiles(system_.node()), "'/a\\b/inner.txt'\n'/report\\2024.txt'\n");
}

}  // namespace
}  // namespace disclib::test
