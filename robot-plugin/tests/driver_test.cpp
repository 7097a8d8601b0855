// The driver's steps as the robot manager calls them, against a recording host and a stand-in
// for the loader controller.
#include <string>

#include "robot-plugin/tests/host_harness.h"

namespace robotplugin::testing {
namespace {

using robohost::CNeroRoboDriver;
using Log = std::vector<std::string>;
using Step = int (CNeroRoboDriver::*)();

// The log entry for a step's message box: the words, the hint on a line of its own, then " | " and
// the button set, 3 as in kStepDialogButtons.
std::string dialogOf(const std::string& words) {
  return "dialog " + words + "\nPress Cancel, so these messages will not be displayed anymore. | 3";
}

// The end of every step that has a robot: the host's 5000 ms wait comes first and the abort query
// after it, so an abort during the wait still counts.
const Log kWaitAndAsk = {"wait 5000", "aborted?"};

Log concat(std::initializer_list<Log> parts) {
  Log whole;
  for (const Log& part : parts) whole.insert(whole.end(), part.begin(), part.end());
  return whole;
}

// Compares whole entries and not prefixes: "job 0,1" does not count "release job 0,1 1".
long countOf(const Log& log, const std::string& entry) {
  return std::count(log.begin(), log.end(), entry);
}

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() { EXPECT_TRUE(library.loaded()) << ::dlerror(); }

  /// A driver made through the plug-in's export; what creation did is dropped from the log.
  std::unique_ptr<CNeroRoboDriver> createDriver(robohost::HostRobot* host) {
    // Stands in for the host, which owns the driver and deletes it through the interface's virtual
    // destructor.
    std::unique_ptr<CNeroRoboDriver> driver(
        library.entry<RoboCreateDriverFn>("nerorobodriver_createdriver")(host));
    log.take();
    return driver;
  }
  // A step blocks until the controller's answer is in, so it goes through OnHostThread and is not
  // called directly; the step's own result comes back.
  int run(CNeroRoboDriver& driver, Step step) {
    return OnHostThread([&] { return (driver.*step)(); });
  }
  /// What the stand-in controller does with a message.
  enum class Controller { Done, NotDone, NeverAnswers, Absent };
  void controllerIs(Controller kind) {
    controller.reset();
    switch (kind) {
      case Controller::Done:
        controller = std::make_unique<FakeController>(log, framework::kControllerCommandDone);
        break;
      case Controller::NotDone:
        controller = std::make_unique<FakeController>(log, framework::kControllerCommandNotDone);
        break;
      case Controller::NeverAnswers:
        // Takes the message, so it shows in the log, but gives no answer. This differs from
        // Absent, where no "message" entry appears at all.
        controller = std::make_unique<FakeController>(log, std::nullopt);
        break;
      case Controller::Absent: break;
    }
  }

  PluginLibrary library;
  CallLog log;
  FakeRobot robot{log};
  // Declared after log, which it writes to. It answers done unless a test calls controllerIs, so
  // tests about other matters see their steps succeed.
  std::unique_ptr<FakeController> controller =
      std::make_unique<FakeController>(log, framework::kControllerCommandDone);
};

// Only port status 0 leads to a setup; with status 1 the port is asked and then left alone. The
// lock is taken during creation, as its release shows although no step has run. The V2 entry point
// behaves the same with its second value given.
TEST_F(DriverTest, CreationSetsAFreePortUpAndTheDriverReleasesItsLock) {
  const struct {
    const char* name;
    int portStatus;
    bool givesPortAndLock;
    bool throughV2;  // made through the V2 entry point, with a second value
    Log created;
    Log destroyed;
  } cases[] = {
      {"free port", 0, true, false, {"port status", "port setup 14400 8 2 0"}, {"release lock 1"}},
      {"port in use", 1, true, false, {"port status"}, {"release lock 1"}},
      {"no port, no lock", 0, false, false, {}, {}},
      {"V2", 0, true, true, {"port status", "port setup 14400 8 2 0"}, {"release lock 1"}},
  };
  for (const auto& c : cases) {
    FakeRobot host(log);
    host.port().status = c.portStatus;
    host.givesPort = host.givesLock = c.givesPortAndLock;
    const int secondValue = 7;
    CNeroRoboDriver* driver =
        c.throughV2 ? library.entry<RoboCreateDriverV2Fn>("nerorobodriverV2_createdriver")(
                          &host, &secondValue)
                    : library.entry<RoboCreateDriverFn>("nerorobodriver_createdriver")(&host);
    ASSERT_NE(driver, nullptr) << c.name;
    EXPECT_EQ(log.take(), c.created) << c.name;
    // Deleted by hand so that the entries of creation and destruction can be checked apart.
    delete driver;
    EXPECT_EQ(log.take(), c.destroyed) << c.name;
  }
}

// Several steps share a message: 2049 goes out for an untouched disc, a good burn and a clean-up,
// 2048 for a bad disc and a failed burn. Loading and a good burn also take the lock after the
// wait, even with no job to give back. The Reserved calls come from the interface's defaults and
// answer 1.
TEST_F(DriverTest, OutsideATestRunEachStepSendsItsMessageAndWaits) {
  const struct {
    const char* name;
    Step step;
    Log calls;
    int result;
  } cases[] = {
      {"load disc", &CNeroRoboDriver::OnLoadDisc,
       concat({{"message 2047"}, kWaitAndAsk, {"lock -1", "unlock"}}), 1},
      {"remove bad disc", &CNeroRoboDriver::OnRemoveBadDisc,
       concat({{"message 2048"}, kWaitAndAsk}), 1},
      {"remove untouched disc", &CNeroRoboDriver::OnRemoveUntouchedDisc,
       concat({{"message 2049"}, kWaitAndAsk}), 1},
      {"burn ok", &CNeroRoboDriver::OnBurnOK,
       concat({{"message 2049"}, kWaitAndAsk, {"lock -1", "unlock"}}), 1},
      {"burn failure", &CNeroRoboDriver::OnBurnFailure, concat({{"message 2048"}, kWaitAndAsk}), 1},
      {"clean up", &CNeroRoboDriver::OnCleanUp, concat({{"message 2049"}, kWaitAndAsk}), 1},
      {"exit burn", &CNeroRoboDriver::OnExitBurn, {}, 0},
      {"first", &CNeroRoboDriver::Reserved1, {}, 1},
      {"second", &CNeroRoboDriver::Reserved2, {}, 1},
      {"eleventh", &CNeroRoboDriver::Reserved11, {}, 1},
  };
  // One driver runs all cases in turn, so a step that left something behind would show up in the
  // log of the next.
  const auto driver = createDriver(&robot);
  for (const auto& c : cases) {
    EXPECT_EQ(run(*driver, c.step), c.result) << c.name;
    EXPECT_EQ(log.take(), c.calls) << c.name;
  }
}

// Success needs both a done answer and an abort query of 0. The wait and the query take place in
// every case, even when no controller took the message.
TEST_F(DriverTest, StepSucceedsOnlyWhenTheControllerDidItAndTheHostGoesOn) {
  const struct {
    const char* name;
    Controller controller;
    int aborted;
    Log calls;
    int result;
  } cases[] = {
      {"done", Controller::Done, 0, concat({{"message 2048"}, kWaitAndAsk}), 1},
      {"done, aborted", Controller::Done, 1, concat({{"message 2048"}, kWaitAndAsk}), 0},
      {"refused or failed", Controller::NotDone, 0, concat({{"message 2048"}, kWaitAndAsk}), 0},
      {"taken, never answered", Controller::NeverAnswers, 0,
       concat({{"message 2048"}, kWaitAndAsk}), 0},
      {"no controller", Controller::Absent, 0, kWaitAndAsk, 0},
  };
  const auto driver = createDriver(&robot);
  for (const auto& c : cases) {
    controllerIs(c.controller);
    robot.abortAnswers = {c.aborted};
    EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnRemoveBadDisc), c.result) << c.name;
    EXPECT_EQ(log.take(), c.calls) << c.name;
  }
}

// Each job is taken under the lock after the message is answered and given back under the lock
// after the abort query. The lock is free during the 5000 ms wait between them. Each message box
// is released before the step's message goes out.
TEST_F(DriverTest, TestRunLoadsADiscThenReportsItGoodWithTextsAndJobs) {
  const auto driver = createDriver(&robot);
  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnStartTest), 1);
  const Log shown = {"show", "release dialog 1"};
  EXPECT_EQ(log.take(), concat({{dialogOf("Start Mirabant Test.")},
                                shown,
                                {dialogOf("Load Disc.")},
                                shown,
                                {"message 2047", "lock -1", "job 0,1", "unlock"},
                                kWaitAndAsk,
                                {"lock -1", "release job 0,1 1", "unlock"},
                                {dialogOf("Burn OK.")},
                                shown,
                                {"message 2049", "lock -1", "job 1,2", "unlock"},
                                kWaitAndAsk,
                                {"lock -1", "release job 1,2 1", "unlock"}}));

  // The run is over: the next step shows nothing and takes no job.
  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnLoadDisc), 1);
  EXPECT_EQ(log.take(), concat({{"message 2047"}, kWaitAndAsk, {"lock -1", "unlock"}}));
}

// A full run shows three boxes: start, load and burn OK. Cancel on the first hides the other two
// and all of the second run, giving 1 and 0; any other answer gives 3 and 3.
TEST_F(DriverTest, CancelTurnsTheStepTextsOffForTheDriversLife) {
  const struct {
    const char* name;
    int answer;
    long dialogsInFirstRun;
    long dialogsInSecondRun;
  } cases[] = {
      {"cancel", robohost::HostMessageDialog::kCancelAnswer, 1, 0},
      {"another answer", 2, 3, 3},
  };
  for (const auto& c : cases) {
    robot.dialogAnswer = c.answer;
    // A new driver for each case, because the choice is kept in the driver: the second case starts
    // with its texts on again.
    const auto driver = createDriver(&robot);
    const auto dialogs = [](const Log& calls) {
      // Counts by prefix since the texts differ. "release dialog 1" begins with another word and
      // is not counted.
      return std::count_if(calls.begin(), calls.end(),
                           [](const std::string& call) { return call.starts_with("dialog "); });
    };
    EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnStartTest), 1) << c.name;
    EXPECT_EQ(dialogs(log.take()), c.dialogsInFirstRun) << c.name;
    EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnStartTest), 1) << c.name;
    EXPECT_EQ(dialogs(log.take()), c.dialogsInSecondRun) << c.name;
  }
}

// A failed load ends the run with 0: no 2049 is sent and job 1,2 is never taken. Job 0,1 was
// already taken by then and must still be released exactly once.
TEST_F(DriverTest, TestRunEndsAfterAFailedLoadWithoutReportingAGoodDisc) {
  const struct {
    const char* name;
    Controller controller;
    int abortedAtLoad;
  } cases[] = {
      {"host aborts", Controller::Done, 1},
      {"controller could not load", Controller::NotDone, 0},
      {"controller never answered the load", Controller::NeverAnswers, 0},
  };
  for (const auto& c : cases) {
    controllerIs(c.controller);
    robot.abortAnswers = {c.abortedAtLoad};
    const auto driver = createDriver(&robot);
    EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnStartTest), 0) << c.name;
    const Log calls = log.take();
    EXPECT_EQ(countOf(calls, "message 2047"), 1) << c.name;
    EXPECT_EQ(countOf(calls, "message 2049"), 0) << c.name;
    EXPECT_EQ(countOf(calls, "job 1,2"), 0) << c.name;
    EXPECT_EQ(countOf(calls, "release job 0,1 1"), 1) << c.name;
  }
}

TEST_F(DriverTest, HostWithoutDialogsLocksOrJobsIsServedWithoutThem) {
  // Set before the driver is made, because the lock is asked for during creation and not at each
  // step.
  robot.givesDialogs = robot.givesLock = robot.givesJobs = false;
  const auto driver = createDriver(&robot);
  EXPECT_EQ(run(*driver, &CNeroRoboDriver::OnStartTest), 1);
  // Dialogs and jobs are still asked for, but with null answers there is nothing to show or
  // release. Without a lock the jobs are requested unguarded, and the run still succeeds.
  EXPECT_EQ(
      log.take(),
      concat({{dialogOf("Start Mirabant Test."), dialogOf("Load Disc."), "message 2047", "job 0,1"},
              kWaitAndAsk,
              {dialogOf("Burn OK."), "message 2049", "job 1,2"},
              kWaitAndAsk}));
}

// With no robot a 1 does not mean that a disc was moved, since nothing is sent. OnExitBurn keeps
// its usual 0, and the test run gets its 1 from two steps that return at once.
TEST_F(DriverTest, WithoutARobotEveryStepAnswersAtOnce) {
  const struct {
    const char* name;
    Step step;
    int result;
  } cases[] = {
      {"load disc", &CNeroRoboDriver::OnLoadDisc, 1},
      {"remove bad disc", &CNeroRoboDriver::OnRemoveBadDisc, 1},
      {"remove untouched disc", &CNeroRoboDriver::OnRemoveUntouchedDisc, 1},
      {"burn ok", &CNeroRoboDriver::OnBurnOK, 1},
      {"burn failure", &CNeroRoboDriver::OnBurnFailure, 1},
      {"clean up", &CNeroRoboDriver::OnCleanUp, 1},
      {"exit burn", &CNeroRoboDriver::OnExitBurn, 0},
      {"start test", &CNeroRoboDriver::OnStartTest, 1},
  };
  const auto driver = createDriver(nullptr);
  // Fatal on purpose: the loop below dereferences the driver.
  ASSERT_NE(driver, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(run(*driver, c.step), c.result) << c.name;
    EXPECT_EQ(log.take(), Log{}) << c.name << ": no message, no host call";
  }
}

}  // namespace
}  // namespace robotplugin::testing
