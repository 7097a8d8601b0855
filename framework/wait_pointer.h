#pragma once
// Shows the wait (hourglass) pointer over the whole application for the life of the object.
// Thread: UI. Without a GUI application it does nothing.

namespace framework {

class WaitPointer {
 public:
  WaitPointer();
  ~WaitPointer();
  WaitPointer(const WaitPointer&) = delete;
  WaitPointer& operator=(const WaitPointer&) = delete;

 private:
  bool shown_ = false;
};

}  // namespace framework
