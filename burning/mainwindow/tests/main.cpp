// Window tests run on Qt's offscreen platform with one 1280 x 800 screen at 96 dots per inch,
// in private program and message folders, with the C locale's number separators.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

const char kScreen[] =
    R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 800,)"
    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  const QString screenFile = home.filePath(QStringLiteral("screen.json"));
  QFile screen(screenFile);
  if (screen.open(QIODevice::WriteOnly)) screen.write(kScreen);
  screen.close();
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile.toLocal8Bit());
  const QByteArray programFolder = (home.path() + QStringLiteral("/program")).toLocal8Bit();
  const QByteArray runtimeFolder = (home.path() + QStringLiteral("/runtime")).toLocal8Bit();
  ::setenv("MIRABANT_HOME", programFolder.constData(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtimeFolder.constData(), 1);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
