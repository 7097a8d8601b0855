#pragma once
// The main of every test program that needs a QApplication: Qt's offscreen platform (unless
// the caller chose another), a private program folder, an empty simulated machine (where the
// programs meet), runtime, home and temporary folders (MIRABANT_HOME, MIRABANT_SYSROOT,
// XDG_RUNTIME_DIR, HOME and TMPDIR in a temporary folder of its own), the C locale's number
// separators, and the wait pointer on the screen as the programs show it.
#include <QString>

namespace framework::testing {

struct OffscreenTestSetup {
  /// A screen description for the offscreen platform's config file (JSON); empty: Qt's default.
  QString screenConfig{};
  /// A folder whose files are copied into the program folder's Bin/ before the tests run.
  QString pictureFolder{};
};

/// Sets the environment up, runs every test and returns GoogleTest's result.
int runOffscreenTests(int argc, char** argv, const OffscreenTestSetup& setup = {});

}  // namespace framework::testing
