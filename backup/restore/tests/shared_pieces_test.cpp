// Restores from discs that xorriso makes, whose backup log has many split-file lines claim the
// same piece lines: the restore's work grows with the log, not with its square, each path is
// restored once and each piece serves one split file.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "backup/restore/restore_backup.h"
#include "backup/restore/restore_texts.h"
#include "backup/restore/tests/foreign_disc.h"
#include "backup/restore/tests/restore_fixture.h"
#include "framework/lang_text.h"
#include "framework/number_format.h"

namespace backup {
namespace {

using Field = framework::tasks::TaskResultRow::Field;

class SharedPiecesTest : public ::testing::Test, protected BoundState {
 protected:
  QTemporaryDir keepDir_;
  QTemporaryDir targetDir_;
};

/// A restore host that presses Stop once the test's bound has passed: a restore that would take
/// hours ends the test with a message instead.
class BoundedRestoreHost final : public RestoreTestHost {
 public:
  explicit BoundedRestoreHost(QDeadlineTimer bound) : bound_(bound) {}
  void yieldOnce() override {
    RestoreTestHost::yieldOnce();
    if (!bound_.hasExpired()) return;
    StowmateG().gCancel = true;
    overran = true;
  }
  bool overran = false;

 private:
  QDeadlineTimer bound_;
};

// A log that lists one split file again and again, or names many split files over the one set
// of pieces, each line claiming every piece: each path is restored once, each piece line
// serves one split file, and the count is of what was written. The restore's work grows with
// the log, not with its square: the times of the two sizes are printed, not judged.
TEST_F(SharedPiecesTest, SplitFileLinesThatClaimTheSamePiecesRestoreEachPathOnce) {
  // Stops every restore still running then: these restores take a second or two each.
  const QDeadlineTimer bound(std::chrono::seconds(150));
  const QString time = QStringLiteral("20240312100000");
  const QString disagree = framework::GetLangText(restore_texts::kSplitLineDamaged);
  const QString notFound = framework::GetLangText(restore_texts::kSourceNotFound);
  const QString listedAgain = framework::GetLangText(restore_texts::kListedAgain);
  struct Case {
    const char* name;
    bool oneTarget;  // every split-file line names one path; else each its own
    bool pieces;     // the pieces are on the disc
  };
  const Case cases[] = {
      {"one path listed again and again, pieces on the disc", true, true},
      {"one path listed again and again, no pieces", true, false},
      {"a path of its own for each line, pieces on the disc", false, true},
      {"a path of its own for each line, no pieces", false, false},
  };
  for (const Case& c : cases) {
    double seconds[2] = {};
    for (const int lines : {1500, 6000}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(lines) + " split-file lines");
      const QString copyName = QStringLiteral("Tree/copy %1.bin");
      QList<QStringList> log{OneDiscSummary(1, 7 + lines, lines, lines, 1 + 2 * lines)};
      log << QStringList{"2", "Tree/a.txt", "", "7", "2", time, "", "", "", "1"};
      for (int n = 0; n < lines; ++n)
        log << QStringList{"1", "Tree/split.bin/", c.oneTarget ? QString() : copyName.arg(n),
                           QString::number(lines), "3", time, QString::number(lines), "1", "1",
                           "1"};
      DiscFiles files{{"Tree/a.txt", "good a\n"}};
      std::string joined;
      for (int piece = 1; piece <= lines; ++piece) {
        const QString position = QString::number(piece);
        log << QStringList{"2", "Tree/split.bin/Split", "", "1", "4", "", position, position,
                           position, "1"};
        joined += static_cast<char>('a' + piece % 26);
        const QString pieceName =
            QStringLiteral("Tree/split.bin/Split.%1").arg(piece, 3, 10, QChar(u'0'));
        if (c.pieces) files[pieceName.toStdString()] = joined.substr(joined.size() - 1);
      }
      const fs::path folder =
          fs::path(keepDir_.path().toStdString()) / (std::to_string(lines) + c.name);
      const fs::path image = folder.string() + ".img";
      MakeForeignDisc(folder, log, files, QStringLiteral("Backup 1/1"), true, image);
      const QString target =
          targetDir_.path() + u'/' + QString::fromStdString(folder.filename().string());
      ASSERT_TRUE(QDir().mkpath(target));

      Machine machine({written("r1", image)});
      BoundedRestoreHost restoreHost(bound);
      restoreHost.loader = {1, QChar(machine.driveLetter())};
      QElapsedTimer clock;
      restoreHost.onEvent = [&](const QString& line) {
        if (line == framework::GetLangText(restore_texts::kReadingLog)) clock.start();
      };
      restoreHost.onRow = [&](const framework::tasks::TaskResultRow&) {
        seconds[lines == 6000] = static_cast<double>(clock.elapsed()) / 1000.0;
      };
      RestoreRequest request;
      request.copy.targetFolder = target;
      const RestoreOutcome outcome = doRestoreBackup(restoreHost, request);
      ASSERT_FALSE(restoreHost.overran) << "the restores did not end within the test's bound";

      // The first line restores its path from every piece; the lines after it restore nothing.
      const std::string restoredName = c.oneTarget ? "Tree/split.bin" : "Tree/copy 0.bin";
      std::map<std::string, std::string> expected{{"Tree/", ""}, {"Tree/a.txt", "good a\n"}};
      if (c.pieces) expected[restoredName] = joined;
      EXPECT_EQ(TreeOf(target.toStdString()), expected);
      QStringList errors;
      if (!c.pieces) errors << notFound + u'|' + QString::fromStdString(restoredName);
      if (c.oneTarget) errors << listedAgain + u'|' + QString::fromStdString(restoredName);
      for (int n = 1; !c.oneTarget && n < lines; ++n) errors << disagree + u'|' + copyName.arg(n);
      QStringList found;
      for (const ErrorListRow& row : restoreHost.errorRows)
        found << row.error + u'|' + QString(row.path).remove(target + u'/');
      // Thousands of rows: the first that differs says enough.
      const auto differ = std::mismatch(found.begin(), found.end(), errors.begin(), errors.end());
      EXPECT_TRUE(differ.first == found.end() && differ.second == errors.end())
          << found.size() << " error rows, " << errors.size() << " expected; row "
          << differ.first - found.begin() << " is \""
          << (differ.first == found.end() ? QString() : *differ.first).toStdString() << "\", not \""
          << (differ.second == errors.end() ? QString() : *differ.second).toStdString() << '"';
      EXPECT_EQ(outcome.endCode, 0);
      ASSERT_EQ(restoreHost.rows.size(), 1u);
      const std::int64_t accessed = 1 + (c.pieces ? lines : 0);
      EXPECT_EQ(restoreHost.rows[0][Field::Note],
                QStringLiteral("%1 file(s) accessed, %2 file(s) error")
                    .arg(framework::FormatGrouped(accessed),
                         framework::FormatGrouped(static_cast<std::int64_t>(errors.size()))));
    }
    std::printf("%s: 1,500 lines %.3f s, 6,000 lines %.3f s (%.1f times)\n", c.name, seconds[0],
                seconds[1], seconds[0] > 0 ? seconds[1] / seconds[0] : 0.0);
  }
}

}  // namespace
}  // namespace backup
