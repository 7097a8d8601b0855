// The harness runs with private program and message folders, so that its controller stand-in
// is the only listener under the controller's title.
#include "framework/testing/offscreen_tests.h"

int main(int argc, char** argv) { return framework::testing::runOffscreenTests(argc, argv); }
