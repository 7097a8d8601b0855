/*
 * Starts the disc library's long operations, each with DoneCallback as its completion routine;
 * those that read source files also get IgnoreFileErrorCallback and the log path. Each answer is
 * cut to 16 bits before the caller tests it for 0.
 */
#include "framework/tasks/operation_starters.h"

#include "disclib/disclib.h"
#include "framework/completion.h"

namespace framework::tasks {
namespace {

constexpr std::int32_t kUserValue = 0;

// An answer of -1 is masked to 0xFFFF and comes back as -1, so it stays nonzero.
std::int16_t lowBits(std::int32_t answer) { return static_cast<std::int16_t>(answer & 0xFFFF); }

}  // namespace

std::int16_t doStartBurn(const QString& errorLogPath) {
  return lowBits(do_Burn(DoneCallback, IgnoreFileErrorCallback, kUserValue,
                         errorLogPath.toStdString()));
}

std::int16_t doStartErase(bool quick) {
  return lowBits(do_EraseDisc(quick ? -1 : 0, DoneCallback, kUserValue));
}

std::int16_t doStartBurnImage(const QString& imagePath) {
  return lowBits(do_BurnISOImage(imagePath.toStdString(), DoneCallback, kUserValue));
}

std::int16_t doStartBuildImage(const QString& imagePath, const QString& errorLogPath) {
  return lowBits(do_BuildISOImage(imagePath.toStdString(), DoneCallback,
                                  IgnoreFileErrorCallback, kUserValue,
                                  errorLogPath.toStdString()));
}

}  // namespace framework::tasks
