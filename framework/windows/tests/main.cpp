// Window tests run on Qt's offscreen platform, in a private program folder that holds a copy
// of the resource pictures, with the C locale's number separators.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  const QDir source(from);
  for (const QString& name : source.entryList(QDir::Files))
    QFile::copy(source.filePath(name), QDir(to).filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  const QString programFolder = home.path() + QStringLiteral("/program");
  copyFolder(QStringLiteral(MIRABANT_RESOURCE_DIR "/Bin"), programFolder + QStringLiteral("/Bin"));
  ::setenv("MIRABANT_HOME", programFolder.toLocal8Bit().constData(), 1);
  ::setenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
