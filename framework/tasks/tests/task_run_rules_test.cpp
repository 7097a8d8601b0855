// The sorting of a disc after its pass and the end code a pass leaves.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "framework/tasks/task_run.h"

namespace framework::tasks {
namespace {

/// A test name from a case's description.
template <typename Info>
std::string nameOf(const Info& info) {
  // Test names may hold only letters, digits and underscores and must be unique within a suite, so
  // "good disc, more to do" becomes "good_disc__more_to_do". Two descriptions that differ only in
  // spaces or punctuation would end up with the same name.
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// One row of the sorting table. Rows are filled by position, so reordering the members here or in
// SortingFacts would silently change what a row means. Rows that leave out the seventh fact, the
// last disc flag, take its default.
struct SortingCase {
  const char* what;
  // The code in the facts counts as soon as it is not 0: a failure that is not separated stays in
  // the burner with 0, but is ejected with 1 or -1.
  SortingFacts facts;
  DiscExit exit;
  // Expected to be true only in rows that go to the reject exit, and there only with close after
  // removal, cancel or a code other than 0.
  bool closeTray;
};

class SortingTest : public ::testing::TestWithParam<SortingCase> {};

// Runs once per row. With {true, true, false, false, true, 0}, a separated failure after Stop, the
// disc must go to ToReject and the tray must close; without the cancel the tray stays open. The
// separate flag alone moves nothing: a good disc with it set still stays in the burner.
TEST_P(SortingTest, DecidesWhereTheDiscGoes) {
  const SortingCase& c = GetParam();
  const SortingDecision decision = decideSorting(c.facts);
  EXPECT_EQ(decision.exit, c.exit) << c.what;
  EXPECT_EQ(decision.closeTrayAfterRemove, c.closeTray) << c.what;
}

// Facts: failed, separate, plan reached, close after removal, cancel, gDoneCode, last disc.
INSTANTIATE_TEST_SUITE_P(
    Table, SortingTest,
    ::testing::Values(
        SortingCase{"separated failure, more to do", {true, true, false, false, false, 0}, DiscExit::ToReject, false},
        SortingCase{"separated failure, planned reached", {true, true, true, true, false, 0}, DiscExit::ToReject, true},
        SortingCase{"separated failure on the last planned load", {true, true, false, true, false, 0}, DiscExit::ToReject, true},
        SortingCase{"separated failure after Stop", {true, true, false, false, true, 0}, DiscExit::ToReject, true},
        SortingCase{"separated failure, burn failed", {true, true, false, false, false, 1}, DiscExit::ToReject, true},
        SortingCase{"separated failure, stale code of the disc before", {true, true, false, false, false, -1}, DiscExit::ToReject, true},
        SortingCase{"check failure, not separated", {true, false, false, false, false, 0}, DiscExit::StaysInBurner, false},
        SortingCase{"burn failure, not separated", {true, false, false, false, false, 1}, DiscExit::Eject, false},
        SortingCase{"check failure, stale code of the disc before", {true, false, false, false, false, -1}, DiscExit::Eject, false},
        SortingCase{"good disc, more to do", {false, true, false, false, false, 0}, DiscExit::StaysInBurner, false},
        SortingCase{"good disc, the last one", {false, false, true, true, false, 0}, DiscExit::Eject, false},
        SortingCase{"good disc, Stop pressed", {false, true, false, false, true, 0}, DiscExit::Eject, false},
        SortingCase{"unfailed error row, stale failure code", {false, true, false, false, false, 1}, DiscExit::Eject, false},
        SortingCase{"stopped before any disc succeeded", {false, false, false, false, true, 0}, DiscExit::Eject, false},
        SortingCase{"unfailed error row that ends the task", {false, true, false, true, false, 0, true}, DiscExit::Eject, false}),
    nameOf<::testing::TestParamInfo<SortingCase>>);

// One row of the verdict table, also filled by position; `expected` lists the end code, the stop
// flag and the red lamp in that order.
struct VerdictCase {
  const char* what;
  PassEndRule rule;
  // Every row starts from 0, so a pass that keeps its code is expected to end with 0.
  std::int16_t endCodeBefore;
  // A limit of 0 switches the limit off: one failure against 0 lets the task go on, while 3
  // failures against 3 end it with code 9 and 2 against 3 do not.
  PassEndFacts facts;
  // In the rows, code 1 stands for Stop, 2 for a failed loader command and 9 for the failure
  // limit. Reaching the planned number, 4 of 4, stops the task with the code left at 0.
  PassVerdict expected;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

// Feeds one row to judgePassEnd and compares the three results separately, so a wrong code doesn't
// hide a wrong stop or lamp.
TEST_P(VerdictTest, SetsEndCodeStopAndRedLamp) {
  const VerdictCase& c = GetParam();
  const PassVerdict verdict = judgePassEnd(c.rule, c.endCodeBefore, c.facts);
  EXPECT_EQ(verdict.endCode, c.expected.endCode) << c.what;
  EXPECT_EQ(verdict.stop, c.expected.stop) << c.what;
  // The lamp is checked apart from the code because it follows the loader: when the limit wins
  // over a loader error the code is 9, yet the lamp is still lit.
  EXPECT_EQ(verdict.redLamp, c.expected.redLamp) << c.what;
}

// With Stop, a loader error and 1 failure of 1 all at once, this rule gives 9.
constexpr PassEndRule kLimitWins = PassEndRule::LimitOverLoaderOverStop;
// Here the limit comes last: Stop with the limit reached gives 1, a loader error with it gives 2,
// and a loader error after Stop also gives 2.
constexpr PassEndRule kLoaderWins = PassEndRule::LoaderOverStopOverLimit;
// Stop hides the loader's result here, so both together give 1 with the lamp off, where the other
// two rules give 2 with it lit.
constexpr PassEndRule kStopFirst = PassEndRule::StopFirst;

// Facts: cancel, command ok, failed, failure count, limit, done, planned.
INSTANTIATE_TEST_SUITE_P(
    Table, VerdictTest,
    ::testing::Values(
        VerdictCase{"good disc, more to do", kLimitWins, 0, {false, true, false, 0, 3, 1, 4}, {0, false, false}},
        VerdictCase{"planned number reached", kLimitWins, 0, {false, true, false, 0, 3, 4, 4}, {0, true, false}},
        VerdictCase{"Stop", kLimitWins, 0, {true, true, false, 0, 3, 1, 4}, {1, true, false}},
        VerdictCase{"loader failed", kLimitWins, 0, {false, false, false, 0, 3, 1, 4}, {2, true, true}},
        VerdictCase{"loader failed after Stop", kLimitWins, 0, {true, false, false, 0, 3, 1, 4}, {2, true, true}},
        VerdictCase{"failure below the limit", kLimitWins, 0, {false, true, true, 2, 3, 1, 4}, {0, false, false}},
        VerdictCase{"failure reaches the limit", kLimitWins, 0, {false, true, true, 3, 3, 1, 4}, {9, true, false}},
        VerdictCase{"limit wins over Stop and loader error", kLimitWins, 0, {true, false, true, 1, 1, 0, 4}, {9, true, true}},
        VerdictCase{"no limit", kLimitWins, 0, {false, true, true, 1, 0, 0, 4}, {0, false, false}},
        VerdictCase{"Stop wins over the limit", kLoaderWins, 0, {true, true, true, 1, 1, 0, 4}, {1, true, false}},
        VerdictCase{"loader error wins over the limit", kLoaderWins, 0, {false, false, true, 1, 1, 0, 4}, {2, true, true}},
        VerdictCase{"loader error wins over Stop", kLoaderWins, 0, {true, false, false, 0, 1, 0, 4}, {2, true, true}},
        VerdictCase{"limit alone", kLoaderWins, 0, {false, true, true, 2, 2, 0, 4}, {9, true, false}},
        VerdictCase{"Stop ends before the loader's result", kStopFirst, 0, {true, false, false, 0, 0, 1, 4}, {1, true, false}},
        VerdictCase{"loader error before the limit", kStopFirst, 0, {false, false, true, 1, 1, 0, 4}, {2, true, true}},
        VerdictCase{"Stop before the limit", kStopFirst, 0, {true, true, true, 1, 1, 0, 4}, {1, true, false}},
        VerdictCase{"last disc keeps the code", kStopFirst, 0, {false, true, false, 0, 0, 4, 4}, {0, true, false}}),
    nameOf<::testing::TestParamInfo<VerdictCase>>);

}  // namespace
}  // namespace framework::tasks
