// Restores from discs whose backup log was made hostile before the burn: the restore takes
// time and memory that grow with the log alone, lists a bounded number of errors, reckons with
// figures at the 64-bit limits without overflowing and refuses a disc count it cannot hold,
// while the files that the log names rightly still come back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "backup/restore/restore_backup.h"
#include "backup/restore/tests/restore_fixture.h"

namespace backup {
namespace {

using Field = framework::tasks::TaskResultRow::Field;

class HostileLogTest : public ::testing::Test, protected BoundState {
 protected:
  HostileLogTest() : source_(sourceDir_.path().toStdString()) {}

  /// Backs the source up with its log changed by `edit`, then restores every disc.
  RestoreOutcome backUpAndRestore(const std::function<void(QList<QStringList>&)>& edit) {
    const BackupDiscs discs =
        BurnBackupDiscs({source_}, workDir_.path() + u'/', keepDir_.path().toStdString(),
                        [&](const QString& path) { EditLogLines(path, edit); });
    std::vector<sim::Disc> tank;
    for (std::size_t n = 0; n < discs.images.size(); ++n)
      tank.push_back(written("r" + std::to_string(n + 1), discs.images[n]));
    Machine machine(std::move(tank));
    host = std::make_unique<RestoreTestHost>();
    host->loader = {1, QChar(machine.driveLetter())};
    RestoreRequest request;
    request.copy.targetFolder = targetDir_.path();
    request.copy.skipOpen = false;
    request.copy.skipSystem = false;
    return doRestoreBackup(*host, request);
  }

  /// A log line of the source item's `name` with the given fields 3 to 9.
  QStringList line(const QString& name, const QStringList& fields) const {
    return QStringList{QStringLiteral("2"), item() + u'/' + name, QString()} + fields;
  }
  QString item() const { return QString::fromStdString(source_.filename().string()); }
  std::string restored(const char* name) const {
    return readFile(targetDir_.path() + u'/' + item() + u'/' + QString::fromLatin1(name));
  }

  QTemporaryDir sourceDir_;
  QTemporaryDir workDir_;
  QTemporaryDir keepDir_;
  QTemporaryDir targetDir_;
  fs::path source_;
  std::unique_ptr<RestoreTestHost> host;
};

TEST_F(HostileLogTest, BrokenLinesByTheHundredThousandEndInABoundedErrorList) {
  const std::string split = bytesOf(kDiscBytes / 2, 's');
  writeFile(source_ / "a.txt", "good a\n");
  writeFile(source_ / "split.bin", split);
  constexpr int kBrokenSplitFiles = 100000;  // each a piece short: none finds its pieces
  constexpr int kMissingFiles = 6000;
  const QString time = QStringLiteral("20240312100000");
  const QString most = QStringLiteral("9223372036854775807");
  const auto edit = [&](QList<QStringList>& lines) {
    for (int n = 0; n < kBrokenSplitFiles; ++n) {
      const QString name = QStringLiteral("broken %1.bin/").arg(n);
      lines << line(name, {"100", "3", time, "2", "1", "1", "1"})
            << line(name + "Split", {"50", "4", "", "1", "1", "50", "1"});
    }
    // Piece positions at the largest number: the next position is beyond it.
    lines << line("huge.bin/", {most, "3", time, "2", "1", "1", "1"})
          << line("huge.bin/Split", {most, "4", "", "1", "1", most, "1"})
          << line("huge.bin/Split", {"1", "4", "", "2", "9223372036854775808", most, "1"});
    for (int n = 0; n < kMissingFiles; ++n)
      lines << line(QStringLiteral("missing %1.txt").arg(n), {"7", "2", time, "", "", "", "1"});
  };
  const RestoreOutcome outcome = backUpAndRestore(edit);

  EXPECT_EQ(outcome.endCode, 0);
  EXPECT_EQ(restored("a.txt"), "good a\n");
  EXPECT_EQ(restored("split.bin"), split);
  ASSERT_EQ(host->rows.size(), 1u);
  EXPECT_EQ(host->rows[0][Field::TaskResult], QStringLiteral("Error"));
  EXPECT_EQ(host->rows[0][Field::Note],
            QStringLiteral("2 file(s) accessed, 106,001 file(s) error"));
  // Ten thousand rows, then one that counts the rest.
  ASSERT_EQ(host->errorRows.size(), 10001u);
  const QString disagree = QStringLiteral("Split file lines of the Backup Log disagree: not restored");
  EXPECT_EQ(host->errorRows[0].error, disagree);
  EXPECT_TRUE(host->errorRows[0].path.endsWith(QStringLiteral("/broken 0.bin")));
  EXPECT_TRUE(host->errorRows[9999].path.endsWith(QStringLiteral("/broken 9999.bin")));
  const ErrorListRow& last = host->errorRows.back();
  EXPECT_EQ(last.disc, QStringLiteral("1"));
  EXPECT_EQ(last.volumeId, QStringLiteral("Backup 1/1"));
  EXPECT_EQ(last.error, QStringLiteral("96,001 more error(s), not listed"));
  EXPECT_TRUE(last.path.isEmpty());
}

TEST_F(HostileLogTest, ADiscCountBeyondWhatTheRestoreCountsIsAFormatError) {
  writeFile(source_ / "a.txt", "good a\n");
  const RestoreOutcome outcome = backUpAndRestore(
      [](QList<QStringList>& lines) { lines[0][9] = QStringLiteral("4294967296"); });
  EXPECT_EQ(outcome.endCode, kRestoreNoBackupLog);
  ASSERT_EQ(host->rows.size(), 1u);
  EXPECT_EQ(host->rows[0][Field::TaskResult], QStringLiteral("Error"));
  EXPECT_EQ(host->rows[0][Field::Note], QStringLiteral("Backup Log file format error."));
  EXPECT_TRUE(host->confirmed.empty());
  EXPECT_TRUE(restored("a.txt").empty());
}

}  // namespace
}  // namespace backup
