#pragma once
// Unreadable sectors of a simulated disc. A real drive fails reads by itself; a simulated one
// (a regular-file node) fails the reads that "<node>.unreadable" declares, so that read errors
// happen where they would on a real drive: below the grabber's retries.
//
// The declaration has one line per sector: "<sector> [<failing reads>]", the sector as its
// 0-based address (LSN). Reads of it fail that many times and then succeed; without a count
// every read fails. A line "pause <ms>" makes every read take that long (a slow drive), a line
// "stall" makes reads not come back until the grab is stopped (a hung drive), a line "hang"
// makes them not come back, stopped or not, for as long as the declaration is there (a drive
// that ignores the stop). "stall <sector>" and "hang <sector>" do so from the first read that
// reaches that sector on (a drive that stops part-way). Empty lines and lines starting with
// "#" are ignored.
// Thread: one thread per object.
#include <filesystem>
#include <map>

namespace audiolib::detail {

class ReadFaults {
 public:
  /// The faults declared for the drive at `node`; none for a real drive or no declaration.
  static ReadFaults forDrive(const std::filesystem::path& node);
  static std::filesystem::path declarationPath(const std::filesystem::path& node);

  /// Whether reading `count` sectors from `first` fails now. A one-sector read that fails uses
  /// up one of that sector's failing reads; a longer read that fails uses none (a drive that
  /// fails a long read is asked again sector by sector).
  bool readFails(int first, long count);

  /// How long each read takes, in milliseconds (0: as the image allows).
  int readPauseMs() const { return pauseMs_; }
  /// Whether a read of `count` sectors from `first` hangs until the grab is stopped.
  bool stalls(int first, long count) const { return reaches(stallsFrom_, first, count); }
  /// Whether a read of `count` sectors from `first` hangs now, whatever is asked of the grab.
  bool hangs(int first, long count) const;

 private:
  static constexpr int kForever = -1;
  static constexpr int kNever = -1;
  static bool reaches(int from, int first, long count) {
    return from != kNever && first + count > from;
  }
  std::map<int, int> remaining_;  // sector -> failing reads left, or kForever
  int pauseMs_ = 0;
  int stallsFrom_ = kNever;  // the first sector whose read stalls
  int hangsFrom_ = kNever;   // the first sector whose read hangs
  std::filesystem::path hangsWhileThere_;  // the declaration, when it says "hang"
};

}  // namespace audiolib::detail
