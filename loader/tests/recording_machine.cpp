/*
 * Records what the library does to its clock, serial lines and doors as text entries in one trace,
 * without waiting or touching hardware. Time is the number of pauses so far, and a queued reply
 * becomes readable once that number reaches its mark. The opener creates a line, which answers
 * each complete frame from its port's script and stays registered by name until it is destroyed.
 * The functions at the end build expected traces from the same texts, so a change to an entry's
 * wording must be made on both sides.
 */
#include "recording_machine.h"

#include <deque>

#include "loader/loader_ports.h"

namespace loader::testing {
namespace {

// Only a write of exactly the two line-end bytes becomes "CRLF". A frame sent together with its
// line end in one write would therefore not match frame().
std::string escaped(std::string_view bytes) {
  if (bytes == "\r\n") return "CRLF";
  std::string text;
  for (char c : bytes) text += c == '\0' ? std::string("NUL") : std::string(1, c);
  return text;
}

}  // namespace

class RecordingMachine::Clock final : public platform::Clock {
 public:
  explicit Clock(RecordingMachine& m) : m_(m) {}
  // A pause counts as one whatever its length, so 2,000 ms advances the replies no further than 50
  // ms does.
  void sleepMs(int ms) override {
    m_.trace_.push_back("pause " + std::to_string(ms));
    ++m_.pauses_;
  }

 private:
  RecordingMachine& m_;
};

class RecordingMachine::Line final : public platform::SerialPort {
 public:
  Line(RecordingMachine& m, std::string name) : m_(m), name_(std::move(name)) {
    m_.openLines_[name_] = this;
    // Bytes waiting at open are due at the current pause count, so the first bytesWaiting()
    // already sees them.
    const auto& waiting = m_.scripts_[name_].waitingAtOpen;
    if (!waiting.empty()) pending_.push_back({m_.pauses_, waiting});
  }
  ~Line() override {
    m_.openLines_.erase(name_);
    m_.trace_.push_back("close " + name_);
  }

  // Pieces are released strictly in queue order: one that is due still waits behind an earlier one
  // that is not.
  std::size_t bytesWaiting() override {
    while (!pending_.empty() && pending_.front().afterPauses <= m_.pauses_) {
      received_ += pending_.front().bytes;
      pending_.pop_front();
    }
    return received_.size();
  }
  // Only bytes that bytesWaiting() has already moved over can be read, and fewer than `count` are
  // returned when fewer are there.
  std::string read(std::size_t count) override {
    if (m_.scripts_[name_].readsNothing) return {};
    const std::string bytes = received_.substr(0, count);
    received_.erase(0, bytes.size());
    return bytes;
  }
  std::size_t write(std::string_view bytes) override {
    m_.trace_.push_back("tx " + escaped(bytes));
    // Frame and line end arrive as separate writes, so they are gathered until ten bytes end in
    // CRLF; the first eight of those are the frame. NUL and CRLF at open make only three bytes and
    // get no answer.
    written_ += bytes;
    // A frame is complete when its line end arrives.
    if (written_.size() >= 10 && written_.compare(written_.size() - 2, 2, "\r\n") == 0) {
      const std::string frameText = written_.substr(written_.size() - 10, 8);
      respond(frameText);
    }
    if (bytes == "\r\n") written_.clear();
    return bytes.size();
  }
  std::size_t unread() { return bytesWaiting(); }

 private:
  void respond(const std::string& frameText) {
    auto& script = m_.scripts_[name_];
    // This return comes before the loader's answer is worked out, so a silent LoadDisc takes no
    // disc from the tank.
    if (script.silentFrames.count(frameText) != 0) return;
    if (script.responder) {
      for (const auto& piece : script.responder(frameText))
        pending_.push_back({m_.pauses_ + piece.afterPauses, piece.bytes});
      return;
    }
    pending_.push_back({m_.pauses_, loaderAnswer(frameText, script)});
  }

  // released_ keeps the outcome of the last LoadDisc for later status queries. It belongs to this
  // line and is false again after a reopen, while the disc count lives in the script and carries
  // over. Other frames are echoed.
  std::string loaderAnswer(const std::string& frameText, LineScript& script) {
    if (frameText == "!ZRTNSC2") return "!ZRTN1A0";
    if (frameText == "!ZRTDPB5") {
      released_ = script.discsInTank > 0;
      if (released_) --script.discsInTank;
    }
    if (frameText == "!ZRTDSB8") return released_ ? "!ZRTD095" : "!ZRTD196";
    return frameText;
  }

  RecordingMachine& m_;
  std::string name_;
  std::deque<ReplyPiece> pending_;  // afterPauses holds the absolute pause count here
  std::string received_;
  std::string written_;
  bool released_ = false;
};

class RecordingMachine::Opener final : public platform::SerialPortOpener {
 public:
  explicit Opener(RecordingMachine& m) : m_(m) {}
  std::unique_ptr<platform::SerialPort> open(const std::filesystem::path& node) override {
    const std::string name = node.filename().string();
    // The empty name is tested first, so no script is created for it.
    if (name.empty() || !m_.scripts_[name].opens) {
      m_.trace_.push_back("open failed " + (name.empty() ? std::string("(none)") : name));
      return nullptr;
    }
    m_.trace_.push_back("open " + name);
    return std::make_unique<Line>(m_, name);
  }

 private:
  RecordingMachine& m_;
};

class RecordingMachine::Door final : public platform::TrayDoor {
 public:
  explicit Door(RecordingMachine& m) : m_(m) {}
  void open(std::string_view letter) override { m_.trace_.push_back("door open " + std::string(letter)); }
  void close(std::string_view letter) override { m_.trace_.push_back("door close " + std::string(letter)); }

 private:
  RecordingMachine& m_;
};

// The helpers only store the reference to the machine here; they use it once it is fully built.
RecordingMachine::RecordingMachine()
    : clock_(std::make_unique<Clock>(*this)),
      opener_(std::make_unique<Opener>(*this)),
      door_(std::make_unique<Door>(*this)) {}

// Defined here because the helper classes are incomplete in the header, and unique_ptr needs their
// full types to delete them.
RecordingMachine::~RecordingMachine() = default;

LoaderEnvironment RecordingMachine::environment() { return {*clock_, *opener_, *door_}; }

// A port that is not open counts as 0. For an open one, pieces now due are moved into the received
// bytes first.
std::size_t RecordingMachine::unread(const std::string& nodeName) const {
  const auto it = openLines_.find(nodeName);
  return it == openLines_.end() ? 0 : it->second->unread();
}

Trace frame(const std::string& frameText) { return {"tx " + frameText, "tx CRLF"}; }

Trace openPort(const std::string& nodeName) {
  return {"open " + nodeName, "tx NUL", "tx CRLF", "pause 200"};
}

Trace closePort(const std::string& nodeName) { return {"pause 200", "close " + nodeName, "pause 200"}; }

Trace replyWait() {
  // Written out rather than taken from the library's constants, which it checks: 1,500 ms in
  // polls of 50 ms.
  return Trace(30, "pause 50");
}

Trace pause(int ms) { return {"pause " + std::to_string(ms)}; }

// The left side is taken by value, so appending never alters a trace the caller still holds.
Trace operator+(Trace a, const Trace& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace loader::testing
