#pragma once
// Shows the wait (hourglass) pointer over the whole program for the life of the object. The
// pointer belongs to the window layer, which installs it when a program with windows starts
// (windows/screen_pointer.h); without it (engines running headless, their tests) a WaitPointer
// shows nothing. Thread: UI.

namespace framework {

/// How the program shows the wait pointer and takes it back; the calls come in pairs.
struct PointerDisplay {
  void (*showWait)() = nullptr;
  void (*restore)() = nullptr;
};

/// Makes `display` the pointer of every WaitPointer made from now on (nullptr: none). `display`
/// must outlive its use. Thread: UI, before the first WaitPointer.
void SetPointerDisplay(const PointerDisplay* display);

class WaitPointer {
 public:
  WaitPointer();
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  const PointerDisplay* shown_ = nullptr;  // the display that showed it, so it restores there
};

}  // namespace framework
