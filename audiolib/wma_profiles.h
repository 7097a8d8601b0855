#pragma once
// The WMA encoder's formats, numbered from 1 in this order. Every entry is one that the WMA 2
// encoder takes (at least 24 kbit/s, at most 48 kHz).
#include <span>

#include "audiolib/audio_file.h"

namespace audiolib::detail {

std::span<const WmaSettings> wmaProfiles();

}  // namespace audiolib::detail
