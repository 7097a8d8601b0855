#pragma once
// A fresh application state of the burning application for each test.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "framework/app_state.h"

namespace framework::testing {

class AppStateTest : public ::testing::Test {
 protected:
  AppStateTest() {
    state.profile = pressmateProfile();
    state.gAppTitle = state.profile.title;
    bindAppState(state);
  }
  ~AppStateTest() override { bindAppState(idleState()); }

  AppState state;

 private:
  static AppState& idleState() {
    static AppState idle;
    return idle;
  }
};

}  // namespace framework::testing

/// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
