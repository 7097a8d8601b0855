#pragma once
// A loader library on the recording machine over a simulated system root: the hardware facts
// are real files, while every byte, door step and pause lands in one trace.
#include <gtest/gtest.h>

#include <memory>

#include "loader/loader_library.h"
#include "recording_machine.h"
#include "system_in_force.h"

namespace loader::testing {

class RecordedLoaderTest : public ::testing::Test {
 protected:
  /// Builds the machine and, when asked, runs a discovery; the trace starts empty afterwards.
  void start(const sim::SystemSpec& spec, bool discover = true);
  LoaderLibrary& library() { return *library_; }
  Trace& trace() { return machine_.trace(); }

  RecordingMachine machine_;
  std::unique_ptr<SystemInForce> system_;
  std::unique_ptr<LoaderLibrary> library_;
};

}  // namespace loader::testing
