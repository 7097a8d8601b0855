/*
 * Runs the source scan over real files in a temporary tree and checks the rows it lists for the
 * disc layout, together with the items it reports as left out. A scripted host stands in for the
 * user: it records what is listed and asked, and can cancel at a chosen moment. The tests go from
 * masks and order through links, pipes and folders without permission to the shortening of long
 * names, the cutting of large files for a DVD, and names a disc cannot hold. A row and a left-out
 * entry do not exclude each other: a link to a file gets both.
 */
#include "backup/engine/source_scan.h"

#include <gtest/gtest.h>

#include <QFile>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "test_support.h"

namespace backup {
namespace {

using testing::namesOf;
using testing::ScriptedHost;
using testing::SourceTree;

// Each test builds its own tree and then scans it. The host keeps its records from one scan to the
// next within a test, so a test that needs separate counts uses a second host.
class SourceScanTest : public ::testing::Test {
 protected:
  // The defaults list everything for a CD, so a test names only what it is about. The flag in each
  // source says whether its subfolders are included.
  ScanResult scan(std::vector<ScanSource> sources, DiscType discType = DiscType::Cd,
                  const QString& include = "*", const QString& exclude = QString()) {
    return ScanSources({std::move(sources), include, exclude, discType}, host_);
  }

  SourceTree tree_;
  ScriptedHost host_;
};

// The files are made out of order, so the sorted result comes from the scan and not from the order
// of creation. "d.exe" matches the include mask, letter case not counted, but the exclude mask
// wins; "e.bin" matches no include mask.
TEST_F(SourceScanTest, ListsTheItemsWithTheMasksEachFolderBeforeItsContents) {
  tree_.file("Data/b.doc", 200);
  tree_.file("Data/a.txt", 100);
  tree_.file("Data/sub/c.doc", 300);
  tree_.file("Data/sub/d.exe", 400);
  tree_.file("Data/sub/e.bin", 500);
  tree_.file("single.exe", 50);
  // Gives the files and folders one known time, which the rows are compared with below.
  tree_.stampAll();

  const ScanResult result =
      scan({{tree_.path("Data"), true}, {tree_.path("gone"), true}, {tree_.path("single.exe"), false}},
           DiscType::Cd, " *.doc;*.txt;*.EXE ", "*.exe");
  ASSERT_EQ(result.end, ScanEnd::Complete);
  EXPECT_EQ(namesOf(result.rows), QStringList({"Data/", "Data/a.txt", "Data/b.doc", "Data/sub/",
                                               "Data/sub/c.doc", "single.exe"}));
  EXPECT_EQ(result.totalBytes, 100 + 200 + 300 + 50);  // the masks do not apply to project files

  const LayoutRow& folder = result.rows[0];
  // ProjectItem marks a row that the project names itself; Listed marks what was found inside a
  // folder.
  EXPECT_EQ(folder.flag, RowFlag::ProjectItem);
  EXPECT_EQ(folder.type, RowType::Folder);
  EXPECT_EQ(folder.size, 0);
  EXPECT_EQ(folder.sourcePath, tree_.path("Data"));
  EXPECT_EQ(folder.modified, testing::kFileTime);
  const LayoutRow& listedFolder = result.rows[3];
  EXPECT_EQ(listedFolder.flag, RowFlag::Listed);
  EXPECT_EQ(listedFolder.type, RowType::Folder);
  EXPECT_EQ(listedFolder.sourcePath, tree_.path("Data/sub"));
  const LayoutRow& listedFile = result.rows[4];
  EXPECT_EQ(listedFile.flag, RowFlag::Listed);
  EXPECT_EQ(listedFile.type, RowType::File);
  EXPECT_EQ(listedFile.size, 300);
  EXPECT_EQ(listedFile.sourcePath, tree_.path("Data/sub/c.doc"));
  EXPECT_EQ(listedFile.modified, testing::kFileTime);
  const LayoutRow& projectFile = result.rows[5];
  EXPECT_EQ(projectFile.flag, RowFlag::ProjectItem);
  EXPECT_EQ(projectFile.sourcePath, tree_.path("single.exe"));
  // The scan puts nothing on a disc yet, so the number stays 0. The origin name is filled only
  // where a name was shortened, which did not happen here.
  for (const LayoutRow& row : result.rows) {
    EXPECT_EQ(row.disc, 0);
    EXPECT_TRUE(row.originName.isEmpty());
  }
  // Every item is shown while it is listed, a missing one too.
  EXPECT_EQ(host_.listed, QStringList({tree_.path("Data"), tree_.path("gone"), tree_.path("single.exe")}));
}

// The source is given with a trailing slash, which must not be doubled in the row's name. The
// subfolder gets no row at all, not even an empty one.
TEST_F(SourceScanTest, AFolderWithoutSubfoldersListsOnlyTheFilesInside) {
  tree_.file("Data/a.txt", 1);
  tree_.file("Data/sub/c.doc", 1);
  const ScanResult result = scan({{tree_.path("Data/"), false}});
  EXPECT_EQ(namesOf(result.rows), QStringList({"Data/", "Data/a.txt"}));
}

// The system root has no name of its own to go under on the disc, and holds the system's own
// folders: a project that holds it (written before the list refused it, or by hand) has it
// accounted for, never dropped unseen; so has an item that is gone or is now a pipe.
TEST_F(SourceScanTest, MissingFifoAndRootItemsAreLeftOutAndAccountedFor) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(tree_.path("pipe")).constData(), 0600), 0);
  const ScanResult result = scan({{tree_.path("gone"), true},
                                  {tree_.path("pipe"), true},
                                  {"/", false},
                                  {"//", true}});
  // With every item left out the scan has no rows, and it ends as NoSourceData instead of as a
  // complete scan.
  EXPECT_EQ(result.end, ScanEnd::NoSourceData);
  EXPECT_TRUE(result.rows.empty());
  EXPECT_TRUE(host_.asked.isEmpty());
  // "//" is reported as "/", so the root appears twice, once for each item that named it.
  EXPECT_EQ(result.leftOut,
            (std::vector<LeftOutItem>{{tree_.path("gone"), LeftOutItem::Reason::Missing},
                                      {tree_.path("pipe"), LeftOutItem::Reason::NotFileOrFolder},
                                      {"/", LeftOutItem::Reason::SystemRoot},
                                      {"/", LeftOutItem::Reason::SystemRoot}}));
}

// A project item that is a link: one to a file is backed up as that file, which the restore
// gives back as a plain file, and one that leads nowhere is not backed up; both are named. A
// trailing '/' does not take an item's name away.
TEST_F(SourceScanTest, ProjectItemsThatAreLinksAreNamed) {
  tree_.file("Elsewhere/b.txt", 5);
  const QString toFile = tree_.path("ToFile");
  const QString dangling = tree_.path("Dangling");
  ASSERT_EQ(::symlink(QFile::encodeName(tree_.path("Elsewhere/b.txt")).constData(),
                      QFile::encodeName(toFile).constData()), 0);
  ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dangling).constData()), 0);
  const ScanResult result =
      scan({{toFile, false}, {dangling, false}, {tree_.path("Elsewhere") + "//", true}});
  ASSERT_EQ(result.end, ScanEnd::Complete);
  EXPECT_EQ(namesOf(result.rows), QStringList({"ToFile", "Elsewhere/", "Elsewhere/b.txt"}));
  // The size is that of the file the link leads to, while the source path stays that of the link.
  EXPECT_EQ(result.rows[0].size, 5);
  EXPECT_EQ(result.rows[0].sourcePath, toFile);
  EXPECT_EQ(result.leftOut,
            (std::vector<LeftOutItem>{{toFile, LeftOutItem::Reason::LinkToFile},
                                      {dangling, LeftOutItem::Reason::DanglingLink}}));
}

/// The result of `work`, run on a thread of its own without the capabilities that let root read
/// every folder (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that root meets a folder's
/// permissions as any user does; a user has none of them to drop. Capabilities belong to each
/// thread: the rest of the test keeps them.
template <typename Work>
auto WithoutReadingEverything(Work work) {
  // The thread writes the result and this one reads it only after join(), so no lock is needed. If
  // an assertion in the thread fails, only the lambda returns, and the caller gets this default
  // value.
  decltype(work()) result{};
  std::thread([&] {
    // A process id of 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
    // Only the effective set is cleared, since that is the one the kernel checks on access.
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    // The raw system call changes the calling thread alone, which is why the work runs inside this
    // same thread.
    ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
    result = work();
  }).join();
  return result;
}

// The target folder lies outside "Data", so its file could show up in the rows only if the scan
// had followed the link.
TEST_F(SourceScanTest, LinksToFoldersUnreadableFoldersAndPipesAreAccountedForNotEntered) {
  tree_.file("Data/a.txt", 1);
  tree_.file("Elsewhere/b.txt", 3);
  tree_.file("Data/Locked/c.txt", 1);
  ASSERT_EQ(::symlink(QFile::encodeName(tree_.path("Elsewhere")).constData(),
                      QFile::encodeName(tree_.path("Data/ToElsewhere")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(tree_.path("Elsewhere/b.txt")).constData(),
                      QFile::encodeName(tree_.path("Data/ToFile")).constData()), 0);
  ASSERT_EQ(::symlink("nowhere", QFile::encodeName(tree_.path("Data/dangling")).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(tree_.path("Data/pipe")).constData(), 0600), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(tree_.path("Data/excluded.tmp")).constData(), 0600), 0);
  // With no permissions left, the folder can still be seen from its parent but not listed. It is
  // opened up again after the scan, so that the temporary tree can be removed.
  ASSERT_EQ(::chmod(QFile::encodeName(tree_.path("Data/Locked")).constData(), 0), 0);

  const ScanResult result = WithoutReadingEverything(
      [&] { return scan({{tree_.path("Data"), true}}, DiscType::Cd, "*", "*.tmp"); });
  ::chmod(QFile::encodeName(tree_.path("Data/Locked")).constData(), 0700);

  ASSERT_EQ(result.end, ScanEnd::Complete);
  // In byte order capitals come before small letters, so "Locked" stands ahead of "a.txt". The
  // folder keeps its row although its contents are missing.
  EXPECT_EQ(namesOf(result.rows).mid(0, 2), QStringList({"Data/", "Data/Locked/"}));
  EXPECT_TRUE(namesOf(result.rows).contains("Data/a.txt"));
  EXPECT_FALSE(namesOf(result.rows).contains("Data/Locked/c.txt"));
  // A link to a file is backed up as the file it leads to.
  const auto linked = std::find_if(result.rows.begin(), result.rows.end(), [](const LayoutRow& row) {
    return row.nameOnDisc == QStringLiteral("Data/ToFile");
  });
  ASSERT_NE(linked, result.rows.end());
  EXPECT_EQ(linked->type, RowType::File);
  EXPECT_EQ(linked->size, 3);
  // In the listing's order: "Locked", "ToElsewhere", "ToFile", "dangling", "pipe"; the pipe
  // that the exclude mask leaves out is not missed.
  EXPECT_EQ(result.leftOut,
            (std::vector<LeftOutItem>{{tree_.path("Data/Locked"), LeftOutItem::Reason::Unreadable},
                                      {tree_.path("Data/ToElsewhere"), LeftOutItem::Reason::LinkToFolder},
                                      {tree_.path("Data/ToFile"), LeftOutItem::Reason::LinkToFile},
                                      {tree_.path("Data/dangling"), LeftOutItem::Reason::DanglingLink},
                                      {tree_.path("Data/pipe"), LeftOutItem::Reason::NotFileOrFolder}}));
}

// The limit is 107 characters for one name, counted in characters and not in bytes. A file named
// by the project itself is exempt, but a folder named by the project is shortened.
TEST_F(SourceScanTest, OverLongNamesAreShortenedAndNumberedExceptProjectFiles) {
  const QString longFile = QString(120, 'a') + ".bin";
  const QString longFolder = QString(110, 'f');
  tree_.file("P/" + longFile, 10);
  tree_.file("P/" + longFolder + "/x.txt", 20);
  tree_.file("P/" + QString(107, 'k'), 30);  // exactly 107 characters: kept
  const QString cjk(40, QChar(0x6587));  // 40 characters, 120 bytes: kept
  tree_.file("P/" + cjk + "/y.txt", 40);
  const QString longFolderInside = QString(108, 'g');
  tree_.file("P/" + longFolder + "/" + longFolderInside + "/z.txt", 50);
  const QString projectFile = tree_.file(QString(130, 'z'), 60);
  const QString longItem = QString(109, 'i');
  tree_.file(longItem + "/w.txt", 70);

  const ScanResult result =
      scan({{tree_.path("P"), true}, {projectFile, false}, {tree_.path(longItem), true}});
  ASSERT_EQ(result.end, ScanEnd::Complete);
  // The short form is the first 20 characters of the whole path, "~$", a number of five digits,
  // and the last 6 characters before the slash. "P/" takes two of the 20, which leaves 18 from the
  // name.
  const QString folder = "P/" + QString(18, 'f') + "~$00002" + "ffffff/";
  // The head is again cut from the whole path, and its 20 characters end inside the parent's name.
  // The inner folder therefore comes out directly under "P/", beside its parent's short form and
  // not within it.
  const QString inner = folder.left(20) + "~$00003" + "gggggg/";
  // The numbers run through the whole scan in listing order, across items: 1 for the long file, 2
  // and 3 for the nested folders, 4 for this item.
  const QString item = QString(20, 'i') + "~$00004" + "iiiiii/";
  // Rows below a shortened folder carry an origin name even when their own name is short, because
  // their path on the disc has changed too.
  struct Expected {
    QString name;
    QString origin;
  } expected[] = {
      {"P/", ""},
      {"P/" + QString(18, 'a') + "~$00001" + "aa.bin", "P/" + longFile},
      {folder, "P/" + longFolder + "/"},
      {inner, "P/" + longFolder + "/" + longFolderInside + "/"},
      {inner + "z.txt", "P/" + longFolder + "/" + longFolderInside + "/z.txt"},
      {folder + "x.txt", "P/" + longFolder + "/x.txt"},
      {"P/" + QString(107, 'k'), ""},
      {"P/" + cjk + "/", ""},
      {"P/" + cjk + "/y.txt", ""},
      {QString(130, 'z'), ""},
      {item, longItem + "/"},
      {item + "w.txt", longItem + "/w.txt"},
  };
  // Stops here on a wrong count, since the loop below indexes the expected rows by the scan's own.
  ASSERT_EQ(result.rows.size(), std::ssize(expected)) << namesOf(result.rows).join(u'|').toStdString();
  for (qsizetype r = 0; r < result.rows.size(); ++r) {
    EXPECT_EQ(result.rows[r].nameOnDisc, expected[r].name) << r;
    EXPECT_EQ(result.rows[r].originName, expected[r].origin) << r;
  }
}

// A user's own files named like short forms, listed after the long names they would be made
// from (in byte order "~" comes after letters), and a case twin of one: every short form
// differs from every other name of its folder, letter case not counted.
TEST_F(SourceScanTest, AShortenedNameDiffersFromEveryOtherNameOfItsFolder) {
  // "P/" and these 18 characters fill the head of 20, and both long names end in the same six
  // characters. Their short forms can then differ in the number alone.
  const QString head(18, 'h');
  const QString firstLong = head + QString(95, 'a') + "tail.t";
  const QString secondLong = head + QString(95, 'b') + "tail.t";
  // The first long name would become number 1, which this file already has, and number 2 is held
  // by the folder below in capitals. It gets 3, and the second long name gets 4.
  const QString takenFirst = head + "~$00001tail.t";
  const QString takenSecond = head.toUpper() + "~$00002TAIL.T/";
  tree_.file("P/" + firstLong, 1);
  tree_.file("P/" + secondLong, 2);
  tree_.file("P/" + takenFirst, 3);
  tree_.file("P/" + takenSecond + "inside.txt", 4);

  const ScanResult result = scan({{tree_.path("P"), true}});
  ASSERT_EQ(result.end, ScanEnd::Complete);
  const QStringList expected = {"P/",
                                "P/" + takenSecond,
                                "P/" + takenSecond + "inside.txt",
                                "P/" + head + "~$00003tail.t",
                                "P/" + head + "~$00004tail.t",
                                "P/" + takenFirst};
  EXPECT_EQ(namesOf(result.rows), expected);
  EXPECT_EQ(result.rows[3].originName, "P/" + firstLong);
  EXPECT_EQ(result.rows[4].originName, "P/" + secondLong);
}

TEST(CharacterCount, CountsWhatAReaderSeesAsOneCharacter) {
  EXPECT_EQ(CharacterCount(QString(36, QChar(0x6587))), 36);
  // The emoji takes two UTF-16 units but counts as one character. The literal is split before "b"
  // because a hex escape would take that letter as another digit.
  EXPECT_EQ(CharacterCount(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), 3);
  EXPECT_EQ(CharacterCount(u""), 0);
}

TEST(ShortenedName, KeepsHeadNumberAndTail) {
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  // A path shorter than the head appears whole on both sides of the number, and a number above
  // 99999 is written out in full. In the last case both cuts would fall inside a surrogate pair.
  // The head then ends at 19 units and the tail keeps 5, so no half character is left.
  struct Case {
    QString path;
    std::int64_t number;
    QString expected;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxyz0123456789", 1, "abcdefghijklmnopqrst~$00001456789"},
      {"short", 42, "short~$00042short"},
      {"abcdefghijklmnopqrstuvwxyz", 1234567, "abcdefghijklmnopqrst~$1234567uvwxyz"},
      {QString(19, 'a') + smile + QString(20, 'b') + smile + "ccccc", 7,
       QString(19, 'a') + "~$00007" + "ccccc"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenedName(c.path, c.number), c.expected);
}

// The limit is 1610612736 bytes, and a file of exactly that size stays whole. One byte more, and
// the file becomes a SplitFile row followed by its pieces, each at most kPieceBytes long.
TEST_F(SourceScanTest, DvdCutsFilesAboveOneAndAHalfGibibytesIntoPieces) {
  tree_.file("Big/a_edge.bin", 1610612736);
  tree_.file("Big/b_over.bin", 1610612737);
  tree_.file("Big/c_two.bin", 2147483648);
  // Three full pieces and five bytes over, so a short fourth piece is expected.
  const QString top = tree_.file("top.iso", 3 * kPieceBytes + 5);

  const ScanResult cd = scan({{tree_.path("Big"), true}, {top, false}}, DiscType::Cd);
  EXPECT_EQ(cd.rows.size(), 5u);  // nothing is cut for a CD here
  EXPECT_EQ(cd.rows[2].type, RowType::File);

  const ScanResult dvd = scan({{tree_.path("Big"), true}, {top, false}}, DiscType::Dvd);
  ASSERT_EQ(dvd.end, ScanEnd::Complete);
  // The cast on the first term makes the sum 64-bit from the start, as the first two sizes
  // together exceed a 32-bit int. Each file counts once, although its pieces carry sizes of their
  // own.
  EXPECT_EQ(dvd.totalBytes, std::int64_t{1610612736} + 1610612737 + 2147483648 + 3 * kPieceBytes + 5);
  // Positions count from 1 and include both ends, so a piece's size is end - start + 1. The second
  // piece of "b_over.bin" runs from 1073741825 to 1610612737, which is 536870913 bytes.
  struct Expected {
    QString name;
    RowFlag flag;
    RowType type;
    std::int64_t size, split, start, end;
  } expected[] = {
      {"Big/", RowFlag::ProjectItem, RowType::Folder, 0, 0, 0, 0},
      {"Big/a_edge.bin", RowFlag::Listed, RowType::File, 1610612736, 0, 0, 0},
      {"Big/b_over.bin/", RowFlag::Listed, RowType::SplitFile, 1610612737, 0, 0, 0},
      {"Big/b_over.bin/Split", RowFlag::Listed, RowType::Piece, 1073741824, 1, 1, 1073741824},
      {"Big/b_over.bin/Split", RowFlag::Listed, RowType::Piece, 536870913, 2, 1073741825, 1610612737},
      {"Big/c_two.bin/", RowFlag::Listed, RowType::SplitFile, 2147483648, 0, 0, 0},
      {"Big/c_two.bin/Split", RowFlag::Listed, RowType::Piece, 1073741824, 1, 1, 1073741824},
      {"Big/c_two.bin/Split", RowFlag::Listed, RowType::Piece, 1073741824, 2, 1073741825, 2147483648},
      {"top.iso/", RowFlag::ProjectItem, RowType::SplitFile, 3 * kPieceBytes + 5, 0, 0, 0},
      {"top.iso/Split", RowFlag::Listed, RowType::Piece, kPieceBytes, 1, 1, kPieceBytes},
      {"top.iso/Split", RowFlag::Listed, RowType::Piece, kPieceBytes, 2, kPieceBytes + 1, 2 * kPieceBytes},
      {"top.iso/Split", RowFlag::Listed, RowType::Piece, kPieceBytes, 3, 2 * kPieceBytes + 1, 3 * kPieceBytes},
      {"top.iso/Split", RowFlag::Listed, RowType::Piece, 5, 4, 3 * kPieceBytes + 1, 3 * kPieceBytes + 5},
  };
  ASSERT_EQ(dvd.rows.size(), std::size(expected));
  for (qsizetype r = 0; r < dvd.rows.size(); ++r) {
    const LayoutRow& row = dvd.rows[r];
    const Expected& e = expected[r];
    EXPECT_EQ(row.nameOnDisc, e.name) << r;
    EXPECT_EQ(row.flag, e.flag) << r;
    EXPECT_EQ(row.type, e.type) << r;
    EXPECT_EQ(row.size, e.size) << r;
    EXPECT_EQ(row.splitNumber, e.split) << r;
    EXPECT_EQ(row.startPos, e.start) << r;
    EXPECT_EQ(row.endPos, e.end) << r;
    if (row.type == RowType::Piece) {
      EXPECT_FALSE(row.modified.has_value());
      // Piece n stands n rows below the row of its file, so stepping back by the split number
      // finds the source path that both must share.
      EXPECT_EQ(row.sourcePath, dvd.rows[r - row.splitNumber].sourcePath);
    }
  }
}

TEST_F(SourceScanTest, NamesADiscCannotHoldAreAskedAboutAndLeftOut) {
  tree_.file("Data/good.txt", 1);
  tree_.file("Data/tab\there.txt", 1);
  tree_.file("Data/back\\slash.txt", 1);
  const QString tabItem = tree_.file("line\nbreak.txt", 1);
  // The byte 0xff never occurs in valid UTF-8. The path is therefore built from raw bytes and
  // passed straight to the system calls.
  const QByteArray badFolder = QFile::encodeName(tree_.path("Data")) + "/bad\xff";
  ASSERT_EQ(::mkdir(badFolder.constData(), 0700), 0);
  // Makes an empty file. If open fails it returns -1, and closing that fails as well, so one check
  // covers both calls.
  ASSERT_EQ(::close(::open((badFolder + "/inner.txt").constData(), O_CREAT | O_WRONLY, 0600)), 0);

  // Both scans run before the clean-up, and their results are checked only after it. A failed
  // assertion on them then cannot leave the odd names behind.
  const ScanResult result = scan({{tree_.path("Data"), true}, {tabItem, false}});
  ScriptedHost cancelling;
  // Cancels at the first question, so the second scan shows that a refusal to go on ends it there,
  // with no further name asked about.
  cancelling.cancelOnAsk = true;
  const ScanResult cancelled =
      ScanSources({{{tree_.path("Data"), true}, {tabItem, false}}, "*", "", DiscType::Cd}, cancelling);
  // Names that the temporary folder's clean-up cannot spell go now.
  ::unlink((badFolder + "/inner.txt").constData());
  ::rmdir(badFolder.constData());

  ASSERT_EQ(result.end, ScanEnd::Complete);
  EXPECT_EQ(namesOf(result.rows), QStringList({"Data/", "Data/good.txt"}));
  // The folder is asked about once, its contents not at all.
  ASSERT_EQ(host_.asked.size(), 4);
  using Problem = AnalysisHost::NameProblem;
  // Two kinds of problem are told apart: bytes that do not decode to text, and readable names with
  // a character the disc refuses, such as a tab, a line break or a backslash.
  for (qsizetype k = 0; k < host_.asked.size(); ++k)
    EXPECT_EQ(host_.problems[k], host_.asked[k].contains("bad") ? Problem::Undecodable
                                                               : Problem::ForbiddenCharacter)
        << host_.asked[k].toStdString();
  EXPECT_TRUE(host_.asked.contains(tree_.path("Data/tab\there.txt")));
  EXPECT_TRUE(host_.asked.contains(tree_.path("Data/back\\slash.txt")));
  // Sources are scanned in the order given, so the question about the second source comes last.
  EXPECT_EQ(host_.asked.last(), tabItem);
  ASSERT_EQ(result.leftOut.size(), 4u);
  for (const LeftOutItem& item : result.leftOut) {
    EXPECT_EQ(item.reason, LeftOutItem::Reason::NameRefused);
    EXPECT_TRUE(host_.asked.contains(item.path)) << item.path.toStdString();
  }

  EXPECT_EQ(cancelled.end, ScanEnd::Cancelled);
  EXPECT_EQ(cancelling.asked.size(), 1);
}

// There are 20 files, so a scan that missed the cancel would list 21 rows. The pump count staying
// at 5 shows that the host is not called again once it has cancelled.
TEST_F(SourceScanTest, CancelStopsAtTheNextCheck) {
  for (int i = 0; i < 20; ++i) tree_.file(QString("Data/f%1").arg(i), 1);
  host_.cancelAtPump = 5;
  const ScanResult result = scan({{tree_.path("Data"), true}});
  EXPECT_EQ(result.end, ScanEnd::Cancelled);
  EXPECT_EQ(host_.pumps, 5);
  EXPECT_EQ(result.rows.size(), 6u);  // the folder and the five entries listed before
}

}  // namespace
}  // namespace backup
