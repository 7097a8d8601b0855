#pragma once
// How the grabber reads a track: the read mode, the read attempts after an error and what
// becomes of a sector that stays unreadable.
namespace audiolib {

/// Fast reads the sectors once; Synch has paranoia match overlapping reads (jitter);
/// Secure adds verification of every read; Paranoid uses every check paranoia has.
enum class ReadMode { Fast = 0, Synch = 1, Secure = 2, Paranoid = 3 };

/// A sector still unreadable after the retries: Stop fails the track (its file is removed),
/// Silence writes silence in its place, Cut leaves it out.
enum class ErrorAction { Stop = 0, Silence = 1, Cut = 2 };

struct GrabSettings {
  ReadMode readMode = ReadMode::Fast;
  int retryCount = 1;  // further reads of a sector whose read failed, 0 or more
  ErrorAction errorAction = ErrorAction::Stop;
};

}  // namespace audiolib
