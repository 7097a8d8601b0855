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
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

struct SortingCase {
  const char* what;
  SortingFacts facts;
  DiscExit exit;
  bool closeTray;
};

class SortingTest : public ::testing::TestWithParam<SortingCase> {};

TEST_P(SortingTest, DecidesWhereTheDiscGoes) {
  const SortingCase& c = GetParam();
  const SortingDecision decision = decideSorting(c.facts);
  EXPECT_EQ(decision.exit, c.exit) << c.what;
  EXPECT_EQ(decision.closeTrayAfterRemove, c.closeTray) << c.what;
}

// Facts: failed, separate, plan reached, close after removal, cancel, gDoneCode.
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
        SortingCase{"stopped before any disc succeeded", {false, false, false, false, true, 0}, DiscExit::Eject, false}),
    nameOf<::testing::TestParamInfo<SortingCase>>);

struct VerdictCase {
  const char* what;
  std::int16_t endCodeBefore;
  PassEndFacts facts;
  PassVerdict expected;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, SetsEndCodeAndStop) {
  const VerdictCase& c = GetParam();
  const PassVerdict verdict = judgePassEnd(c.endCodeBefore, c.facts);
  EXPECT_EQ(verdict.endCode, c.expected.endCode) << c.what;
  EXPECT_EQ(verdict.stop, c.expected.stop) << c.what;
}

// Facts: cancel, command ok, failed, failure count, limit, done, planned.
INSTANTIATE_TEST_SUITE_P(
    Table, VerdictTest,
    ::testing::Values(
        VerdictCase{"good disc, more to do", 0, {false, true, false, 0, 3, 1, 4}, {0, false}},
        VerdictCase{"planned number reached", 0, {false, true, false, 0, 3, 4, 4}, {0, true}},
        VerdictCase{"Stop", 0, {true, true, false, 0, 3, 1, 4}, {1, true}},
        VerdictCase{"loader failed", 0, {false, false, false, 0, 3, 1, 4}, {2, true}},
        VerdictCase{"loader failed after Stop", 0, {true, false, false, 0, 3, 1, 4}, {2, true}},
        VerdictCase{"failure below the limit", 0, {false, true, true, 2, 3, 1, 4}, {0, false}},
        VerdictCase{"failure reaches the limit", 0, {false, true, true, 3, 3, 1, 4}, {9, true}},
        VerdictCase{"limit wins over Stop and loader error", 0, {true, false, true, 1, 1, 0, 4}, {9, true}},
        VerdictCase{"no limit", 0, {false, true, true, 1, 0, 0, 4}, {0, false}}),
    nameOf<::testing::TestParamInfo<VerdictCase>>);

}  // namespace
}  // namespace framework::tasks
