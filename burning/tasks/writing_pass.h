#pragma once
// What the engines that burn discs (Burn Data, Burn Image) do alike in their part of a pass:
// the disc stays locked while the engine works on it, the burn is started and watched by the
// progress timer, and its outcome is judged the same way. Each engine derives, checks the disc
// and writes; only what a good burn leaves in the row is its own.
// Thread: UI. The burn pumps events while it runs.
#include <cstdint>
#include <functional>

#include "burning/tasks/pressmate_tasks.h"
#include "framework/app_profile.h"

namespace framework {
struct AppState;
}

namespace burning {

class WritingPass {
 public:
  virtual ~WritingPass() = default;
  /// Locks the disc in hand, has the engine write onto it, stops the progress timer and unlocks
  /// the disc again.
  void operator()(DiscPass& pass);

 protected:
  explicit WritingPass(PressmateHost& host);
  WritingPass(const WritingPass&) = default;

  /// The engine's checks and write; medium() is the disc's medium code.
  virtual void write(DiscPass& pass) = 0;
  /// The row of a burn that went well.
  virtual void settleSuccess(DiscPass& pass, const WatchedRun& run) = 0;

  /// After "Get configuration...", starts the burn with `start` and watches it to its end, then
  /// empties the layout. False, with the pass settled as a failure, when it did not start.
  bool runBurn(DiscPass& pass, const std::function<std::int16_t()>& start, WatchedRun& run);
  /// The outcome of a burn that ran: stopped, failed with the library's error text, or taken
  /// by the disc (settleSuccess). A burn the library took as good but that left the disc empty
  /// fails, with `emptyCaption` on the progress bar.
  void judgeBurn(DiscPass& pass, const WatchedRun& run, const framework::LangRef& emptyCaption);

  std::int16_t medium() const { return medium_; }
  std::int16_t doneCode() const;

  PressmateHost& host_;
  framework::AppState& state_;

 private:
  std::int16_t medium_ = 0;
};

}  // namespace burning
