// The content streams of layout files: they deliver exactly their byte range and report a
// source that fails while it is read, instead of letting it pass as zeros.
#include <gtest/gtest.h>

#include <filesystem>

#include "disclib/disclib.h"
#include "disclib/file_range_stream.h"
#include "pseudo_drive.h"

namespace disclib::detail {
namespace {

namespace fs = std::filesystem;
using test::patternBytes;
using test::writeFile;

struct StreamRelease {
  void operator()(IsoStream* stream) const {
    iso_stream_close(stream);
    iso_stream_unref(stream);
  }
};
using Stream = std::unique_ptr<IsoStream, StreamRelease>;

class FileRangeStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ensureBurnLibraries()); }

  Stream open(std::int64_t offset, std::int64_t length) {
    return Stream(newFileRangeStream(path_, offset, length, problems_));
  }

  /// Reads the stream as libisofs does, 2,048 bytes at a time; false on a read error.
  static bool readAll(IsoStream* stream, std::string& out) {
    if (iso_stream_open(stream) < 0) return false;
    char block[2048];
    int n = 0;
    while ((n = iso_stream_read(stream, block, sizeof block)) > 0) out.append(block, n);
    return n == 0;
  }

  test::PseudoSystem system_;
  fs::path path_ = system_.scratch() / "source.bin";
  std::shared_ptr<SourceProblems> problems_ = std::make_shared<SourceProblems>();
};

TEST_F(FileRangeStreamTest, DeliversExactlyItsRange) {
  const auto bytes = patternBytes(3 << 20, 1);
  writeFile(path_, bytes);
  struct Case { std::int64_t offset, length; };
  for (const auto& c : {Case{0, 3 << 20}, Case{4096, 10}, Case{2047, (2 << 20) + 1},
                        Case{(3 << 20) - 5, 5}, Case{100, 0}}) {
    auto stream = open(c.offset, c.length);
    std::string read;
    ASSERT_TRUE(readAll(stream.get(), read)) << c.offset;
    EXPECT_EQ(iso_stream_get_size(stream.get()), c.length);
    EXPECT_EQ(read, bytes.substr(static_cast<std::size_t>(c.offset),
                                 static_cast<std::size_t>(c.length)))
        << c.offset;
  }
  EXPECT_TRUE(problems_->empty());
}

TEST_F(FileRangeStreamTest, FileThatShrankOrVanishedIsRecorded) {
  writeFile(path_, patternBytes(100'000, 2));
  auto stream = open(0, 100'000);
  EXPECT_EQ(probeFileRange(stream.get()).error, 0);
  fs::resize_file(path_, 50'000);
  EXPECT_EQ(probeFileRange(stream.get()).error, kFileReadFault);
  std::string read;
  EXPECT_FALSE(readAll(stream.get(), read));
  ASSERT_EQ(problems_->list().size(), 1u);
  EXPECT_EQ(problems_->list()[0].fileErrorNumber, kFileReadFault);
  EXPECT_EQ(problems_->list()[0].path, path_.string());

  fs::remove(path_);
  auto gone = open(0, 10);
  EXPECT_EQ(probeFileRange(gone.get()).error, kFileNotFound);
  EXPECT_LT(iso_stream_open(gone.get()), 0);
  EXPECT_EQ(problems_->list().size(), 1u);  // one line per file, however often it fails
}

}  // namespace
}  // namespace disclib::detail
