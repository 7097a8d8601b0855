// Erase CD-RW end to end, in real time: the simulated loader feeds declared rewritable and
// write-once pseudo-discs; the discs' declarations show the erase.
#include "audio/tasks/erase_cdrw.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "audio/tasks/tests/engine_fixture.h"
#include "framework/tasks/result_row.h"
#include "platform/medium_declaration.h"

namespace audio::testing {
namespace {
namespace fs = std::filesystem;
using framework::tasks::TaskResultRow;
using platform::DiscState;

DiscState stateOf(const fs::path& disc) {
  return platform::readMediumDeclaration(disc).value_or(platform::MediumDeclaration{}).state;
}

class EraseTest : public EngineTest {
 protected:
  EraseTest() {
    QDir(dir_.path()).mkpath(QStringLiteral("old"));
    QFile file(dir_.filePath(QStringLiteral("old/old.txt")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("to be erased\n");
    file.close();
    image_ = dir_.filePath(QStringLiteral("old.iso")).toStdString();
    QProcess xorriso;
    xorriso.start(QStringLiteral("xorriso"),
                  {"-as", "mkisofs", "-quiet", "-R", "-J", "-V", "OLD", "-o",
                   QString::fromStdString(image_.string()), dir_.filePath("old")});
    EXPECT_TRUE(xorriso.waitForFinished());
    EXPECT_EQ(xorriso.exitCode(), 0);
    host.erase.discCount = 0;  // "Auto detect"
    host.start.playChime = true;
  }
  sim::Disc used(const std::string& name, int profile) const {
    return {name, profile, DiscState::Appendable, image_};
  }
  sim::Disc blank(const std::string& name, int profile) const {
    return {name, profile, DiscState::Blank, {}};
  }
  void erase(Machine& machine) {
    host.loader = machine.selected();
    doEraseCDRW(host);
  }
  QStringList results() const {
    QStringList rows;
    for (const TaskResultRow& row : host.rows)
      rows << row[TaskResultRow::DiscNumber] + '|' + row[TaskResultRow::TaskResult] + '|' +
                  row[TaskResultRow::Note];
    return rows;
  }

  QTemporaryDir dir_;
  fs::path image_;
};

TEST_F(EraseTest, QuickEraseSkipsEmptyDiscsAndPutsAsideOthers) {
  host.erase.skipBlank = true;
  host.start.separateBadDisc = true;
  Machine machine({used("cdrw", kCdRw), blank("cdr", kCdR), blank("blank", kCdRw),
                   used("second", kCdRw)});
  erase(machine);

  const QStringList rows = results();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows[0].startsWith("1|Success|Time elapsed: ")) << rows[0].toStdString();
  EXPECT_EQ(rows[1], "*|Error|Disc not CD-RW.");
  EXPECT_EQ(rows[2], "2|Skip|Disc empty.");
  EXPECT_TRUE(rows[3].startsWith("3|Success|Time elapsed: "));
  for (const TaskResultRow& row : host.rows) {
    EXPECT_EQ(row[TaskResultRow::TaskType], "Quick Erase");
    EXPECT_TRUE(row[TaskResultRow::CdTitle].isEmpty());
  }
  EXPECT_EQ(host.rowPages, std::vector<std::int16_t>(4, kPageErase));
  EXPECT_TRUE(host.hasEvent("Remove disc #2..."));
  EXPECT_EQ(host.events.count("Erase disc..."), 2);
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"cdr"}));
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"cdrw", "blank", "second"}));
  for (const char* disc : {"cdrw", "second"})
    EXPECT_EQ(stateOf(machine.discFile("tub", disc)), DiscState::Blank) << disc;
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "3 disc(s) erased.", "1 disc(s) type error."}));
  EXPECT_TRUE(state.gPlayChime);
}

TEST_F(EraseTest, TheNumberOfDiscsEndsTheTaskAndAnEmptyDiscIsErasedUnlessSkipped) {
  host.erase.quick = false;
  host.erase.discCount = 1;
  Machine machine({blank("blank", kCdRw), used("untouched", kCdRw)});
  erase(machine);

  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskType], "Full Erase");
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_EQ(machine.loader().tubDiscs(), std::vector<std::string>{"blank"});
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Eject disc.", "Task complete.", "1 disc(s) erased."}));
}

TEST_F(EraseTest, AnEmptyTankAtTheFirstDiscEndsWithAMessageAndNoChime) {
  Machine machine({});
  erase(machine);
  EXPECT_TRUE(host.rows.empty());
  EXPECT_EQ(host.events.last(), "Error: Disc input tank empty!");
  ASSERT_EQ(host.prompt_.asked.size(), 1u);
  EXPECT_EQ(host.prompt_.asked[0].text, "Disc input tank empty!");
  EXPECT_FALSE(state.gPlayChime);
}

TEST_F(EraseTest, StopLetsTheErasingDiscFinishAndEjectsIt) {
  Machine machine({used("first", kCdRw), used("second", kCdRw)});
  host.onEvent = [&](const QString& line) {
    if (line == "Erase disc...") state.gCancel = true;
  };
  erase(machine);
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Success");
  EXPECT_EQ(machine.loader().tubDiscs(), std::vector<std::string>{"first"});
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_TRUE(host.hasEvent("Eject disc."));
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Task stop by user.", "1 disc(s) erased."}));
  EXPECT_FALSE(state.gPlayChime);
}

// A disc put aside, Stop pressed as its row is written, and the loader failing to put it
// aside: the erase ends by the Stop, first of the causes, not by the loader's failure.
TEST_F(EraseTest, StopNamesTheEndWhenTheLoaderFailsTheSameDisc) {
  host.start.separateBadDisc = true;
  host.onRow = [&](const TaskResultRow&) { state.gCancel = true; };
  Machine machine({blank("cdr", kCdR), used("second", kCdRw)});
  machine.loader().setFault(sim::Fault(sim::FaultKind::Silent, "PB"));  // the remove's arm move
  erase(machine);
  EXPECT_EQ(results(), QStringList{"*|Error|Disc not CD-RW."});
  EXPECT_TRUE(host.hasEvent("Task stop by user.")) << host.events.join(u'\n').toStdString();
  EXPECT_FALSE(host.hasEvent("Task interrupted by device error."));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
}

TEST_F(EraseTest, StopWhileADiscIsLoadedLeavesItUntouchedAndEjectsIt) {
  Machine machine({used("first", kCdRw), used("second", kCdRw)});
  host.onEvent = [&](const QString& line) {
    if (line == "Load disc #1") state.gCancel = true;
  };
  erase(machine);
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0][TaskResultRow::TaskResult], "Stop");
  EXPECT_EQ(host.rows[0][TaskResultRow::Note], "Stop by user.");
  EXPECT_FALSE(host.hasEvent("Erase disc..."));
  EXPECT_EQ(stateOf(machine.discFile("tub", "first")), DiscState::Appendable);
  EXPECT_EQ(host.events.last(), "Task stop by user.");
}

// The burner takes the erase and never ends it. When it comes to itself after the task, the
// erase it held touches no disc: the one it was given has left the tray.
TEST_F(EraseTest, AnEraseThatNeverEndsFailsItsDiscAndTheTask) {
  Machine machine({used("stuck", kCdRw), used("untouched", kCdRw)});
  ASSERT_TRUE(machine.loader().setEraseHang(true));
  host.loader = machine.selected();
  doEraseCDRW(host, {.quick = std::chrono::milliseconds(200), .full = std::chrono::seconds(30)});
  EXPECT_EQ(host.events.count("Erase disc..."), 1);
  EXPECT_EQ(results().join(u'\n').toStdString(),
            "1|Failed|Error: The burner did not finish the erase in time.");
  EXPECT_EQ(machine.loader().tankCount(), 1u) << "no other disc goes into a busy burner";
  EXPECT_TRUE(host.hasEvent("Task interrupted by device error."));

  machine.endEraseHang();
  EXPECT_EQ(machine.loader().tubDiscs(), std::vector<std::string>{"stuck"});
  EXPECT_EQ(stateOf(machine.discFile("tub", "stuck")), DiscState::Appendable);
  EXPECT_EQ(machine.loader().tankCount(), 1u);
}

// The burner's answers to an erase, each on a rewritable disc: refused at the start, ended in
// error (a write-protected disc), or never ending under the limit of the erase mode chosen (the
// other mode's limit is an hour: a mix-up would let the erase run on until the test lets the
// burner end it as written). An erase that did not end says so, and does not call a disc that
// may be sound corrupted.
TEST_F(EraseTest, EachWayAnEraseFailsFailsItsDisc) {
  enum class Burner { Refuses, EndsInError, NeverEnds };
  const struct {
    const char* name;
    bool quick;
    Burner burner;
    const char* result;
    bool deviceError;
  } cases[] = {
      {"refused", true, Burner::Refuses, "1|Failed|Unable to execute erase function.", false},
      {"error", false, Burner::EndsInError, "1|Failed|Error: ", false},
      {"quick never ends", true, Burner::NeverEnds,
       "1|Failed|Error: The burner did not finish the erase in time.", true},
      {"full never ends", false, Burner::NeverEnds,
       "1|Failed|Error: The burner did not finish the erase in time.", true},
  };
  const auto shortLimit = std::chrono::milliseconds(200);
  const auto longLimit = std::chrono::hours(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.rows.clear();
    host.events.clear();
    host.erase.quick = c.quick;
    host.erase.discCount = 1;
    sim::Disc disc = used("disc", kCdRw);
    disc.writeProtected = c.burner == Burner::EndsInError;
    Machine machine({disc});
    host.loader = machine.selected();
    QTimer endedAtLast;  // ends a wait the limit should have ended
    endedAtLast.setSingleShot(true);
    QObject::connect(&endedAtLast, &QTimer::timeout,
                     [&] { machine.loader().setEraseHang(false); });
    if (c.burner == Burner::NeverEnds) {
      ASSERT_TRUE(machine.loader().setEraseHang(true));
      endedAtLast.start(20'000);
    }
    std::vector<bool> refusedModes;
    const EraseStarter refuses = [&](bool quick) {
      refusedModes.push_back(quick);
      return std::int16_t{0};
    };
    doEraseCDRW(host,
                {.quick = c.quick ? shortLimit : longLimit, .full = c.quick ? longLimit : shortLimit},
                c.burner == Burner::Refuses ? refuses : EraseStarter{});
    if (c.burner == Burner::Refuses) {
      EXPECT_EQ(refusedModes, std::vector<bool>{c.quick});
    }
    ASSERT_EQ(results().size(), 1);
    EXPECT_TRUE(results()[0].startsWith(QLatin1String(c.result))) << results()[0].toStdString();
    EXPECT_EQ(host.hasEvent("Task interrupted by device error."), c.deviceError);
  }
}

}  // namespace
}  // namespace audio::testing
