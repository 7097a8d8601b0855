// Burn Audio CD and Rip Audio CD with the program's own writer and grabber on the simulated
// loader: titles are burned onto blank CD-Rs, the discs are fed back and ripped to WAV, and
// libav reads back the audio that went in.
#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "audio/tasks/burn_audio_cd.h"
#include "audio/tasks/rip_audio_cd.h"
#include "audio/tasks/tests/engine_fixture.h"
#include "audiolib/tests/audio_fixtures.h"
#include "framework/tasks/result_row.h"
#include "platform/medium_declaration.h"

namespace audio::testing {
namespace {
namespace fs = std::filesystem;
using audiolib::test::cdAudio;
using audiolib::test::framesOfMs;
using framework::tasks::TaskResultRow;
using platform::DiscState;

class RoundTripTest : public EngineTest {
 protected:
  /// A track of whole sectors (`ms` a multiple of 1,000), written as a WAV file.
  QString source(const char* name, int ms, unsigned seed) {
    audio_[name] = cdAudio(framesOfMs(ms), seed);
    const QString path = sources_.filePath(QLatin1String(name));
    audiolib::test::writeWav(path.toStdString(), audio_[name]);
    return path;
  }
  /// Keeps the disc `name` that the loader put into its tub as an image with its CUE sheet.
  fs::path keep(Machine& machine, const std::string& name) {
    const fs::path disc = machine.discFile("tub", name);
    const fs::path image = fs::path(images_.path().toStdString()) / (name + ".bin");
    fs::copy_file(disc, image);
    if (fs::exists(platform::cueSheetPath(disc)))
      fs::copy_file(platform::cueSheetPath(disc), platform::cueSheetPath(image));
    declared_[name] = platform::readMediumDeclaration(disc).value_or(platform::MediumDeclaration{});
    return image;
  }

  QTemporaryDir sources_;
  QTemporaryDir images_;
  QTemporaryDir out_;
  std::map<std::string, std::vector<std::int16_t>> audio_;
  std::map<std::string, platform::MediumDeclaration> declared_;
};

TEST_F(RoundTripTest, BurnedTitlesRipBackToTheAudioThatWentIn) {
  host.titles = {{"Alpha", "4*" + source("a1", 4000, 1) + "|5*" + source("a2", 5000, 2) + "|"},
                 {"Beta", "6*" + source("b1", 6000, 3) + "|"}};
  host.burn.copies = 1;
  host.burn.totalDiscs = 2;
  host.burn.finalize = true;
  fs::path alpha, beta;
  {
    Machine machine({{"alpha", kCdR, DiscState::Blank, {}}, {"beta", kCdR, DiscState::Blank, {}}});
    host.loader = machine.selected();
    doBurnAudioCD(host);
    ASSERT_EQ(host.rows.size(), 2u);
    for (const TaskResultRow& row : host.rows)
      EXPECT_EQ(row[TaskResultRow::TaskResult], "Success") << row[TaskResultRow::Note].toStdString();
    ASSERT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"alpha", "beta"}));
    alpha = keep(machine, "alpha");
    beta = keep(machine, "beta");
  }
  EXPECT_EQ(declared_["alpha"].state, DiscState::Closed) << "a finalised disc is closed";

  HeadlessHost ripper;
  ripper.rip.folder = out_.path();
  ripper.rip.format = 0;  // WAV
  ripper.ripList = {{"Alpha", "<ALL>"}, {"Beta", "<ALL>"}};
  Machine machine({{"alpha", kCdR, DiscState::Closed, alpha}, {"beta", kCdR, DiscState::Closed, beta}});
  ripper.loader = machine.selected();
  doRipAudioCD(ripper);
  ASSERT_EQ(ripper.rows.size(), 2u);
  for (const TaskResultRow& row : ripper.rows)
    EXPECT_EQ(row[TaskResultRow::TaskResult], "Success") << row[TaskResultRow::Note].toStdString();

  const std::pair<const char*, const char*> files[] = {
      {"Alpha-Track1.wav", "a1"}, {"Alpha-Track2.wav", "a2"}, {"Beta-Track1.wav", "b1"}};
  for (const auto& [file, track] : files) {
    const auto read = audiolib::test::probeAudio(QDir(out_.path()).filePath(file).toStdString());
    EXPECT_EQ(read.codec, "pcm_s16le") << file;
    EXPECT_EQ(read.sampleRate, 44100) << file;
    EXPECT_EQ(read.channels, 2) << file;
    EXPECT_TRUE(read.samples == audio_[track]) << file << ": the audio differs from what was burned";
  }
}

}  // namespace
}  // namespace audio::testing
