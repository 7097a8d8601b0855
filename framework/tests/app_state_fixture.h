#pragma once
// A fresh application state with the burning application's profile for each test.
#include <gtest/gtest.h>

#include "framework/app_state.h"
#include "framework/testing/qt_printers.h"

namespace framework::testing {

/// The state of an application that writes data discs: the shared variables and the burn flags.
struct DataDiscAppState final : AppState, BurnFlags {};

class AppStateTest : public ::testing::Test {
 protected:
  AppStateTest() {
    state.profile = pressmateProfile();
    state.gAppTitle = state.profile.title;
    bindAppState(state);
  }
  ~AppStateTest() override { unbindAppState(); }

  DataDiscAppState state;
};

}  // namespace framework::testing
