#pragma once
#include <string>

namespace disclib::detail {

/// The threads that a library call starts on the calling thread's behalf, so that their end can
/// be awaited when the library gives no handle to join. Linux gives a new thread the name of the
/// thread that starts it: for the length of the call the calling thread carries a name of its
/// own, and the threads that still carry that name afterwards are the call's (and theirs).
class SpawnedThreads {
 public:
  /// Gives the calling thread the call's name until `endCall`.
  SpawnedThreads();
  ~SpawnedThreads();
  SpawnedThreads(const SpawnedThreads&) = delete;
  SpawnedThreads& operator=(const SpawnedThreads&) = delete;

  /// Gives the calling thread its own name back: threads it starts from now on are not counted.
  void endCall();
  /// Ends the call and returns once no thread started during it is left; at once when the
  /// calling thread could not be named.
  void waitForTheirEnd();

 private:
  std::string callName_;
  std::string ownName_;
  bool named_ = false;
};

}  // namespace disclib::detail
