/*
 * Starts the application through Main() with a factory that counts the windows it makes. A refused
 * start is recognised by an empty `running` and an unchanged count. Because the result of Main()
 * keeps the application alive, each test holds on to it for as long as that copy should count as
 * running.
 */
#include "framework/windows/app_main.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "framework/tests/app_state_fixture.h"
#include "platform/message_bus.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"

namespace framework {
namespace {

class AppMainTest : public testing::AppStateTest {
 protected:
  // The returned function captures the fixture, so it must not outlive the test.
  MainWindowFactory countingFactory() {
    return [this] {
      ++windowsCreated_;
      auto window = std::make_unique<QWidget>();
      InstallMainWindowProc(*window);
      return window;
    };
  }
  int windowsCreated_ = 0;
};

TEST_F(AppMainTest, FirstStartShowsTheMainWindow) {
  const auto start = Main(state, tunemateProfile(), countingFactory());
  ASSERT_TRUE(start.running);
  const RunningApplication& running = *start.running;
  EXPECT_EQ(windowsCreated_, 1);
  EXPECT_EQ(state.gAppTitle, "Tunemate for Mirabant");
  EXPECT_EQ(state.gOptionsFile,
            QString::fromStdString((platform::programFolder() / "OptionsA.mbf").string()));
  EXPECT_EQ(state.gMain, &running.mainWindow());
  EXPECT_TRUE(running.mainWindow().isVisible());
  EXPECT_EQ(running.mainWindow().minimumSize(), QSize(860, 660));
  EXPECT_TRUE(platform::bus::isListening("Tunemate for Mirabant"));  // findable by title
}

TEST_F(AppMainTest, SecondStartEndsBeforeAnyWindow) {
  // `first` stays in scope, so the first copy is still running when the second start is tried.
  const auto first = Main(state, pressmateProfile(), countingFactory());
  ASSERT_TRUE(first.running);
  // A state of its own shows that the refused start set no main window; in the shared state the
  // first copy's window would hide that.
  AppState second;
  const auto secondStart = Main(second, pressmateProfile(), countingFactory());
  EXPECT_FALSE(secondStart.running);
  EXPECT_EQ(secondStart.exitStatus, kExitDone) << "a second start ends silently";
  EXPECT_EQ(windowsCreated_, 1);
  EXPECT_TRUE(second.gMain.isNull());
}

TEST_F(AppMainTest, AnotherProgramsWindowWithTheTitleEndsTheStart) {
  // Not a copy of this program (no lock held), but something is found under the title.
  const auto other = platform::bus::MessageListener::listen(
      "Mirabant Stowmate", [](platform::bus::Message) { return 0; });
  // The listener must exist before Main() is called, and it stays until the test ends.
  ASSERT_TRUE(other);
  EXPECT_FALSE(Main(state, stowmateProfile(), countingFactory()).running);
  EXPECT_EQ(windowsCreated_, 0);
}

TEST_F(AppMainTest, StartsAgainAfterTheFirstCopyEnded) {
  auto first = Main(state, pressmateProfile(), countingFactory());
  ASSERT_TRUE(first.running);
  // Ends the first copy while the process lives on, so the next start succeeds only if the claim
  // on the program was given up.
  first.running.reset();
  EXPECT_TRUE(Main(state, pressmateProfile(), countingFactory()).running);
  EXPECT_EQ(windowsCreated_, 2);
}

}  // namespace
}  // namespace framework
