#pragma once
// What the engine tests share: a fresh audio application state, a host without a window that
// records what the engines write and answers the page options the test sets, and a simulated
// machine whose loader the real loader library and disc library drive.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/tasks/task_host.h"
#include "audio/tasks/tunemate_state.h"
#include "framework/tasks/testing/recording_host.h"
#include "framework/testing/qt_printers.h"
#include "sim/simulator.h"

namespace audio::testing {

/// MMC profiles of the simulated discs.
inline constexpr int kCdR = 0x09;
inline constexpr int kCdRw = 0x0A;

class HeadlessHost final : public framework::tasks::testing::RecordingHost, public TunemateHost {
 public:
  StartChoices startChoices() override { return start; }
  BurnOptions burnOptions() override { return burn; }
  QList<BurnTitle> burnTitles() override { return titles; }
  RipOptions ripOptions() override { return rip; }
  EraseOptions eraseOptions() override { return erase; }
  void setStopEnabled(bool enabled) override {
    stopEnabled = enabled;
    if (onStopEnabled) onStopEnabled(enabled);
  }
  QList<RipTitle> ripTitles() override { return ripList; }
  int addRippedTrack(const RippedTrack& track) override {
    tracks.push_back({track, false, std::nullopt});
    return static_cast<int>(tracks.size()) - 1;
  }
  void startRippedTrack(int row) override { tracks.at(static_cast<std::size_t>(row)).started = true; }
  void setRippedTrackResult(int row, TrackOutcome outcome) override {
    tracks.at(static_cast<std::size_t>(row)).outcome = outcome;
  }

  StartChoices start;
  BurnOptions burn;
  QList<BurnTitle> titles;
  QList<RipTitle> ripList;
  struct Listed {
    RippedTrack track;
    bool started = false;
    std::optional<TrackOutcome> outcome;
  };
  std::vector<Listed> tracks;  // the ripped track list
  RipOptions rip;
  EraseOptions erase;
  bool stopEnabled = true;
  std::function<void(bool)> onStopEnabled;  // runs at each change of the Stop button
};

/// A simulated machine with one loader whose tank holds `discs` (top first); it is the system
/// root while it lives, and its loader is found and its burner ready in the disc library.
/// With `otherDriveFirst` a drive of no loader comes first in the drive list (D:), the
/// loader's burner after it. It goes only after an erase that its drive held has ended.
class Machine {
 public:
  explicit Machine(std::vector<sim::Disc> discs, bool otherDriveFirst = false);
  ~Machine();
  sim::SimulatedLoader& loader() { return system_->loader(0); }
  /// Takes the erase hang off the drive (sim::SimulatedLoader::setEraseHang) and waits until
  /// the disc library has ended the erase the drive held, so that its late end reaches this
  /// test's state and no other.
  void endEraseHang();
  framework::tasks::SelectedLoader selected();
  /// The file of a disc that went to "tub" or "reject", by its name.
  std::filesystem::path discFile(const std::string& bin, const std::string& discName) const;

 private:
  std::unique_ptr<sim::SimulatedSystem> system_;
};

/// A fresh audio application state, bound while it lives.
struct BoundState {
  BoundState();
  ~BoundState();
  TunemateState state;
};

/// Binds a fresh audio application state for the test's lifetime, before the host is made.
class EngineTest : public ::testing::Test {
 protected:
  BoundState bound_;
  TunemateState& state = bound_.state;
  HeadlessHost host;
};

}  // namespace audio::testing
