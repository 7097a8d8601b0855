#pragma once
// A short scripted session on one simulated loader, played over its serial line and its
// drive door as a program would: detect, load every disc of the tank in turn (the second one
// is put aside as bad), eject the last one. For people who want to watch the simulator work
// before any program of the suite drives it.
#include <functional>
#include <string>

#include "sim/simulator.h"

namespace sim {

/// Blocks until the session is over or `keepGoing` returns false (asked between steps).
/// MIRABANT_SYSROOT must name the loader's root. False when the port cannot be opened.
bool playDemoSession(const SimulatedLoader& loader, const std::function<bool()>& keepGoing);

}  // namespace sim
