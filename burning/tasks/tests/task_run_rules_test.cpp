// The end texts of the loader tasks in the burning application's words.
#include <gtest/gtest.h>

#include "burning/tasks/pressmate_tasks.h"
#include "burning/tasks/task_texts.h"
#include "test_support.h"

namespace burning {
namespace {

class EndTextTest : public testing::TaskStateTest {};

// The text depends on the code and, for one code, on the disc number too.
TEST_F(EndTextTest, NamesEveryEndOfALoaderTask) {
  struct Case {
    std::int16_t code;
    int discNumber;
    QString text;
  };
  // kTaskNoTargetDisc reads as a missing target only at disc 1; with 0 or 2 it gives the read
  // error text, the same as kTaskReadError. An empty tank is listed with disc number 0.
  const std::vector<Case> cases = {
      {kTaskComplete, 3, "Task complete."},
      {kTaskStoppedByUser, 3, "Task stop by user."},
      {kTaskDeviceError, 3, "Task interrupted by device error."},
      {kTaskTankEmpty, 0, "Disc input tank empty!"},
      {kTaskNoTargetDisc, 1, "Error: No target disc loaded."},
      {kTaskNoTargetDisc, 0, "Error: Task interrupted by read error."},
      {kTaskNoTargetDisc, 2, "Error: Task interrupted by read error."},
      {kTaskReadError, 1, "Error: Task interrupted by read error."},
      {kTaskCopyError, 2, "Error: Task interrupted by copy error."},
      {kTaskFailureLimit, 3, "Task stop by disc burning error."},
  };
  // Prints the code when a text differs; the code that is listed three times is told apart by the
  // texts in the message.
  for (const Case& c : cases)
    EXPECT_EQ(framework::tasks::endTextOf(texts::kPass.end, c.code, c.discNumber), c.text) << c.code;
}

}  // namespace
}  // namespace burning
