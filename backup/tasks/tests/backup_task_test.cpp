// The task frame around the backup burn: the checks before the discs, the questions, the
// loader check and what the window gets afterwards.
#include "backup/tasks/backup_task.h"

#include <QTemporaryDir>

#include "backup/tasks/tests/burn_fixture.h"

namespace backup {
namespace {

// Runs doBackupTask against a scripted host and checks how far the task got from what the host
// recorded: event lines, prompts, result rows, summaries and call counts. The BoundState base
// binds the application state before the host member is made. Each test changes the project, the
// host's answers or the simulated loader, then calls the task. The analysis member is handed to
// every call, so a set kept by one run is there for the next.
class BackupTaskTest : public ::testing::Test, protected BoundState {
 protected:
  BackupTaskTest() {
    host.source = sourceDir_.path().toStdString();
    // AnalyseSources needs the folder to end in '/', and DvdProject copies this value below, so it
    // is set first.
    host.workFolder = workDir_.path() + u'/';
    writeFile(host.source / "a.txt", "a\n");
    project = DvdProject(QStringLiteral("Mail"), host.workFolder, 2);
    // With the chime switched on, a count of 0 shows that the run ended early.
    project.playChime = true;
  }

  QTemporaryDir sourceDir_;
  QTemporaryDir workDir_;
  BackupTaskTestHost host;
  BackupTaskProject project;
  // Filled by a run whose analysis completes; stays empty when the analysis fails.
  std::optional<BackupAnalysis> analysis;
};

TEST_F(BackupTaskTest, AnEmptyProjectEndsAtOnce) {
  project.hasContents = false;
  doBackupTask(host, project, analysis);
  EXPECT_EQ(host.events, QStringList{"Error: Backup data is empty."});
  ASSERT_EQ(host.prompt_.asked.size(), 1u);
  EXPECT_EQ(host.prompt_.asked[0].text, QStringLiteral("Error: Backup data contents is empty."));
  EXPECT_EQ(host.prompt_.asked[0].title, QStringLiteral("Burn Backup"));
  EXPECT_EQ(host.analyses, 0);
  EXPECT_FALSE(state.gTaskBusy);
}

TEST_F(BackupTaskTest, AKeptAnalysisIsOfferedAndTheCancelsEndTheTask) {
  host.range = std::nullopt;  // the ready question cancelled
  doBackupTask(host, project, analysis);
  EXPECT_EQ(host.analyses, 1);
  ASSERT_TRUE(analysis) << "a completed analysis is kept";
  ASSERT_EQ(host.asked.size(), 1u);
  // The two bytes of a.txt fit on one 3 MiB disc.
  EXPECT_EQ(host.asked[0].discs, 1);
  EXPECT_EQ(host.asked[0].projectName, QStringLiteral("Mail"));
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Total File(s): 1")));
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Required Disc(s): 1 (DVD 4.7 GB)")));
  ASSERT_EQ(host.boldEvents.size(), 4) << "the totals stand out";
  EXPECT_EQ(host.boldEvents[0], QStringLiteral("Total File(s): 1"));
  EXPECT_EQ(host.boldEvents[3], QStringLiteral("Required Disc(s): 1 (DVD 4.7 GB)"));
  EXPECT_EQ(host.events.back(), QStringLiteral("Task cancelled by user."));

  struct Case {
    framework::MessageAnswer answer;
    int analyses;
    // Running total of ready questions, since host.asked is not cleared between the cases.
    int questions;
  };
  // No reuses the kept analysis and asks the ready question again, so questions go from 1 to 2.
  // Cancel ends the task before that question, so they stay at 2. Yes analyses afresh, 1 to 2, and
  // asks once more, 2 to 3.
  const Case cases[] = {{framework::MessageAnswer::No, 1, 2},
                        {framework::MessageAnswer::Cancel, 1, 2},
                        {framework::MessageAnswer::Yes, 2, 3}};
  // The range is still nullopt, so No and Yes also end as cancelled, at the ready question.
  for (const Case& c : cases) {
    host.prompt_.messageAnswers.push_back(c.answer);
    doBackupTask(host, project, analysis);
    EXPECT_EQ(host.prompt_.asked.back().text,
              QStringLiteral("Do you want to analyze backup source data again?"));
    EXPECT_EQ(host.analyses, c.analyses) << int(c.answer);
    EXPECT_EQ(static_cast<int>(host.asked.size()), c.questions) << int(c.answer);
    EXPECT_EQ(host.events.back(), QStringLiteral("Task cancelled by user."));
    // Back to the first run's count, so that each case's analyses figure stands alone.
    host.analyses = 1;
  }
  EXPECT_EQ(host.summaries.size(), 0u);
  EXPECT_EQ(host.chimes, 0);
}

TEST_F(BackupTaskTest, AnAnalysisThatCouldNotLayTheDiscsOutEndsTheTaskBeforeTheQuestion) {
  // The folder is never created, so the analysis has nowhere to write its log. Only the host's
  // folder changes; the project keeps the existing one.
  host.workFolder = QString::fromStdString((fs::path(workDir_.path().toStdString()) / "gone/").string());
  doBackupTask(host, project, analysis);
  EXPECT_TRUE(host.asked.empty()) << "no range is asked for a set of no discs";
  EXPECT_FALSE(analysis) << "nothing is kept";
  ASSERT_FALSE(host.events.isEmpty());
  EXPECT_TRUE(host.events.back().startsWith(QStringLiteral("Error: the backup log ")));
  EXPECT_EQ(host.prompt_.asked.back().text, host.events.back());
  EXPECT_TRUE(host.rows.empty());
  EXPECT_FALSE(state.gTaskBusy);
}

TEST_F(BackupTaskTest, SourcesThatAreAllMissingEndTheTaskBeforeAnyDiscIsLoaded) {
  const fs::path unmounted = host.source / "unmounted";
  // Replaces the folder holding a.txt, so the only project item is a path that does not exist.
  host.source = unmounted;
  // A blank disc is ready in the tank, so a count still at 1 afterwards proves that the task
  // stopped before loading.
  Machine machine({blank("d1")});
  host.loader = {1, QChar(machine.driveLetter())};
  doBackupTask(host, project, analysis);
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Error: backup source data not found.")));
  ASSERT_FALSE(host.prompt_.asked.empty());
  EXPECT_EQ(host.prompt_.asked.back().text, QStringLiteral("Backup source data not found."));
  EXPECT_EQ(host.prompt_.asked.back().title, QStringLiteral("Error"));
  EXPECT_TRUE(host.asked.empty()) << "no range is offered";
  EXPECT_TRUE(host.rows.empty());
  EXPECT_FALSE(host.hasEvent(QStringLiteral("Load Disc #1")));
  EXPECT_EQ(machine.loader().tankCount(), 1u) << "no disc was loaded";
  EXPECT_FALSE(analysis);
  ASSERT_EQ(host.errorRows.size(), 1u) << "the missing item is named";
  EXPECT_EQ(host.errorRows[0].path, QString::fromStdString(unmounted.string()));
  EXPECT_EQ(host.errorRows[0].error, QStringLiteral("Path not found"));
  EXPECT_FALSE(state.gTaskBusy);
}

TEST_F(BackupTaskTest, WithoutALoaderTheTaskRescansOnceAndStops) {
  Machine machine(sim::SystemSpec{});  // no loader attached
  doBackupTask(host, project, analysis);
  // The rescan scans the same simulated system and again finds no loader, so the task gives up
  // after one try.
  EXPECT_EQ(host.rescans, 1);
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Error: Device not ready.")));
  EXPECT_EQ(host.prompt_.asked.back().text, QStringLiteral("Mirabant drive not found."));
  EXPECT_TRUE(host.rows.empty());
  EXPECT_TRUE(host.summaries.empty());
}

TEST_F(BackupTaskTest, ARunBurnsThenFillsTheRecordTheSummaryAndPlaysTheChime) {
  Machine machine({blank("d1")});
  host.loader = {1, QChar(machine.driveLetter())};
  doBackupTask(host, project, analysis);
  EXPECT_EQ(host.rescans, 0);
  EXPECT_TRUE(host.hasEvent(QStringLiteral("Start burning backup data to discs...")));
  EXPECT_FALSE(host.hasEvent(QStringLiteral("Burn Backup #1"))) << "no range line for one disc";
  // The host adds the number of result rows present at the call, so 1 means that the single disc's
  // row existed when the results were moved.
  EXPECT_EQ(host.recordMoves, 1);
  ASSERT_EQ(host.summaries.size(), 1u);
  EXPECT_EQ(host.summaries[0][3], QStringLiteral("1/1"));
  EXPECT_EQ(host.summaries[0][6], QStringLiteral("Success"));
  EXPECT_EQ(host.chimes, 1);
  EXPECT_FALSE(state.gTaskBusy);
}

}  // namespace
}  // namespace backup
