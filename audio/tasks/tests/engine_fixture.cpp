/*
 * Builds the simulated machine and the application state that the engine tests run against. A
 * Machine puts its root into the process environment and then scans for loaders; its destructor
 * waits for a running erase before it withdraws the root. The environment is shared, so the
 * lifetimes of two Machines must not overlap.
 */
#include "audio/tasks/tests/engine_fixture.h"

#include <QDeadlineTimer>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/loader_control.h"
#include "framework/testing/silent_loader_host.h"

namespace audio::testing {
namespace fs = std::filesystem;
namespace {

using framework::testing::SilentLoaderHost;

}  // namespace

Machine::Machine(std::vector<sim::Disc> discs, bool otherDriveFirst) {
  sim::SystemSpec spec;
  spec.loaders.emplace_back();
  spec.loaders[0].tank = std::move(discs);
  if (otherDriveFirst) {
    // The extra drive takes index 0, which moves the loader's burner to 1.
    spec.extraDrives.push_back({.srIndex = 0});
    spec.loaders[0].srIndex = 1;
  }
  system_ = std::make_unique<sim::SimulatedSystem>(spec);
  ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
  SilentLoaderHost host;
  framework::ScanLoaders(host, false);
}

Machine::~Machine() {
  endEraseHang();
  ::unsetenv("MIRABANT_SYSROOT");
}

void Machine::endEraseHang() {
  EXPECT_TRUE(loader().setEraseHang(false));
  const QDeadlineTimer bound(std::chrono::minutes(1));
  // The wait is bounded, so a library that stays busy fails the test instead of hanging it.
  while (do_GetState() != 0 && !bound.hasExpired())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(do_GetState(), 0) << "the disc library still runs the erase the drive held";
}

framework::tasks::SelectedLoader Machine::selected() {
  return {1, QChar(loader().driveLetter())};
}

fs::path Machine::discFile(const std::string& bin, const std::string& discName) const {
  const fs::path folder = system_->root() / "sim" / "loader1" / bin;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    // The dash and the extension delimit the name: "cdr" matches "-cdr.img" but not "-cdrw.img".
    if (file.ends_with("-" + discName + ".img")) return entry.path();
  }
  return {};
}

BoundState::BoundState() {
  state.profile = framework::tunemateProfile();
  state.gAppTitle = state.profile.title;
  framework::bindAppState(state);
}

BoundState::~BoundState() { framework::unbindAppState(); }

}  // namespace audio::testing
