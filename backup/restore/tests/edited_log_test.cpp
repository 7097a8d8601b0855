// Restores of sets whose backup log lists what the backup never writes so, as an edited or
// damaged log may: every line is restored, or has its error row, and no disc reads as restored
// whole that was not.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "backup/restore/restore_backup.h"
#include "backup/restore/tests/foreign_disc.h"
#include "backup/restore/tests/restore_fixture.h"

namespace backup {
namespace {

using Field = framework::tasks::TaskResultRow::Field;

class EditedLogTest : public ::testing::Test, protected BoundState {
 protected:
  QTemporaryDir keepDir_;
  QTemporaryDir targetDir_;
};

// The backup lists nothing beside the middle piece of a split file; a log that lists a folder
// and files there too has them restored while the split file waits for its last disc.
TEST_F(EditedLogTest, LinesBesideAMiddlePieceAreRestoredWhileItsJoinWaits) {
  const QString time = QStringLiteral("20240312100000");
  const std::string pieces[] = {"first piece, ", "second piece, ", "last piece\n"};
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  const std::string other = "beside the middle piece\n";
  const std::string inner = "in a folder beside it\n";
  const auto size = [](const std::string& bytes) { return QString::number(bytes.size()); };
  QList<QStringList> log{
      SetSummary(2, static_cast<std::int64_t>(whole.size() + other.size() + inner.size()), 1, 3,
                 8, 3),
      {"1", "Tree/", "", "0", "1", time, "", "", "", "1"},
      {"2", "Tree/big.bin/", "", size(whole), "3", time, "3", "1", "3", "1"}};
  std::size_t end = 0;
  for (int piece = 1; piece <= 3; ++piece) {
    const std::string& bytes = pieces[piece - 1];
    log << QStringList{"2", "Tree/big.bin/Split", "", size(bytes), "4", "",
                       QString::number(piece), QString::number(end + 1),
                       QString::number(end + bytes.size()), QString::number(piece)};
    end += bytes.size();
    if (piece == 2)
      log << QStringList{"2", "Tree/other.txt", "", size(other), "2", time, "", "", "", "2"}
          << QStringList{"2", "Tree/beside/", "", "0", "1", time, "", "", "", "2"}
          << QStringList{"2", "Tree/beside/inner.txt", "", size(inner), "2", time, "", "", "", "2"};
  }
  const DiscFiles discFiles[] = {
      {{"Tree/big.bin/Split.001", pieces[0]}},
      {{"Tree/big.bin/Split.002", pieces[1]},
       {"Tree/other.txt", other},
       {"Tree/beside/inner.txt", inner}},
      {{"Tree/big.bin/Split.003", pieces[2]}}};
  const fs::path keep(keepDir_.path().toStdString());
  std::vector<sim::Disc> tank;
  for (int disc = 1; disc <= 3; ++disc) {
    const std::string name = "disc" + std::to_string(disc);
    MakeForeignDisc(keep / name, log, discFiles[disc - 1], QStringLiteral("Backup %1/3").arg(disc),
                    true, keep / (name + ".img"));
    tank.push_back(written(name, keep / (name + ".img")));
  }
  RestoreTestHost host;
  const RestoreOutcome outcome = RestoreDiscs(tank, targetDir_.path(), host);

  EXPECT_EQ(outcome.endCode, 0) << host.events.join(u'\n').toStdString();
  EXPECT_TRUE(host.errorRows.empty())
      << host.errorSummaries(targetDir_.path()).join(u'\n').toStdString();
  const std::map<std::string, std::string> expected{
      {"Tree/", ""},           {"Tree/big.bin", whole},        {"Tree/other.txt", other},
      {"Tree/beside/", ""},    {"Tree/beside/inner.txt", inner}};
  EXPECT_EQ(TreeOf(targetDir_.path().toStdString()), expected);
  QStringList rows;
  for (const auto& row : host.rows) rows << row[Field::TaskResult] + u'|' + row[Field::Note];
  // The pieces count where their file reached the target.
  EXPECT_EQ(rows, QStringList({"Success|", "Success|2 file(s) accessed", "Success|3 file(s) accessed"}));
  EXPECT_TRUE(host.events.filter(QStringLiteral("not restored")).isEmpty());
}

}  // namespace
}  // namespace backup
