// Copying and appending in chunks, what a failure leaves behind, and the file tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>

#include "backup/engine/file_utility.h"

namespace backup::testing {
namespace {

// Each test gets a temporary folder of its own, so tests can reuse plain names such as "source"
// and look for leftover files without meeting those of another test.
class FileUtilityTest : public ::testing::Test {
 protected:
  // WriteOnly truncates, so writing a name again replaces its content. The QFile closes as it goes
  // out of scope, which flushes the bytes before the caller uses the path.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // The "<missing>" marker keeps a file that cannot be opened from comparing equal to an expected
  // empty file, as in the size 0 round below.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // The pattern repeats every 253 bytes. Unless the chunk size is a multiple of that, a chunk that
  // is dropped, doubled or out of place changes the comparison.
  static QByteArray bytes(qint64 size, char seed) {
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 k = 0; k < size; ++k) data[k] = static_cast<char>(seed + k % 253);
    return data;
  }
  QStringList leftovers() const {
    return QDir(folder.path()).entryList({QStringLiteral("*.part*")}, QDir::Files);
  }

  QTemporaryDir folder;
};

// The sizes sit on the chunk borders: empty, one byte, exactly one chunk, one byte over, and
// several chunks with a short last one.
TEST_F(FileUtilityTest, CopyAndAppendMoveEveryByteChunkByChunk) {
  const qint64 chunk = kCopyChunkBytes;
  for (const qint64 size : {qint64{0}, qint64{1}, chunk, chunk + 1, 3 * chunk + 5}) {
    const QByteArray data = bytes(size, 'a');
    const QString source = write(QStringLiteral("source"), data);
    std::vector<std::int64_t> reported;
    const auto progress = [&](std::int64_t done) {
      reported.push_back(done);
      return true;
    };
    const QString copy = folder.filePath(QStringLiteral("copy"));
    ASSERT_EQ(CopyFileInChunks(source, copy, progress), kFileOk) << size;
    EXPECT_EQ(read(copy), data) << size;
    // Rounds up: size 0 expects no report, one chunk expects 1, chunk + 1 expects 2, and 3 * chunk
    // + 5 expects 4.
    const std::size_t chunks = static_cast<std::size_t>((size + chunk - 1) / chunk);
    ASSERT_EQ(reported.size(), chunks) << size;
    // An empty file reports nothing, and back() on an empty vector is undefined.
    if (chunks > 0) {
      EXPECT_EQ(reported.back(), static_cast<std::int64_t>(chunks));
    }

    ASSERT_EQ(AppendFileInChunks(source, copy, {}), kFileOk) << size;
    EXPECT_EQ(read(copy), data + data) << size;
    const QString fresh = folder.filePath(QStringLiteral("fresh"));
    // The file of the previous size is still there, and appending would add to it instead of
    // making a new one.
    QFile::remove(fresh);
    ASSERT_EQ(AppendFileInChunks(source, fresh, {}), kFileOk) << "a missing target is made";
    EXPECT_EQ(read(fresh), data);
    EXPECT_EQ(FileSizeOf(fresh), size);
  }
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(FileUtilityTest, AFailureNeverLeavesAHalfWrittenTarget) {
  const QString source = write(QStringLiteral("source"), bytes(3 * kCopyChunkBytes, 's'));
  const QString target = write(QStringLiteral("target"), "old bytes");
  // Returns true for the first report and false for the second, so the work stops partway through
  // a source of three chunks.
  const auto abandonAtSecond = [](std::int64_t done) { return done < 2; };

  EXPECT_EQ(CopyFileInChunks(source, target, abandonAtSecond), kOperationAbandoned);
  EXPECT_EQ(LastFileErrorCode(), kOperationAbandoned);
  EXPECT_EQ(read(target), QByteArray("old bytes"));
  EXPECT_TRUE(leftovers().isEmpty());

  // An append works on the target itself, so whatever was added before the stop must be gone
  // again.
  EXPECT_EQ(AppendFileInChunks(source, target, abandonAtSecond), kOperationAbandoned);
  EXPECT_EQ(read(target), QByteArray("old bytes"));

  EXPECT_EQ(CopyFileInChunks(folder.filePath(QStringLiteral("none")), target, {}),
            kFileNotFoundCode);
  EXPECT_EQ(read(target), QByteArray("old bytes"));
  EXPECT_EQ(CopyFileInChunks(source, folder.filePath(QStringLiteral("no/folder/t")), {}),
            kFileNotFoundCode);
}

TEST_F(FileUtilityTest, AFullDiskIsErrorThirtyNine) {
  // On Linux, writing to /dev/full fails with ENOSPC, which gives a full disk without filling one.
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  const QString source = write(QStringLiteral("source"), bytes(1000, 'f'));
  EXPECT_EQ(AppendFileInChunks(source, QStringLiteral("/dev/full"), {}), kDiskFull);
  EXPECT_EQ(LastFileErrorCode(), 39);
  EXPECT_EQ(FileErrorCodeText(kDiskFull), QStringLiteral("There is not enough space on the disk."));
}

// Several errno values share a code: EACCES and EPERM give 5, while ENOSPC, EDQUOT and EFBIG give
// 39. ELOOP shows the fallback.
TEST(FileErrorCodes, ErrnoValuesMapToTheListsNumbers) {
  const std::pair<int, int> cases[] = {{0, 0},       {ENOENT, 2},  {ENOTDIR, 3}, {EACCES, 5},
                                       {EPERM, 5},   {EROFS, 19},  {EBUSY, 32},  {ENOSPC, 39},
                                       {EDQUOT, 39}, {EFBIG, 39},  {ENAMETOOLONG, 206},
                                       {ELOOP, kOtherFileError}};
  for (const auto& [errorNumber, code] : cases)
    EXPECT_EQ(FileErrorCodeOf(errorNumber), code) << errorNumber;
}

TEST_F(FileUtilityTest, FoldersAreMadeWithTheirParents) {
  const QString deep = folder.filePath(QStringLiteral("a/b/c"));
  EXPECT_TRUE(CreateFolder(deep));
  EXPECT_TRUE(CreateFolder(deep)) << "an existing folder is fine";
  const QString file = write(QStringLiteral("plain"), "x");
  EXPECT_FALSE(CreateFolder(file + QStringLiteral("/sub")));
  EXPECT_EQ(FileSizeOf(folder.filePath(QStringLiteral("a"))), 0) << "a folder has no size";
}

TEST_F(FileUtilityTest, AFileHeldByAnotherProgramIsOpenElsewhere) {
  const QString file = write(QStringLiteral("held"), "x");
  EXPECT_FALSE(FilesOpenElsewhere::gather().holds(file));
  QFile mine(file);
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_FALSE(FilesOpenElsewhere::gather().holds(file)) << "this program's own handles do not count";
  QProcess holder;
  // The child gets the file as its standard input. sleep never reads it, so the file just stays
  // open until the process ends.
  holder.setStandardInputFile(file);
  holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
  ASSERT_TRUE(holder.waitForStarted());
  const FilesOpenElsewhere whileHeld = FilesOpenElsewhere::gather();
  EXPECT_TRUE(whileHeld.holds(file));
  EXPECT_FALSE(whileHeld.holds(write(QStringLiteral("other"), "y")));
  holder.kill();
  // The child's handle is closed only once the process has ended, so the next gather must wait for
  // that.
  holder.waitForFinished();
  EXPECT_FALSE(FilesOpenElsewhere::gather().holds(file));
  EXPECT_TRUE(whileHeld.holds(file)) << "a gathered set keeps what it saw";
}

}  // namespace
}  // namespace backup::testing
