/*
 * Talks to a simulated serial line by writing frames with a line end and polling for what comes
 * back. The reading methods share one loop, gather, and differ only in the condition that ends it.
 * None reports a timeout: the caller gets whatever arrived, possibly nothing.
 */
#include "line_client.h"

#include <gtest/gtest.h>

#include <thread>

namespace sim {
namespace {
constexpr auto kPoll = std::chrono::milliseconds(5);
}

LineClient::LineClient(const std::filesystem::path& node) { reopen(node); }

void LineClient::reopen(const std::filesystem::path& node) {
  // The old port is released before the open, as a plain assignment would open the node while the
  // old port was still held.
  port_.reset();
  port_ = platform::terminalPortOpener().open(node);
  EXPECT_NE(port_, nullptr) << "cannot open " << node;
}

void LineClient::send(std::string_view frame) {
  port_->write(frame);
  port_->write("\r\n");
}

std::string LineClient::gather(const std::function<bool(const std::string&)>& enough,
                               std::chrono::milliseconds bound) {
  std::string bytes;
  const auto end = std::chrono::steady_clock::now() + bound;
  // The condition is asked before the clock, so collect(0) returns at once without reading.
  while (!enough(bytes) && std::chrono::steady_clock::now() < end) {
    const auto waiting = port_->bytesWaiting();
    // Takes all that is waiting, so a result may run past the requested count or line end.
    if (waiting) bytes += port_->read(waiting);
    else std::this_thread::sleep_for(kPoll);
  }
  return bytes;
}

std::string LineClient::collectFor(std::chrono::milliseconds window) {
  return gather([](const std::string&) { return false; }, window);
}

std::string LineClient::collect(std::size_t count, std::chrono::milliseconds bound) {
  return gather([count](const std::string& bytes) { return bytes.size() >= count; }, bound);
}

std::string LineClient::readLine(std::chrono::milliseconds bound) {
  return gather([](const std::string& bytes) { return bytes.find('\n') != std::string::npos; },
                bound);
}

std::string LineClient::exchange(std::string_view frame, std::chrono::milliseconds bound) {
  send(frame);
  return readLine(bound);
}

}  // namespace sim
