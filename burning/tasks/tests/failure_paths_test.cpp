// The failure paths every engine shares, one table per shape: a disc whose write fails part
// way, Stop pressed at each phase, and the loader failing once the first disc is done. Each
// case checks the result row, where the disc went, the lamp, the closing lines and what is on
// the disc, in real time on the simulator.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "burning/tasks/burn_data.h"
#include "burning/tasks/burn_image.h"
#include "burning/tasks/burn_image_list.h"
#include "burning/tasks/erase_rewritable.h"
#include "burning/tasks/grab_image.h"
#include "burning/tasks/test_disc.h"
#include "headless_host.h"
#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;
using platform::DiscState;
using testing::dvdRType;
using testing::kDvdPlusRw;
using testing::kDvdR;
using testing::kDvdRom;
using testing::tankOf;

constexpr int kCdR = 0x09;
constexpr int kUnknownProfile = 0x43;  // a Blu-ray profile the disc library does not know

enum class Engine { BurnData, BurnImage, GrabImage, Erase, TestDisc };

const char* nameOf(Engine engine) {
  switch (engine) {
    case Engine::BurnData: return "BurnData";
    case Engine::BurnImage: return "BurnImage";
    case Engine::GrabImage: return "GrabImage";
    case Engine::Erase: return "Erase";
    case Engine::TestDisc: return "TestDisc";
  }
  return "";
}

void PrintTo(Engine engine, std::ostream* out) { *out << nameOf(engine); }

/// One engine with the page data of a one-disc run: a data disc, an image, a grab target.
class FailurePathTest : public testing::TaskStateTest {
 protected:
  FailurePathTest() : root_(dir_.path().toStdString()) {
    testing::writeFile(root_ / "data" / "payload.bin", std::string(400'000, '\x5a'));
    EXPECT_TRUE(testing::makeIsoImage(root_ / "data", "PAYLOAD", root_ / "payload.iso"));
    host.options.copies = 1;
    host.options.plannedCount = 1;
    host.options.failureLimit = 5;
    host.options.separateBadDisc = true;
    host.options.quickErase = true;
    host.options.playChime = true;
  }

  /// Gives the engine its item: the data folder, or an image of it.
  void prepare(Engine engine, const fs::path& image) {
    switch (engine) {
      case Engine::BurnData: {
        const int position = host.discs.doNewDisc("Data");
        testing::addItem(host.discs, host.discs.disc(position).discKey, root_ / "data" / "payload.bin");
        break;
      }
      case Engine::BurnImage:
        host.images.append(measureImage(QString::fromStdString(image.string())).row);
        break;
      case Engine::GrabImage:
        fs::create_directories(root_ / "out");
        host.targets.setOutputFolder(QString::fromStdString((root_ / "out").string()));
        host.targets.add("grabbed");
        break;
      case Engine::Erase:
      case Engine::TestDisc: break;
    }
  }

  void run(Engine engine, testing::Machine& machine) {
    host.loader = {1, QChar(machine.loader().driveLetter())};
    switch (engine) {
      case Engine::BurnData: doBurnData(host); break;
      case Engine::BurnImage: doBurnImage(host); break;
      case Engine::GrabImage: doGrabImage(host); break;
      case Engine::Erase: doEraseRewritable(host); break;
      case Engine::TestDisc: doTestDisc(host); break;
    }
  }

  /// A disc the engine works on with success.
  sim::Disc goodDisc(Engine engine, const std::string& name) const {
    switch (engine) {
      case Engine::GrabImage: return {name, kDvdRom, DiscState::Closed, root_ / "payload.iso"};
      case Engine::Erase: return {name, kDvdPlusRw, DiscState::Appendable, root_ / "payload.iso"};
      default: return {name, kDvdR, DiscState::Blank, {}};
    }
  }

  /// A disc the engine marks failed and separates.
  static sim::Disc badDisc(Engine engine, const std::string& name) {
    switch (engine) {
      case Engine::BurnData:
      case Engine::BurnImage: return {name, kDvdRom, DiscState::Closed, {}};
      case Engine::Erase: return {name, kCdR, DiscState::Blank, {}};
      default: return {name, kUnknownProfile, DiscState::Blank, {}};
    }
  }

  QStringList lastEvents(int count) const { return host.events.mid(host.events.size() - count); }

  QTemporaryDir dir_;
  fs::path root_;
  testing::HeadlessHost host;
};

// --- A write that fails part way ------------------------------------------------------------

class WriteFailureTest : public FailurePathTest, public ::testing::WithParamInterface<Engine> {};

TEST_P(WriteFailureTest, AFailedWriteIsSeparatedAndItsItemGoesToTheNextDisc) {
  prepare(GetParam(), root_ / "payload.iso");
  sim::Disc flawed{"flawed", kDvdR, DiscState::Blank, {}};
  flawed.writableBlocks = 64;  // the data needs about 200 blocks
  testing::Machine machine(tankOf({flawed, goodDisc(GetParam(), "good")}));
  run(GetParam(), machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].startsWith("*|Failed|" + dvdRType() + "|")) << rows[0].toStdString();
  EXPECT_TRUE(rows[1].startsWith("1|Success|" + dvdRType() + "|")) << rows[1].toStdString();
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"flawed"}));
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"good"}));
  EXPECT_FALSE(host.lamps.contains("red"));
  EXPECT_EQ(lastEvents(3), (QStringList{"Task complete.", "1 disc(s) burnt.", "1 disc(s) failed."}));

  const testing::Tree expected = testing::folderTree(root_ / "data", "");
  const auto flawedDisc = testing::readIsoFile(machine.discFile("reject", "flawed"));
  EXPECT_TRUE(!flawedDisc || flawedDisc->files != expected.files);
  const auto goodDisc = testing::readIsoFile(machine.discFile("tub", "good"));
  ASSERT_TRUE(goodDisc.has_value());
  EXPECT_EQ(goodDisc->files, expected.files);
}

// The write ends well but the drive still reports the whole disc free: nothing shows that the
// data went on, so the disc is failed and separated as one whose write failed.
TEST_P(WriteFailureTest, ADiscTheDriveStillReportsEmptyAfterTheWriteIsFailed) {
  prepare(GetParam(), root_ / "payload.iso");
  sim::Disc empty{"empty", kDvdR, DiscState::Blank, {}};
  empty.medium = platform::typicalMedium(kDvdR, DiscState::Blank);
  empty.medium->freeBlocks = empty.medium->capacityBlocks;
  testing::Machine machine(tankOf({empty, goodDisc(GetParam(), "good")}));
  run(GetParam(), machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_TRUE(rows[0].startsWith("*|Failed|" + dvdRType() + "|")) << rows[0].toStdString();
  EXPECT_TRUE(rows[1].startsWith("1|Success|" + dvdRType() + "|")) << rows[1].toStdString();
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"empty"}));
  EXPECT_EQ(lastEvents(3), (QStringList{"Task complete.", "1 disc(s) burnt.", "1 disc(s) failed."}));
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFailureTest,
                         ::testing::Values(Engine::BurnData, Engine::BurnImage),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// --- Stop --------------------------------------------------------------------------------------

class StopWhileWritingTest : public FailurePathTest,
                             public ::testing::WithParamInterface<Engine> {};

// The disc is cut off mid-write: it is marked failed, separated, and holds only part of what
// was to go on it.
TEST_P(StopWhileWritingTest, StopCancelsTheWriteAndRejectsThePartDisc) {
  // Large enough to be still burning at the progress timer's first tick; sparse on disk.
  constexpr std::uintmax_t kBigBytes = std::uintmax_t{1536} << 20;
  const fs::path image = root_ / "big.iso";
  fs::copy_file(root_ / "payload.iso", image);
  for (const fs::path& big : {root_ / "data" / "payload.bin", image}) fs::resize_file(big, kBigBytes);
  prepare(GetParam(), image);
  host.onEvent = [&](const QString& line) {
    state.gCancel = state.gCancel || line == "Get configuration...";
  };
  testing::Machine machine(tankOf({goodDisc(GetParam(), "first"), goodDisc(GetParam(), "second")}));
  run(GetParam(), machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].startsWith("*|Stop|" + dvdRType() + "|")) << rows[0].toStdString();
  EXPECT_TRUE(rows[0].endsWith("|Stop by user.")) << rows[0].toStdString();
  EXPECT_TRUE(host.hasEvent("Stop writing..."));
  EXPECT_EQ(host.abortsRequested(), 1);
  EXPECT_EQ(machine.loader().rejectDiscs(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_LT(fs::file_size(machine.discFile("reject", "first")), kBigBytes);
  EXPECT_EQ(lastEvents(2), (QStringList{"Task stop by user.", "1 disc(s) failed."}));
  EXPECT_FALSE(state.gPlayChime);
}

INSTANTIATE_TEST_SUITE_P(Writers, StopWhileWritingTest,
                         ::testing::Values(Engine::BurnData, Engine::BurnImage),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

class StopBeforeTheWorkTest : public FailurePathTest,
                              public ::testing::WithParamInterface<Engine> {};

// Stop while a loaded disc settles: nothing is done to it and it goes out with the tub's discs.
TEST_P(StopBeforeTheWorkTest, StopWhileTheDiscSettlesLeavesItUntouched) {
  prepare(GetParam(), root_ / "payload.iso");
  host.onSettleWait = [&] { state.gCancel = true; };  // Stop while the disc settles
  const sim::Disc first = goodDisc(GetParam(), "first");
  testing::Machine machine(tankOf({first, goodDisc(GetParam(), "second")}));
  run(GetParam(), machine);

  EXPECT_EQ(host.rowSummaries(), (QStringList{"1|Stop|Untouched||Stop by user."}));
  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  const fs::path disc = machine.discFile("tub", "first");
  const auto declaration = platform::readMediumDeclaration(disc);
  ASSERT_TRUE(declaration.has_value());
  EXPECT_EQ(declaration->state, first.state);
  EXPECT_EQ(fs::file_size(disc), first.image.empty() ? 0u : fs::file_size(first.image));
  EXPECT_EQ(lastEvents(2), (QStringList{"Eject disc.", "Task stop by user."}));
  EXPECT_FALSE(state.gPlayChime);
}

INSTANTIATE_TEST_SUITE_P(Engines, StopBeforeTheWorkTest,
                         ::testing::Values(Engine::BurnImage, Engine::GrabImage, Engine::Erase,
                                           Engine::TestDisc),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// --- The loader failing once the first disc is done --------------------------------------------

struct LoaderFailureCase {
  Engine engine;
  bool discFails;  // the disc is separated (remove fails) rather than ejected (eject fails)
};

std::string caseName(const LoaderFailureCase& c) {
  return std::string(nameOf(c.engine)) + (c.discFails ? "_Remove" : "_Eject");
}

void PrintTo(const LoaderFailureCase& c, std::ostream* out) { *out << caseName(c); }

class LoaderFailureTest : public FailurePathTest,
                          public ::testing::WithParamInterface<LoaderFailureCase> {};

TEST_P(LoaderFailureTest, ALoaderFailureAfterTheDiscEndsWithTheRedLamp) {
  const LoaderFailureCase& c = GetParam();
  prepare(c.engine, root_ / "payload.iso");
  const sim::Disc disc = c.discFails ? badDisc(c.engine, "first") : goodDisc(c.engine, "first");
  testing::Machine machine(tankOf({disc, goodDisc(c.engine, "second")}));
  // The arm goes down to the good-disc position once to load; the second time is the eject.
  // Going down to the reject position is the remove's first arm move.
  machine.loader().setFault(c.discFails ? sim::Fault(sim::FaultKind::Silent, "PB")
                                        : sim::Fault(sim::FaultKind::Silent, "PG", 100, "", 1));
  run(c.engine, machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].startsWith(c.discFails ? "*|" : "1|Success|")) << rows[0].toStdString();
  ASSERT_FALSE(host.lamps.isEmpty());
  EXPECT_EQ(host.lamps.back(), "red");
  EXPECT_TRUE(host.hasEvent("Task interrupted by device error."));
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_TRUE(machine.loader().tubDiscs().empty());
  if (!c.discFails) {
    EXPECT_EQ(machine.loader().trayDisc(), "first");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, LoaderFailureTest,
    ::testing::Values(LoaderFailureCase{Engine::BurnData, false}, LoaderFailureCase{Engine::BurnData, true},
                      LoaderFailureCase{Engine::BurnImage, false}, LoaderFailureCase{Engine::BurnImage, true},
                      LoaderFailureCase{Engine::GrabImage, false}, LoaderFailureCase{Engine::GrabImage, true},
                      LoaderFailureCase{Engine::Erase, false}, LoaderFailureCase{Engine::Erase, true},
                      LoaderFailureCase{Engine::TestDisc, false}, LoaderFailureCase{Engine::TestDisc, true}),
    [](const auto& info) { return caseName(info.param); });

// --- Stop, a failing loader and the failure limit on one disc ---------------------------------

struct EndRuleCase {
  Engine engine;
  const char* endLine;  // the rule the task runs by decides which cause names the end
};

void PrintTo(const EndRuleCase& c, std::ostream* out) { *out << nameOf(c.engine); }

class EndRuleTest : public FailurePathTest, public ::testing::WithParamInterface<EndRuleCase> {};

// A disc fails and reaches a failure limit of 1, Stop is pressed as its row is written, and the
// loader fails to remove it: the burns end by their limit, the other tasks by the Stop.
TEST_P(EndRuleTest, EachTaskEndsByItsOwnRuleWhenStopLoaderAndLimitMeet) {
  const EndRuleCase& c = GetParam();
  prepare(c.engine, root_ / "payload.iso");
  host.options.failureLimit = 1;
  host.onRow = [&](const framework::tasks::TaskResultRow&) { state.gCancel = true; };
  testing::Machine machine(tankOf({badDisc(c.engine, "first"), goodDisc(c.engine, "second")}));
  machine.loader().setFault(sim::Fault(sim::FaultKind::Silent, "PB"));  // the remove's arm move
  run(c.engine, machine);

  ASSERT_EQ(host.rowSummaries().size(), 1);
  EXPECT_TRUE(host.rowSummaries()[0].startsWith("*|")) << host.rowSummaries()[0].toStdString();
  const QStringList endLines = {"Task stop by disc burning error.", "Task stop by user.",
                                "Task interrupted by device error."};
  for (const QString& line : endLines)
    EXPECT_EQ(host.hasEvent(line), line == c.endLine) << line.toStdString() << "\n"
                                                        << host.events.join(u'\n').toStdString();
  EXPECT_EQ(machine.loader().tankCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, EndRuleTest,
    ::testing::Values(EndRuleCase{Engine::BurnData, "Task stop by disc burning error."},
                      EndRuleCase{Engine::BurnImage, "Task stop by disc burning error."},
                      EndRuleCase{Engine::GrabImage, "Task stop by user."},
                      EndRuleCase{Engine::Erase, "Task stop by user."},
                      EndRuleCase{Engine::TestDisc, "Task stop by user."}),
    [](const auto& info) { return std::string(nameOf(info.param.engine)); });

}  // namespace
}  // namespace burning
