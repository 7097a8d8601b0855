#pragma once
// The backup application's state: the variables every disc application shares, the burn
// options of the applications that write data discs, and the backup application's own
// settings and dialog answers. Thread: UI, except gSkippedFileCount, which the disc library's
// file-error routine counts up on its worker thread.
#include <QString>
#include <atomic>
#include <cstdint>

#include "framework/app_state.h"

namespace backup {

/// The restore modes of [Restore] Default, as the option buttons number them.
enum RestoreMode : std::int16_t {
  kReplaceAll = 0,
  kConfirmReplace = 1,
  kReplaceOlder = 2,
  kSkipExisting = 3,
};

struct StowmateState final : framework::AppState, framework::BurnFlags {
  QString gProjectsFolder;               // program folder + "/Projects": the ".bpf" files
  QString gOutputLogFile;                // program folder + "/OutputLog.mbf"
  std::int16_t gRestoreMode = kReplaceAll;
  std::int16_t gStopTaskErrors = 1;      // list index: index + 1 failed discs stop a backup
  std::int16_t gSplitSize = 1;           // list index of the file-size split threshold
  std::int16_t gSplitSize2 = 5;          // list index of the free-space split threshold
  std::int16_t gFromDisc = 0;            // the ready dialog's range, 1-based
  std::int16_t gToDisc = 0;
  std::atomic<std::int32_t> gSkippedFileCount{0};  // per disc: files the burn skipped, or
                                                   // the restore's failed copies
};

/// The bound state as the backup application's; stops the program when another is bound.
StowmateState& StowmateG();

}  // namespace backup
