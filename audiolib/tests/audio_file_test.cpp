// The audio-file component: durations of the four formats, and the output formats and encoders
// that ripped tracks are written in, each read back with libav.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "audio_fixtures.h"
#include "audiolib/audio_encoder.h"
#include "audiolib/audio_file.h"
#include "audiolib/tests/let_go.h"
#include "platform/atomic_file.h"
#include "platform/unique_fd.h"

namespace fs = std::filesystem;

namespace audiolib::test {
namespace {

// Each test gets a fresh folder that is removed with the fixture, so tests can reuse short names
// such as "a.mp3" without seeing one another's output.
class AudioFileTest : public ::testing::Test {
 protected:
  fs::path file(const std::string& name) const { return fs::path(dir_.path().toStdString()) / name; }

  /// Writes `samples` into `path` through the component's encoder of `format`.
  static void encode(const OutputFormat& format, const fs::path& path,
                     const std::vector<std::int16_t>& samples) {
    // The assertions below leave only this helper, not the calling test. A test whose encoding
    // failed therefore goes on to its read-back and reports further failures there; the first
    // message is the one to look at.
    std::string error;
    const auto encoder = detail::createEncoder(format, path.string(), error);
    ASSERT_TRUE(encoder) << error;
    // The samples are interleaved stereo, so half their count is the number of frames: 999 ms
    // gives 44,055 frames in a vector of 88,110 samples.
    ASSERT_TRUE(encoder->write(samples.data(), samples.size() / 2));
    ASSERT_TRUE(encoder->finish());
  }

  QTemporaryDir dir_;
};

// `name` serves both as the trace label and as the file's extension, so it has to be an extension
// the component can open.
struct DurationCase {
  const char* name;
  OutputFormat format;
  std::int64_t frameMs;  // one coded frame of the format at 44.1 kHz, rounded up
};

// One frame of 1,152 samples lasts 26.1 ms at 44.1 kHz, hence 27; 2,048 samples last 46.4 ms,
// hence 47. A PCM frame is far shorter than a millisecond, so 1 only absorbs rounding.
const DurationCase kDurationFormats[] = {
    {"wav", PcmSettings{}, 1},
    {"mp3", Mp3Settings{}, 27},      // 1,152 samples
    {"wma", WmaSettings{}, 47},      // 2,048 samples
    {"ogg", VorbisSettings{}, 47},   // long blocks of 2,048 samples
};

TEST_F(AudioFileTest, DurationsOfEveryFormatAreWithinOneFrame) {
  for (const auto& format : kDurationFormats) {
    // The first two lengths lie just below a whole second: a duration cut to seconds would turn
    // 999 into 0 and miss every tolerance. The last one passes the minute.
    for (const std::int64_t ms : {999, 1999, 61000}) {
      SCOPED_TRACE(std::string(format.name) + " " + std::to_string(ms) + " ms");
      const fs::path path = file("tone" + std::to_string(ms) + "." + format.name);
      encode(format.format, path, cdAudio(framesOfMs(ms), 3));
      AudioFile audio;
      ASSERT_TRUE(audio.openFile(QString::fromStdString(path.string())));
      EXPECT_NEAR(audio.fileInfo().durationMs, ms, format.frameMs);
      audio.closeFile();
      // Closing has to clear the file's information, or the duration of the previous file would
      // still be reported with nothing open.
      EXPECT_EQ(audio.fileInfo().durationMs, 0);
    }
  }
}

TEST_F(AudioFileTest, AnythingButAudioHasNoDuration) {
  // The fixed seed gives the same noise on every run, so a decoder that accepts it by chance would
  // do so repeatably.
  std::mt19937 random(5);
  std::string noise(64 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  for (const char* name : {"noise.wav", "noise.mp3", "noise.ogg", "noise.wma", "noise.bin"})
    writeBytes(file(name), noise);
  writeBytes(file("empty.wav"), "");
  // "missing.mp3" is deliberately not written above: an absent file, an empty one and noise must
  // all end in the same refusal.
  for (const char* name :
       {"noise.wav", "noise.mp3", "noise.ogg", "noise.wma", "noise.bin", "empty.wav", "missing.mp3"}) {
    SCOPED_TRACE(name);
    AudioFile audio;
    EXPECT_FALSE(audio.openFile(QString::fromStdString(file(name).string())));
    EXPECT_EQ(audio.fileInfo().durationMs, 0);
  }
}

// A named pipe is never read, not even one that already holds a whole WAV from a writer that
// keeps it open: what it holds would decode, but its next read may wait for good.
TEST_F(AudioFileTest, APipeHoldingAWholeWavIsNotRead) {
  const fs::path regular = file("whole.wav");
  // 20 ms are 882 frames, or 3,528 bytes, and the 44 header bytes make 3,572. That fits below
  // 4,096, so the single write further down can put the whole file into the pipe without a reader.
  writeWav(regular, cdAudio(framesOfMs(20), 6));  // within the smallest buffer a pipe has
  QFile source(QString::fromStdString(regular.string()));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray wav = source.readAll();
  // This is the control: since these bytes open from a regular file, the refusal below can only
  // come from the pipe.
  AudioFile fromFile;
  ASSERT_TRUE(fromFile.openFile(source.fileName())) << "the same bytes decode from a file";

  const QString pipe = QString::fromStdString(file("pipe.wav").string());
  ASSERT_TRUE(MakePipe(pipe));
  // Opening a pipe for both reading and writing does not wait for another end on Linux, and it
  // keeps a writer present, so a reader would never see the end of the data. O_NONBLOCK makes the
  // read at the end return at once even if the pipe had been emptied.
  const platform::UniqueFd writer(
      ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  ASSERT_TRUE(writer.valid());
  ASSERT_EQ(::write(writer.get(), wav.constData(), static_cast<std::size_t>(wav.size())),
            wav.size());
  AudioFile audio;
  EXPECT_FALSE(audio.openFile(pipe));
  EXPECT_EQ(audio.fileInfo().durationMs, 0);
  // The buffer is one byte larger than the WAV, so the count shows surplus bytes as well as
  // missing ones.
  QByteArray left(wav.size() + 1, '\0');
  EXPECT_EQ(::read(writer.get(), left.data(), static_cast<std::size_t>(left.size())), wav.size())
      << "nothing was taken out of the pipe";
}

TEST_F(AudioFileTest, WavIsTheSamplesAsTheyCame) {
  // PCM at the CD's own rate, width and channel count needs no conversion, so the samples must
  // come back bit for bit, unlike in the other formats.
  const auto samples = cdAudio(framesOfMs(1500), 4);
  encode(PcmSettings{}, file("a.wav"), samples);
  const ProbedAudio read = probeAudio(file("a.wav"));
  EXPECT_EQ(read.codec, "pcm_s16le");
  EXPECT_EQ(read.sampleRate, 44100);
  EXPECT_EQ(read.channels, 2);
  EXPECT_EQ(read.samples, samples);
}

TEST_F(AudioFileTest, PcmFormatsOfOtherRatesAndWidths) {
  struct Case { int rate, channels, bits; const char* codec; } cases[] = {
      {22050, 1, 8, "pcm_u8"}, {48000, 2, 24, "pcm_s24le"}, {32000, 2, 32, "pcm_s32le"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codec);
    AudioFile audio;
    ASSERT_TRUE(audio.setPcmFormat(c.rate, c.channels, c.bits));
    // The input stays 44.1 kHz 16-bit stereo, so each case also makes the encoder convert: the
    // first one halves the rate, mixes to mono and narrows to 8 bits.
    encode(audio.outputFormat(), file("pcm.wav"), cdAudio(framesOfMs(500), 1));
    // Only the stream's properties are compared. probeAudio collects 16-bit and float samples, so
    // these widths leave its sample list empty.
    const ProbedAudio read = probeAudio(file("pcm.wav"));
    EXPECT_EQ(read.codec, c.codec);
    EXPECT_EQ(read.sampleRate, c.rate);
    EXPECT_EQ(read.channels, c.channels);
  }
}

// The setter counts modes from 1 and the header from 0, and they do not map one to one: 1 gives 0,
// both 2 and 3 give 1, and 4 gives 2. With a single channel the header says 3 whichever mode was
// set.
TEST_F(AudioFileTest, Mp3CarriesRateBitrateChannelsAndChannelMode) {
  // Header channel-mode bits: 0 stereo, 1 joint stereo, 2 dual channel, 3 mono.
  struct Case { int rate, kbps, channels, mode, headerMode; } cases[] = {
      {44100, 128, 2, 1, 0}, {44100, 192, 2, 2, 1}, {32000, 96, 2, 3, 1},
      {48000, 160, 2, 4, 2}, {22050, 64, 1, 1, 3},  {8000, 16, 1, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz " + std::to_string(c.kbps) + " kbit/s mode " +
                 std::to_string(c.mode) + " channels " + std::to_string(c.channels));
    Mp3Encoder mp3;
    ASSERT_TRUE(mp3.setSampleRate(c.rate));
    ASSERT_TRUE(mp3.setBitrate(c.kbps));
    ASSERT_TRUE(mp3.setChannels(c.channels));
    ASSERT_TRUE(mp3.setChannelMode(c.mode));
    AudioFile audio;
    audio.setMp3Encoder(mp3);
    encode(audio.outputFormat(), file("a.mp3"), cdAudio(framesOfMs(2000), 2));
    const ProbedAudio read = probeAudio(file("a.mp3"));
    EXPECT_EQ(read.codec, "mp3");
    EXPECT_EQ(read.sampleRate, c.rate);
    EXPECT_EQ(read.channels, c.channels);
    EXPECT_EQ(read.bitRate, c.kbps * 1000);
    // Without this check the loop below would pass on a file in which no frame was found.
    ASSERT_FALSE(read.mp3Modes.empty());
    for (const int mode : read.mp3Modes) EXPECT_EQ(mode, c.headerMode);
  }
}

TEST_F(AudioFileTest, ForcedJointStereoCodesEveryFrameAsMidSide) {
  // Mode extension bit 1 (mid/side) set in every joint-stereo frame: byte 3, bit 5.
  Mp3Encoder mp3;
  ASSERT_TRUE(mp3.setChannelMode(3));
  AudioFile audio;
  audio.setMp3Encoder(mp3);
  // No bitrate is set, so the default has to be 128 kbit/s: the scan below recognises only frames
  // of that bitrate.
  encode(audio.outputFormat(), file("ms.mp3"), cdAudio(framesOfMs(2000), 6));
  const std::string bytes = platform::readWholeFile(file("ms.mp3")).value_or("");
  int frames = 0, midSide = 0;
  // The bound is written as a sum because `size() - 4` would wrap round for an empty file. It
  // keeps the fourth header byte, b(3), inside the string.
  for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    // The mask 0xfe ignores the bit that tells whether a checksum follows, and 0xf0 ignores the
    // sample-rate and padding bits, as padding varies from frame to frame.
    if (b(0) == 0xff && (b(1) & 0xfe) == 0xfa && (b(2) & 0xf0) == 0x90) {  // MPEG-1 L3 128k
      ++frames;
      midSide += (b(3) & 0x20) ? 1 : 0;
    }
  }
  // Two seconds are 88,200 samples, about 77 frames of 1,152. The lower bound keeps the comparison
  // below from holding as 0 == 0.
  EXPECT_GT(frames, 50);
  EXPECT_EQ(midSide, frames);
}

TEST_F(AudioFileTest, OggByBitrateOrQuality) {
  struct Case { int rate, channelPosition, kbps, quality100; } cases[] = {
      {44100, 1, 128, kVorbisByBitrate}, {22050, 0, 64, kVorbisByBitrate}, {48000, 1, 0, 500},
      {44100, 1, 8, kVorbisByBitrate},  // below what Vorbis reaches: the nearest bitrate it takes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.kbps) + " " + std::to_string(c.quality100));
    AudioFile audio;
    // The channel position is 0 for mono and 1 for stereo. The quality case lists 0 kbit/s as
    // "none" and passes 128 in its place.
    ASSERT_TRUE(audio.setVorbisFormat(c.rate, c.channelPosition, c.kbps == 0 ? 128 : c.kbps, c.quality100));
    encode(audio.outputFormat(), file("a.ogg"), cdAudio(framesOfMs(1500), 8));
    const ProbedAudio read = probeAudio(file("a.ogg"));
    EXPECT_EQ(read.codec, "vorbis");
    EXPECT_EQ(read.sampleRate, c.rate);
    EXPECT_EQ(read.channels, c.channelPosition + 1);
    // The bitrate is compared only where it was asked for and can be met; the 8 kbit/s case ends
    // at another one.
    if (c.quality100 == kVorbisByBitrate && c.kbps >= 64) {
      EXPECT_EQ(read.bitRate, c.kbps * 1000);
    }
    // Dividing by the channels gives frames. For 1.5 s at 44,100 Hz that is 66,150, give or take
    // 2,205 (50 ms).
    EXPECT_NEAR(static_cast<double>(read.samples.size()) / (c.channelPosition + 1), c.rate * 1.5, c.rate * 0.05);
  }
}

TEST_F(AudioFileTest, EveryWmaFormatEncodesAsItsDescriptionSays) {
  WmaEncoder wma;
  wma.init("");
  ASSERT_GE(wma.formatCount(), 39);
  // Format numbers start at 1, so the count itself is a valid number.
  for (int number = 1; number <= wma.formatCount(); ++number) {
    ASSERT_TRUE(wma.selectFormat(number));
    SCOPED_TRACE(wma.formatDescription().toStdString());
    AudioFile audio;
    audio.setWmaEncoder(wma);
    encode(audio.outputFormat(), file("a.wma"), cdAudio(framesOfMs(700), 9));
    const ProbedAudio read = probeAudio(file("a.wma"));
    EXPECT_EQ(read.codec, "wmav2");
    EXPECT_EQ(read.container, "asf");
    EXPECT_EQ(read.sampleRate, wma.settings().sampleRate);
    EXPECT_EQ(read.channels, wma.settings().channels);
    EXPECT_EQ(read.bitRate, wma.settings().bitrateKbps * 1000);
    EXPECT_FALSE(read.samples.empty());
  }
}

TEST(AudioSettings, ValuesOutsideTheirRangesAreRefused) {
  Mp3Encoder mp3;
  EXPECT_FALSE(mp3.setSampleRate(44000));
  EXPECT_FALSE(mp3.setQuality(10));
  EXPECT_FALSE(mp3.setBitrate(130));
  EXPECT_FALSE(mp3.setChannels(3));
  EXPECT_FALSE(mp3.setChannelMode(0));
  EXPECT_FALSE(mp3.setChannelMode(5));
  // A refused value must leave the settings as they were, so after six refusals they still equal
  // the defaults.
  EXPECT_EQ(mp3.settings(), Mp3Settings{});

  WmaEncoder wma;
  wma.init("");
  // 0 and the count plus one are the nearest numbers outside the range; neither may move the
  // selection from 1.
  EXPECT_FALSE(wma.selectFormat(0));
  EXPECT_FALSE(wma.selectFormat(wma.formatCount() + 1));
  EXPECT_EQ(wma.selectedFormat(), 1);
  ASSERT_TRUE(wma.selectFormat(24));
  // This ties number 24 to its place in the list, so inserting or reordering formats before it
  // fails here.
  EXPECT_EQ(wma.formatDescription(), "WMA 2, 128 kbit/s, 44.1 kHz, stereo");
  // A second init goes back to the first format, dropping the selection of 24.
  wma.init("");
  EXPECT_EQ(wma.selectedFormat(), 1);

  AudioFile audio;
  EXPECT_FALSE(audio.setPcmFormat(44100, 2, 12));
  EXPECT_FALSE(audio.setVorbisFormat(44100, 2, 128, kVorbisByBitrate));
  EXPECT_FALSE(audio.setVorbisFormat(44100, 1, 128, 1001));
  EXPECT_EQ(audio.outputFormat(), OutputFormat(PcmSettings{}));
  EXPECT_EQ(fileExtension(audio.outputFormat()), "wav");
  EXPECT_EQ(fileExtension(Mp3Settings{}), "mp3");
  EXPECT_EQ(fileExtension(WmaSettings{}), "wma");
  EXPECT_EQ(fileExtension(VorbisSettings{}), "ogg");
}

}  // namespace
}  // namespace audiolib::test
