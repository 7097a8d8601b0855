// Window tests run on Qt's offscreen platform with one 1280 x 800 screen at 96 dots per inch,
// so layouts and screenshots come out the same on every machine; the suite's pictures stand in
// the program folder as in an installed program.
#include "framework/testing/offscreen_tests.h"

int main(int argc, char** argv) {
  return framework::testing::runOffscreenTests(
      argc, argv,
      {.screenConfig = QStringLiteral(
           R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 800,)"
           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"),
       .pictureFolder = QStringLiteral(MIRABANT_RESOURCE_DIR "/Bin")});
}
