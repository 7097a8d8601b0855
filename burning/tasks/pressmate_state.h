#pragma once
// The burning application's state: the variables every disc application shares, the burn
// options of the applications that write data discs, and Copy Disc's temporary image.
// Thread: UI.
#include <QString>
#include <cstdint>

#include "framework/app_state.h"

namespace burning {

struct PressmateState final : framework::AppState, framework::BurnFlags {
  QString gTempImageFile;           // Copy Disc's temporary image; deleted after every task
  std::int64_t gTempImageSize = 0;  // its size in bytes
};

}  // namespace burning
