// Window tests run on Qt's offscreen platform, in a private program folder that holds a copy
// of the resource pictures.
#include "framework/testing/offscreen_tests.h"

int main(int argc, char** argv) {
  return framework::testing::runOffscreenTests(
      argc, argv, {.pictureFolder = QStringLiteral(MIRABANT_RESOURCE_DIR "/Bin")});
}
