// The engines run on Qt's offscreen platform, in a private program folder, with the C locale's
// number separators.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  const QByteArray programFolder = (home.path() + QStringLiteral("/program")).toLocal8Bit();
  const QByteArray runtimeFolder = (home.path() + QStringLiteral("/runtime")).toLocal8Bit();
  ::setenv("MIRABANT_HOME", programFolder.constData(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtimeFolder.constData(), 1);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
