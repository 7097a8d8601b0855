#pragma once
// Places and sizes of the windows' designs are given in twips: 15 to a pixel.

namespace framework::windows {

constexpr int kTwipsPerPixel = 15;

constexpr int Twips(int twips) { return twips / kTwipsPerPixel; }

}  // namespace framework::windows
