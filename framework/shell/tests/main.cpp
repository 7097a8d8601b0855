// Window tests run on Qt's offscreen platform in private program and message folders.
#include "framework/testing/offscreen_tests.h"

int main(int argc, char** argv) { return framework::testing::runOffscreenTests(argc, argv); }
