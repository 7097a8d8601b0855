#pragma once
// The routines handed to the disc library's long operations (burn, erase, build and burn an
// image). Thread: the disc library's worker thread. They touch nothing but gDoneCode and gDone.
#include <cstdint>

namespace framework {

/// Stores the operation's result in gDoneCode (0 success; any failure stays non-zero, also one
/// whose low 16 bits are 0), then sets gDone with release ordering.
void DoneCallback(std::int32_t code, std::int32_t userValue);

/// A source file that fails is left to the disc library's own handling; nothing to do here.
void IgnoreFileErrorCallback(std::int32_t fileErrorNumber, std::int32_t userValue);

/// The value DoneCallback stores for `code`: its low 16 bits, or 1 when a non-zero code has
/// none set there.
std::int16_t DoneCodeOf(std::int32_t code);

}  // namespace framework
