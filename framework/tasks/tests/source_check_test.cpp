// The check of a task's sources before it starts, as an ordinary user meets it: files and
// folders that are gone, that are no file or folder, or that the user may not read or enter,
// at the top and deep in a folder's tree.
#include "framework/tasks/source_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/testing/ordinary_user.h"
#include "framework/testing/qt_printers.h"

namespace framework::tasks {
namespace {

void writeFile(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("data");
}

void setMode(const QString& path, mode_t mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

TEST(SourceCheck, NamesEverySourceAnOrdinaryUserCannotRead) {
  QString output;
  if (const auto child = framework::testing::RerunAsOrdinaryUser(output)) {
    EXPECT_EQ(*child, 0) << output.toStdString();
    return;
  }
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const auto at = [&root](const char* relative) { return root.filePath(QLatin1String(relative)); };
  writeFile(at("file.txt"));
  writeFile(at("report\\2024.txt"));
  writeFile(at("locked.txt"));
  setMode(at("locked.txt"), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
  writeFile(at("tree/a.txt"));
  writeFile(at("tree/sub/b.txt"));
  writeFile(at("tree/sub/locked.txt"));
  setMode(at("tree/sub/locked.txt"), 0);
  writeFile(at("tree/shut/x.txt"));
  writeFile(at("tree/listed only/y.txt"));
  ASSERT_TRUE(QFile::link(at("nowhere"), at("tree/dangling")));
  writeFile(at("closed/z.txt"));
  setMode(at("tree/shut"), 0);
  setMode(at("tree/listed only"), 0400);  // may be listed but not entered
  setMode(at("closed"), 0);

  const struct {
    const char* what;
    QStringList sources;
    SourceKinds kinds;
    QStringList unreadable;
  } cases[] = {
      {"readable files", {at("file.txt"), at("report\\2024.txt")}, SourceKinds::FilesOnly, {}},
      {"gone, locked, no file; each once",
       {at("gone.txt"), at("file.txt"), at("locked.txt"), at("fifo"), at("gone.txt")},
       SourceKinds::FilesOnly,
       {at("gone.txt"), at("locked.txt"), at("fifo")}},
      {"a folder where files are asked for", {at("tree/sub")}, SourceKinds::FilesOnly,
       {at("tree/sub")}},
      {"a folder's tree",
       {at("tree"), at("file.txt")},
       SourceKinds::FilesAndFolders,
       {at("tree/dangling"), at("tree/listed only"), at("tree/shut"), at("tree/sub/locked.txt")}},
      {"a folder that cannot be entered", {at("closed"), at("tree/sub/b.txt")},
       SourceKinds::FilesAndFolders, {at("closed")}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnreadableSources(c.sources, c.kinds), c.unreadable) << c.what;

  for (const char* folder : {"tree/shut", "tree/listed only", "closed"}) setMode(at(folder), 0700);
}

}  // namespace
}  // namespace framework::tasks
