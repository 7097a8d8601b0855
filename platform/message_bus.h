#pragma once
// Window messages between programs. A program that others reach by its window title listens
// on an AF_UNIX stream socket "<title>.sock" in the message folder; a sender connects, writes
// one 32-bit message number and reads one 32-bit answer. A listener that queues the work may
// first ask whether the sender still waits (the reserved value kClaimQuestion, which is never
// an answer) and starts only when the sender confirms (it echoes the question): a sender that
// gave up was told nothing was done, and the work then never starts. The listener serves only
// peers that run as the same user (SO_PEERCRED). A sender never waits longer than its bound.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace platform::bus {

using Message = std::int32_t;
using Answer = std::int32_t;

/// On the wire only: the listener's question whether the sender still waits, and the sender's
/// yes. A handler never gives it as an answer.
inline constexpr Answer kClaimQuestion = std::numeric_limits<Answer>::min();

/// Long enough for a listener that runs a whole loader command before it answers.
inline constexpr std::chrono::milliseconds kDefaultSendBound{60000};
/// A posted message only waits for the listener to take it.
inline constexpr std::chrono::milliseconds kPostBound{2000};

/// The socket path for `title`; nullopt when the message folder is unusable.
std::optional<std::filesystem::path> socketPathFor(std::string_view title);

/// The answer to one received message, which may be given after the handler has returned:
/// a listener that is busy can keep the message waiting and answer it once it has served it.
/// Copies stand for the same answer; the first give() counts and later ones do nothing. An
/// answer never given leaves the sender waiting until its bound or until the listener goes.
/// Thread: the listener's.
class PendingAnswer {
 public:
  /// The listener makes them; `give` delivers the answer (and must tolerate later calls);
  /// `claim` is claim()'s work (none: the sender always still waits).
  explicit PendingAnswer(std::function<void(Answer)> give, std::function<bool()> claim = {})
      : give_(std::move(give)), claim_(std::move(claim)) {}
  void give(Answer answer) const { give_(answer); }

  /// For a listener that carries out what it was asked only later: call just before starting
  /// the work. True when the sender still waits and has now been bound to wait for the answer
  /// however the work ends (then it gets the answer, or none when the listener goes). False when
  /// the sender has given up or gone: it was told nothing was done, so the work must not be
  /// done at all. A posted message's sender has gone by then. Blocks: for the sender's
  /// confirmation, which a waiting sender gives at once (at most kClaimBound).
  bool claim() const { return claim_ ? claim_() : true; }

 private:
  std::function<void(Answer)> give_;
  std::function<bool()> claim_;
};

/// How long a claim waits for a sender that neither confirms nor goes away.
inline constexpr std::chrono::milliseconds kClaimBound{2000};

/// Serves the messages sent to one title. Thread: create, use and destroy on a thread that
/// runs a Qt event loop; the handler runs there, inside that loop, one message at a time per
/// connection (it may pump events, and a message arriving meanwhile is served re-entrantly,
/// as a window procedure would be).
class MessageListener {
 public:
  using Handler = std::function<Answer(Message)>;
  using DeferredHandler = std::function<void(Message, PendingAnswer)>;

  /// Listens under `title`. nullptr when the folder is unusable or a live listener already
  /// has the title; a socket file left by a dead process is replaced.
  static std::unique_ptr<MessageListener> listen(std::string_view title, Handler handler);
  /// As listen(), with the answer given through `answer` whenever the handler chooses.
  static std::unique_ptr<MessageListener> listenDeferred(std::string_view title,
                                                         DeferredHandler handler);

  /// Stops listening and removes the socket file.
  ~MessageListener();
  MessageListener(const MessageListener&) = delete;
  MessageListener& operator=(const MessageListener&) = delete;

 private:
  struct State;
  explicit MessageListener(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

/// What became of a message given to deliverMessage.
struct Delivery {
  enum class Fate {
    Answered,    // the listener answered: `answer`
    NoListener,  // nobody listens under the title (or the message folder is unusable)
    /// The listener went away, or the bound ran out, before it answered or took the work up
    /// (PendingAnswer::claim): a listener that works only on what it has claimed did none of it.
    NotTakenUp,
    /// The listener took the work up and then went away, or gave no answer within the bound
    /// counted from then: the work may have been done, in whole or in part.
    LostAfterTakeUp,
  };
  Fate fate = Fate::NoListener;
  Answer answer = 0;         // Answered only
  bool boundRanOut = false;  // NotTakenUp, LostAfterTakeUp: the sender gave up at its bound
                             // (false: the listener went away)
};

/// Sends `message` to the listener of `title` and tells what became of it. The listener has
/// `bound` to answer or to claim the message; a message claimed in time gets `bound` again for
/// its answer, counted from the claim, so that work under way is waited for.
/// Thread: any. Blocks: up to twice `bound`, without pumping events.
Delivery deliverMessage(std::string_view title, Message message,
                        std::chrono::milliseconds bound = kDefaultSendBound);

/// deliverMessage's answer; nullopt whenever no answer came, whatever became of the message.
/// Thread: any. Blocks: up to twice `bound`, without pumping events.
std::optional<Answer> sendMessage(std::string_view title, Message message,
                                  std::chrono::milliseconds bound = kDefaultSendBound);

/// Hands `message` to the listener of `title` without waiting for its answer. False when no
/// listener took it within `bound`. Thread: any. Blocks: up to `bound`.
bool postMessage(std::string_view title, Message message,
                 std::chrono::milliseconds bound = kPostBound);

/// Whether a live listener has `title` (the counterpart of finding a window by its title); a
/// listener whose thread is busy while its queue of waiting peers is full has it too.
/// Thread: any. Blocks: no.
bool isListening(std::string_view title);

}  // namespace platform::bus
