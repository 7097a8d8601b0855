// Names shortened on a backup disc beside a user's files named like short forms: the disc,
// read back by libisofs, holds every file under its own name with its own bytes, and the
// restore gives every file back under its own name.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <string>

#include "backup/restore/tests/restore_fixture.h"
#include "disclib/tests/iso_reader.h"

namespace backup {
namespace {

using Field = framework::tasks::TaskResultRow::Field;

class ShortenedNamesTest : public ::testing::Test, protected BoundState {
 protected:
  ShortenedNamesTest() : source_(fs::path(sourceDir_.path().toStdString()) / "Set") {}

  QTemporaryDir sourceDir_;
  QTemporaryDir workDir_;
  QTemporaryDir keepDir_;
  QTemporaryDir targetDir_;
  fs::path source_;
};

TEST_F(ShortenedNamesTest, AFileNamedLikeAShortFormKeepsItsPlaceOnTheDiscAndInTheRestore) {
  // Both long names shorten to "Set/<head>~$NNNNN<tail>" (the first 20 characters of the
  // path, the last 6); the user's own files already have the short forms that the numbers 1
  // and 2 would give.
  const std::string head(16, 'h');
  writeFile(source_ / (head + std::string(97, 'a') + "tail.t"), "first long name\n");
  writeFile(source_ / (head + std::string(97, 'b') + "tail.t"), "second long name\n");
  writeFile(source_ / (head + "~$00001tail.t"), "the user's own short name\n");
  writeFile(source_ / (head + "~$00002tail.t") / "inside.txt", "in the user's folder\n");
  const BackupDiscs discs = BurnBackupDiscs({source_}, workDir_.path() + u'/',
                                            keepDir_.path().toStdString());
  ASSERT_EQ(discs.images.size(), 1u);

  const auto disc = disclib::test::readIsoFile(discs.images[0]);
  ASSERT_TRUE(disc);
  for (const LayoutRow& row : discs.analysis.rows) {
    if (row.type != RowType::File || row.nameOnDisc == kBackupLogName) continue;
    const auto file = disc->files.find("/" + row.nameOnDisc.toStdString());
    if (file == disc->files.end()) {
      ADD_FAILURE() << row.nameOnDisc.toStdString() << " is not a file on the disc";
      continue;
    }
    EXPECT_EQ(file->second, readFile(row.sourcePath)) << file->first;
  }

  Machine machine({written("r1", discs.images[0])});
  RestoreTestHost host;
  host.loader = {1, QChar(machine.driveLetter())};
  RestoreRequest request;
  request.copy.mode = kReplaceAll;
  request.copy.skipOpen = false;
  request.copy.skipSystem = false;
  request.copy.targetFolder = targetDir_.path();
  const RestoreOutcome outcome = doRestoreBackup(host, request);
  EXPECT_EQ(outcome.endCode, 0) << host.events.join(u'\n').toStdString();
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][Field::TaskResult], QStringLiteral("Success"));
  EXPECT_TRUE(host.errorRows.empty());
  EXPECT_EQ(TreeOf(fs::path(targetDir_.path().toStdString()) / "Set"), TreeOf(source_));
}

}  // namespace
}  // namespace backup
