#pragma once
// A machine whose clock, serial lines and drive doors write one shared trace instead of
// acting, so a test can compare a loader action's exact sequence of bytes, door steps and
// pauses. Each scripted line answers like a loader (echo; "!ZRTD095" to LoadStatus while its
// tank holds discs) unless told otherwise.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "loader/loader_environment.h"

namespace loader::testing {

using Trace = std::vector<std::string>;

/// A reply: pieces of bytes, each made available after `afterPolls` further pauses.
struct ReplyPiece {
  int afterPauses = 0;
  std::string bytes;
};
using Responder = std::function<std::vector<ReplyPiece>(const std::string& frame)>;

struct LineScript {
  bool opens = true;      // false: held by someone else / missing
  int discsInTank = 1;    // LoadDisc takes one; LoadStatus answers "!ZRTD095" when it did
  std::set<std::string> silentFrames;  // frames never answered
  Responder responder;    // replaces the loader's answers when set
  std::string waitingAtOpen;  // bytes already queued when the port opens
  bool readsNothing = false;  // tells of waiting bytes that a read never yields (a driver fault)
};

class RecordingMachine {
 public:
  RecordingMachine();
  ~RecordingMachine();
  RecordingMachine(const RecordingMachine&) = delete;
  RecordingMachine& operator=(const RecordingMachine&) = delete;

  /// The script of the port whose node file name is `nodeName` ("ttyUSB0"). Ports without a
  /// script answer like a loader.
  LineScript& line(const std::string& nodeName) { return scripts_[nodeName]; }

  LoaderEnvironment environment();
  Trace& trace() { return trace_; }
  int pauses() const { return pauses_; }
  /// Bytes the line has queued and the library has not read yet.
  std::size_t unread(const std::string& nodeName) const;

 private:
  class Clock;
  class Opener;
  class Door;
  class Line;
  friend class Line;

  Trace trace_;
  int pauses_ = 0;
  std::map<std::string, LineScript> scripts_;
  std::map<std::string, Line*> openLines_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Opener> opener_;
  std::unique_ptr<Door> door_;
};

// Pieces of expected traces.
Trace frame(const std::string& frame);           // "tx <frame>", "tx CRLF"
Trace openPort(const std::string& nodeName);     // open, NUL, CRLF, 200 ms settle
Trace closePort(const std::string& nodeName);    // 200, close, 200
Trace replyWait();                               // the 30 polls of 50 ms of a reply that never comes
Trace pause(int ms);
Trace operator+(Trace a, const Trace& b);

}  // namespace loader::testing
