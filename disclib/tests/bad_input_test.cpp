// Input the library must refuse with a clear result code, without a crash and without a
// completion call for what never started.
#include <gtest/gtest.h>

#include <functional>

#include "disclib/disclib.h"
#include "pseudo_drive.h"

namespace disclib::test {
namespace {

namespace fs = std::filesystem;
using platform::DiscState;

// Gives each test a blank disc and a small text file, and checks at the end that the completion
// routine ran exactly as often as the test expects.
class BadInputTest : public SelectedDriveTest {
 protected:
  void SetUp() override {
    SelectedDriveTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be checked
    // before the disc is inserted.
    if (HasFatalFailure()) return;
    // Profile 0x11 is the one mediumCodeForProfile maps to kMediumDvdR.
    system_.insertDisc(0x11, DiscState::Blank, 50'000);
    writeFile(file_, "not a folder");
  }
  void TearDown() override { EXPECT_EQ(Completions::doneCalls.load(), expectedCompletions_); }

  fs::path file_ = system_.scratch() / "plain.txt";
  // Stays 0 unless a test really starts an operation, so a completion call after a refusal fails
  // the test.
  int expectedCompletions_ = 0;
};

// Runs a table of refused calls. The lambdas capture the local strings by reference, which is
// sound because they are called before the function returns.
TEST_F(BadInputTest, LayoutCallsRefuseWhatTheyCannotTake) {
  const std::string missing = (system_.scratch() / "nowhere").string();
  const std::string file = file_.string();
  const std::string folder = system_.scratch().string();
  struct Case { const char* what; std::function<std::int32_t()> call; std::int32_t error; };
  const Case cases[] = {
      {"missing folder", [&] { return do_InsertDir("\\", missing, "*.*", -1, 0); },
       kErrorSourceFile},
      {"file as folder", [&] { return do_InsertDir("\\", file, "*.*", -1, 0); },
       kErrorBadArgument},
      {"relative folder", [&] { return do_InsertDir("\\", "scratch", "*.*", -1, 0); },
       kErrorSourceFile},
      {"missing file", [&] { return do_InsertFileWithName("\\", missing, "n", "", 0, 0, 0, 0); },
       kErrorSourceFile},
      {"folder as file",
       [&] { return do_InsertFileWithName("\\", folder, "n", "", 0, 0, 0, 0); },
       kErrorSourceFile},
      {"bad name", [&] { return do_InsertFileWithName("\\", file, "a/b", "", 0, 0, 0, 0); },
       kErrorBadArgument},
      {"negative piece",
       [&] { return do_InsertFileWithName("\\", file, "p", "", -1, -1, 0, 0); },
       kErrorBadArgument},
      {"piece past the end",
       [&] { return do_InsertFileWithName("\\", file, "p", "", -1, 9, 0, 0); },
       kErrorBadArgument},
      {"missing parent", [&] { return do_CreateDir("\\nope", "x"); }, kErrorBadArgument},
      {"empty name", [&] { return do_CreateDir("\\", ""); }, kErrorBadArgument},
      {"dot dot", [&] { return do_CreateDir("\\", ".."); }, kErrorBadArgument},
      {"disc in a drive that is not there",
       [&] { return do_InsertDir("\\", "Q:\\", "*", -1, -1); }, kErrorNoDevice},
      {"disc in a drive with a blank disc",
       [&] { return do_InsertDir("\\", "D:\\", "*", -1, -1); }, kErrorNotReady},
      {"session of a blank disc", [&] { return do_ImportSession(0, "\\"); }, kErrorMedium},
      {"session other than the newest", [&] { return do_ImportSession(1, "\\"); },
       kErrorBadArgument},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.call(), 0) << c.what;
    // Reading also resets the number to kErrorNone, so each row is checked against its own error,
    // not one left by an earlier row.
    EXPECT_EQ(do_GetErrorNumber(), c.error) << c.what;
  }
  // Reading the error number clears it.
  EXPECT_EQ(do_GetErrorNumber(), kErrorNone);
}

TEST_F(BadInputTest, LongOperationsRefuseToStartWithoutWhatTheyNeed) {
  // The selected drive passes idleDrive(); the refusal comes from startLayoutJob, as nothing has
  // been prepared yet.
  EXPECT_EQ(do_Burn(&Completions::done, nullptr, 0, ""), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorNotPrepared);

  // The file exists, so the call gets as far as the content check. Its 12 bytes end long before
  // block 16 (byte 32,768), and the read of the descriptor fails.
  EXPECT_EQ(do_BurnISOImage(file_.string(), &Completions::done, 0), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorNotAnImage);
  // Existence is checked before content, so a missing file gives kErrorSourceFile rather than
  // kErrorNotAnImage.
  EXPECT_EQ(do_BurnISOImage((system_.scratch() / "none.iso").string(), &Completions::done, 0), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorSourceFile);

  // With the layout prepared, the two image builds below can fail only because of their target
  // paths.
  ASSERT_GT(do_Prepare(), 0);
  EXPECT_EQ(do_BuildISOImage((system_.scratch() / "no/such/dir/x.iso").string(),
                             &Completions::done, nullptr, 0, ""),
            0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorTargetFile);
  // Here the target is itself a folder; above, its parent folder was missing.
  EXPECT_EQ(do_BuildISOImage(system_.scratch().string(), &Completions::done, nullptr, 0, ""), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorTargetFile);

  // The test expects a failed selection to drop the earlier drive as well, so the calls that
  // follow find none.
  EXPECT_EQ(do_SelectDeviceByLetter('Q'), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorNoDevice);
  for (auto call : {&do_DiscIs, &do_TestUnitReady, &do_LockMedium}) {
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(do_GetErrorNumber(), kErrorNoDevice);
  }
  EXPECT_EQ(do_EraseDisc(-1, &Completions::done), 0);
  // The layout is prepared by now, but do_Burn looks for the drive first and stops there.
  EXPECT_EQ(do_Burn(&Completions::done, nullptr, 0, ""), 0);
}

// Needs the first build to be still running while the later calls are made, hence the large source
// file.
TEST_F(BadInputTest, SecondLongOperationIsRefusedWhileOneRuns) {
  // 24 << 20 is 25,165,824 bytes, or 12,288 blocks.
  writeFile(system_.scratch() / "big/a.bin", patternBytes(24 << 20, 11));
  ASSERT_EQ(do_InsertDir("\\", (system_.scratch() / "big").string(), "*.*", -1, 0), 1);
  ASSERT_GT(do_Prepare(), 0);
  const auto target = (system_.scratch() / "one.iso").string();
  ASSERT_NE(do_BuildISOImage(target, &Completions::done, nullptr, 0, ""), 0);
  // Set only once the build has started: if the assertion above fails, the test ends with no
  // completion expected.
  expectedCompletions_ = 1;
  // The busy check comes before the target is looked at, so reusing the same path does not matter.
  EXPECT_EQ(do_BuildISOImage(target, &Completions::done, nullptr, 0, ""), 0);
  EXPECT_EQ(do_GetErrorNumber(), kErrorBusy);
  EXPECT_EQ(do_Burn(&Completions::done, nullptr, 0, ""), 0);
  EXPECT_EQ(do_EraseDisc(0, &Completions::done), 0);
  EXPECT_EQ(do_ClearAll(), 0);
  EXPECT_EQ(do_SelectDeviceByLetter('D'), 0);
  // The last error is a single number, so one read answers for the refusals since the previous
  // read and clears it.
  EXPECT_EQ(do_GetErrorNumber(), kErrorBusy);
  // The end of the build has to be awaited here, because TearDown compares the number of
  // completions right after the test.
  ASSERT_TRUE(Completions::waitIdle());
  // The runner passes 0 to the completion routine for success and 1 for any error, so the refused
  // calls have not disturbed the first build.
  EXPECT_EQ(Completions::lastResult.load(), 0);
}

}  // namespace
}  // namespace disclib::test
