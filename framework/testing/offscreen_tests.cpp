#include "framework/testing/offscreen_tests.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

#include "framework/windows/screen_pointer.h"

namespace framework::testing {
namespace {

void setEnvironment(const char* name, const QString& value) {
  ::setenv(name, value.toLocal8Bit().constData(), 1);
}

void copyFiles(const QString& from, const QString& to) {
  QDir().mkpath(to);
  const QDir source(from);
  for (const QString& name : source.entryList(QDir::Files))
    QFile::copy(source.filePath(name), QDir(to).filePath(name));
}

void chooseOffscreenPlatform(const QTemporaryDir& home, const QString& screenConfig) {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (!platform.isEmpty() && platform != "offscreen") return;
  if (screenConfig.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return;
  }
  const QString configFile = home.filePath(QStringLiteral("screen.json"));
  QFile config(configFile);
  if (config.open(QIODevice::WriteOnly)) config.write(screenConfig.toUtf8());
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + configFile.toLocal8Bit());
}

}  // namespace

int runOffscreenTests(int argc, char** argv, const OffscreenTestSetup& setup) {
  QTemporaryDir home;
  chooseOffscreenPlatform(home, setup.screenConfig);
  const QString programFolder = home.filePath(QStringLiteral("program"));
  if (!setup.pictureFolder.isEmpty())
    copyFiles(setup.pictureFolder, programFolder + QStringLiteral("/Bin"));
  setEnvironment("MIRABANT_HOME", programFolder);
  // The programs meet below the system root: another run's copies must not be found there. A
  // test that needs loaders puts its own simulated machine in force.
  const QString machine = home.filePath(QStringLiteral("machine"));
  QDir().mkpath(machine);
  setEnvironment("MIRABANT_SYSROOT", machine);
  setEnvironment("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")));
  setEnvironment("HOME", home.path());
  // Files the programs name themselves (a copy's image of the day, error logs) must not meet
  // those of another run on the machine.
  const QString temporary = home.filePath(QStringLiteral("tmp"));
  QDir().mkpath(temporary);
  setEnvironment("TMPDIR", temporary);
  QApplication app(argc, argv);
  windows::UseScreenPointer();
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace framework::testing
