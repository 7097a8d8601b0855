// How each loader task of the three applications ends when one disc meets several causes to end
// the task at once: a Stop, a sorting command that the loader fails and the failure limit. One
// pass runs through the real loader library on a simulated loader; the loader fails the
// sorting's command where the case asks.
#include <gtest/gtest.h>

#include <QString>
#include <cctype>
#include <functional>
#include <string>

#include "framework/loader_control.h"
#include "framework/tasks/task_run.h"
#include "framework/tasks/testing/recording_host.h"
#include "framework/tests/app_state_fixture.h"
#include "framework/tests/machine_in_force.h"
#include "sim/protocol.h"
#include "sim/simulator.h"
#include "framework/testing/silent_loader_host.h"

namespace framework::tasks {
namespace {

LangRef english(const char* text) { return {QStringLiteral("Test"), 0, QString::fromUtf8(text)}; }

const PassTexts kTexts{
    .loadDiscNumber = english("Load disc #"),
    .detect = {.errorColon = english("Error:"),
               .detectDisc = english("Detect disc..."),
               .noDiscLoaded = english("No disc loaded."),
               .discType = english("Disc type:")},
    .stop = english("Stop"),
    .untouched = english("Untouched"),
    .stopByUser = english("Stop by user."),
    .error = english("Error"),
    .unknown = english("Unknown"),
    .unknownDiscType = english("Unknown disc type."),
    .testPrefix = english("(Test)"),
    .ejectDisc = english("Eject disc."),
    .eventErrorColon = english("Error:"),
    .errorTitle = english("Error"),
    .discsFailed = english("% disc(s) failed."),
    .discsTypeError = english("% disc(s) type error."),
    .end = {.complete = english("Task complete."),
            .stoppedByUser = english("Task stop by user."),
            .deviceError = english("Task interrupted by device error."),
            .tankEmpty = english("Disc input tank empty!"),
            .noTargetDisc = {},
            .noTargetAfterReadError = {},
            .readError = english("Error: Task interrupted by read error."),
            .copyError = {},
            .failureLimit = english("Task stop by disc burning error.")}};

using framework::testing::SilentLoaderHost;

struct PassEndCase {
  const char* task;
  PassEndRule rule;  // as the task's design names it
  bool stop;         // Stop pressed while the disc is worked on
  bool loaderFails;  // the loader fails the sorting's command
  bool limitReached; // the disc fails and reaches a failure limit of 1
  std::int16_t endCode;
  bool redLamp;
  bool chime;
};

template <typename Case>
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(info.param.task) + "_" + std::to_string(info.index);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

/// One loader with `discs` blank discs, found; a pass on it whose disc fails, then the task's
/// end.
class OneFailedPass : public framework::testing::AppStateTest {
 protected:
  explicit OneFailedPass(int discs = 1) : machine{sim::loadersWithDiscs(1, discs)} {
    SilentLoaderHost loaders;
    ScanLoaders(loaders, false);
    host.loader = {1, QChar(u'D')};
  }

  /// The end code; `duringWork` acts while the disc is worked on. `choices` name the host's
  /// loader; the run plans two discs and asks for the chime.
  std::int16_t runFailedPass(const char* task, PassEndRule rule, RunChoices choices,
                             const std::function<void()>& duringWork) {
    choices.plannedCount = 2;
    choices.playChime = true;
    TaskRun run(host,
                {.taskName = english(task),
                 .page = 1,
                 .texts = &kTexts,
                 .removeDiscText = english("Remove disc #%..."),
                 .goodTotalLine = english("% disc(s) done."),
                 .endRule = rule},
                choices);
    run.runPass({}, [&](DiscPass& pass) {
      pass.settle(QStringLiteral("Failed"), QStringLiteral("Write error"), ResultTotal::Failed,
                  true);
      duringWork();
    });
    run.finish();
    return run.endCode();
  }

  framework::testing::MachineInForce machine;
  testing::RecordingHost host;
};

class PassEndTest : public OneFailedPass, public ::testing::WithParamInterface<PassEndCase> {};

TEST_P(PassEndTest, EndCodeEndLineLampAndChime) {
  const PassEndCase& c = GetParam();
  ASSERT_EQ(state.gLoaderCount, 1);
  const std::int16_t endCode =
      runFailedPass(c.task, c.rule,
                    {.loader = host.loader, .failureLimit = c.limitReached ? 1 : 0}, [&] {
        state.gDoneCode.store(1);  // the write failed: the disc is ejected, not kept
        state.gCancel = c.stop;
        // Closing the tray after the eject waits for the arm to answer.
        if (c.loaderFails)
          machine.loader(0).setFault(
              {sim::FaultKind::WrongReply, std::string(sim::codeOf(sim::Command::ArmUp))});
      });

  EXPECT_EQ(endCode, c.endCode);
  EXPECT_TRUE(host.events.contains(endTextOf(kTexts.end, c.endCode)))
      << host.events.join(u'\n').toStdString();
  EXPECT_EQ(host.lamps.contains(QStringLiteral("red")), c.redLamp);
  EXPECT_EQ(state.gPlayChime, c.chime);
}

// The burning tasks with a failure limit let the later cause win (9 over 2 over 1); their other
// tasks, and the audio tasks, end at the first of Stop, loader failure and limit; the backup
// lets a Stop or a loader failure of the same disc win over its limit.
INSTANTIATE_TEST_SUITE_P(
    Tasks, PassEndTest,
    ::testing::Values(
        PassEndCase{"Burn Data", PassEndRule::LimitOverLoaderOverStop, true, true, false, 2, true, true},
        PassEndCase{"Burn Data", PassEndRule::LimitOverLoaderOverStop, true, true, true, 9, true, true},
        PassEndCase{"Burn Image", PassEndRule::LimitOverLoaderOverStop, true, false, true, 9, false, true},
        PassEndCase{"Grab Image", PassEndRule::StopFirst, true, true, false, 1, false, false},
        PassEndCase{"Erase Rewritable Disc", PassEndRule::StopFirst, true, true, false, 1, false, false},
        PassEndCase{"Test Disc", PassEndRule::StopFirst, false, true, false, 2, true, true},
        PassEndCase{"Backup", PassEndRule::LoaderOverStopOverLimit, true, false, true, 1, false, false},
        PassEndCase{"Backup", PassEndRule::LoaderOverStopOverLimit, false, true, true, 2, true, true},
        PassEndCase{"Backup", PassEndRule::LoaderOverStopOverLimit, true, true, false, 2, true, true},
        PassEndCase{"Burn Audio CD", PassEndRule::StopFirst, true, true, false, 1, false, false},
        PassEndCase{"Rip Audio CD", PassEndRule::StopFirst, true, true, false, 1, false, false},
        PassEndCase{"Erase CD-RW", PassEndRule::StopFirst, false, true, false, 2, true, true}),
    nameOf<PassEndCase>);

// The backup judges its limit before the disc leaves: a separated disc that reaches the limit
// is removed with the tray closed behind it, as the run ends there. Burn Data closes it only
// for the last planned disc, a failed operation or a Stop.
struct TrayCase {
  const char* task;
  PassEndRule rule;
  bool trayOpen;
};

class LimitTrayTest : public OneFailedPass, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(LimitTrayTest, TheTrayBehindASeparatedDiscThatReachesTheLimit) {
  const TrayCase& c = GetParam();
  ASSERT_EQ(state.gLoaderCount, 1);
  EXPECT_EQ(runFailedPass(c.task, c.rule,
                          {.loader = host.loader, .separateBadDisc = true, .failureLimit = 1},
                          [] {}),
            kTaskFailureLimit);
  EXPECT_EQ(machine.loader(0).rejectDiscs().size(), 1u);
  EXPECT_EQ(machine.loader(0).doorOpen(), c.trayOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, LimitTrayTest,
    ::testing::Values(TrayCase{"Backup", PassEndRule::LoaderOverStopOverLimit, false},
                      TrayCase{"Burn Data", PassEndRule::LimitOverLoaderOverStop, true}),
    nameOf<TrayCase>);

// A disc whose source cannot be read: every disc would fail alike, so the task ends after it
// with a read error. The disc leaves as the last disc of a task does, and the next disc stays
// in the tank.
struct UnmendableCase {
  const char* what;
  bool separate;
  bool failed;  // the engine marked the disc failed (its write failed on the source)
  std::size_t tub;
  std::size_t reject;
};

class UnmendableSourceTest : public OneFailedPass,
                             public ::testing::WithParamInterface<UnmendableCase> {
 protected:
  UnmendableSourceTest() : OneFailedPass(2) {}
};

TEST_P(UnmendableSourceTest, EndsTheTaskAfterItsDisc) {
  const UnmendableCase& c = GetParam();
  ASSERT_EQ(state.gLoaderCount, 1);
  TaskRun run(host,
              {.taskName = english("Burn Data"),
               .page = 1,
               .texts = &kTexts,
               .removeDiscText = english("Remove disc #%..."),
               .goodTotalLine = english("% disc(s) burnt."),
               .endRule = PassEndRule::LimitOverLoaderOverStop},
              {.loader = host.loader, .separateBadDisc = c.separate, .plannedCount = 3,
               .failureLimit = 5, .playChime = true});
  RunPasses(run, host, {.copies = 1, .itemCount = 3, .retryUntilGood = true}, [&](int) {
    return run.runPass({}, [&](DiscPass& pass) {
      pass.settle(QStringLiteral("Error"), QStringLiteral("Data access error."),
                  ResultTotal::Failed, c.failed);
      pass.endsTaskWith = kTaskReadError;
    });
  });

  EXPECT_EQ(run.endCode(), kTaskReadError);
  EXPECT_EQ(run.loadNumber(), 1);
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Error: Task interrupted by read error.", "1 disc(s) failed."}));
  EXPECT_EQ(machine.loader(0).tubDiscs().size(), c.tub);
  EXPECT_EQ(machine.loader(0).rejectDiscs().size(), c.reject);
  EXPECT_FALSE(machine.loader(0).trayDisc().has_value());
  EXPECT_FALSE(machine.loader(0).doorOpen());
  EXPECT_EQ(machine.loader(0).tankCount(), 1u);
  EXPECT_TRUE(state.gPlayChime);
}

INSTANTIATE_TEST_SUITE_P(
    Sorting, UnmendableSourceTest,
    ::testing::Values(UnmendableCase{"untouched", true, false, 1, 0},
                      UnmendableCase{"failed, separated", true, true, 0, 1},
                      UnmendableCase{"failed, not separated", false, true, 1, 0}),
    [](const ::testing::TestParamInfo<UnmendableCase>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace framework::tasks
