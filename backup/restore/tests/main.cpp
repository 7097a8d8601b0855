// The restore runs on Qt's offscreen platform in a private program folder.
#include "framework/testing/offscreen_tests.h"

int main(int argc, char** argv) { return framework::testing::runOffscreenTests(argc, argv); }
