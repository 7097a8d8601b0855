// The loader failing the change of disc that takes each engine's finished first disc out of
// the burner: the task ends as a device error at loading, with the first disc still in the tray.
#include <QTemporaryDir>

#include "audio/tasks/burn_audio_cd.h"
#include "audio/tasks/erase_cdrw.h"
#include "audio/tasks/rip_audio_cd.h"
#include "audio/tasks/tests/engine_fixture.h"
#include "audio/tasks/tests/silent_wav.h"
#include "audiolib/tests/audio_fixtures.h"
#include "platform/medium_declaration.h"

namespace audio::testing {
namespace {
namespace fs = std::filesystem;
using platform::DiscState;

enum class Engine { Burn, Rip, Erase };

struct UnloadFailureCase {
  Engine engine;
  const char* name;
};

void PrintTo(const UnloadFailureCase& c, std::ostream* out) { *out << c.name; }

class UnloadFailureTest : public EngineTest,
                          public ::testing::WithParamInterface<UnloadFailureCase> {
 protected:
  UnloadFailureTest() {
    host.start.playChime = true;
    host.start.separateBadDisc = true;
  }

  /// Two discs the engine does its work on, and the task set up to do both.
  std::vector<sim::Disc> prepare(Engine engine) {
    const fs::path folder = dir_.path().toStdString();
    switch (engine) {
      case Engine::Burn: {
        const QString track = dir_.filePath(QStringLiteral("a.wav"));
        WriteSilentWav(track, 1000);
        host.titles = {{"First", "5*" + track + "|"}, {"Second", "5*" + track + "|"}};
        host.burn.copies = 1;
        host.burn.totalDiscs = 2;
        return {{"first", kCdR, DiscState::Blank, {}}, {"second", kCdR, DiscState::Blank, {}}};
      }
      case Engine::Rip: {
        host.rip.folder = dir_.path();
        host.ripList = {{"First", "<ALL>"}, {"Second", "<ALL>"}};
        return {audioCd(folder / "first.bin", "first"), audioCd(folder / "second.bin", "second")};
      }
      case Engine::Erase: {
        host.erase.discCount = 2;
        host.erase.skipBlank = false;
        return {{"first", kCdRw, DiscState::Blank, {}}, {"second", kCdRw, DiscState::Blank, {}}};
      }
    }
    return {};
  }

  static sim::Disc audioCd(const fs::path& image, const std::string& name) {
    const auto audio = audiolib::test::cdAudio(588 * 75, 1);
    audiolib::test::writeBytes(
        image, std::string(reinterpret_cast<const char*>(audio.data()), audio.size() * 2));
    audiolib::test::writeBytes(platform::cueSheetPath(image),
                               "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    return {name, 0x08, DiscState::Closed, image};
  }

  void run(Engine engine, Machine& machine) {
    host.loader = machine.selected();
    switch (engine) {
      case Engine::Burn: doBurnAudioCD(host); break;
      case Engine::Rip: doRipAudioCD(host); break;
      case Engine::Erase: doEraseCDRW(host); break;
    }
  }

  QTemporaryDir dir_;
};

TEST_P(UnloadFailureTest, AFailedChangeOfDiscEndsTheTaskWithTheFirstDiscInTheTray) {
  const UnloadFailureCase& c = GetParam();
  Machine machine(prepare(c.engine));
  // The change of disc lowers the arm over the finished disc first; from the second load on
  // the loader leaves that command unanswered.
  host.onEvent = [&machine](const QString& line) {
    if (line == "Load disc #2") machine.loader().setFault(sim::Fault(sim::FaultKind::Silent, "PG"));
  };
  run(c.engine, machine);

  QStringList rows;
  for (const QString& row : host.rowSummaries()) rows << row.section('|', 0, 1);
  EXPECT_EQ(rows, QStringList{"1|Success"});
  EXPECT_TRUE(host.hasEvent("Task interrupted by device error."));
  EXPECT_FALSE(host.lamps.contains("red")) << host.lamps.join(", ").toStdString();
  EXPECT_TRUE(state.gPlayChime);
  EXPECT_EQ(machine.loader().trayDisc(), "first");
  EXPECT_EQ(machine.loader().tankCount(), 1u);
  EXPECT_TRUE(machine.loader().tubDiscs().empty());
  EXPECT_TRUE(machine.loader().rejectDiscs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Engines, UnloadFailureTest,
    ::testing::Values(UnloadFailureCase{Engine::Burn, "Burn"}, UnloadFailureCase{Engine::Rip, "Rip"},
                      UnloadFailureCase{Engine::Erase, "Erase"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace audio::testing
