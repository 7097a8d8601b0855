// The grabber on audio CDs as CUE/BIN images in simulated drives: drive names, the table of
// contents, rips in every read mode and output format read back with libav, read errors with
// retries and error actions, and the last progress event of every grab.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "audio_fixtures.h"
#include "audiolib/audio_cd_grabber.h"
#include "audiolib/tests/let_go.h"

namespace fs = std::filesystem;

namespace audiolib::test {
namespace {

// Rips tracks from a simulated disc and checks both the files that result and the signals raised
// on the way. The fixture loads the disc, scans the drives and reads the table first, because
// selecting a session or track needs that table. Its grab helper then selects a track, starts the
// rip and pumps the event loop until the grabber is idle and 100 has arrived, returning the
// signals it collected. Most expectations follow from the sector arithmetic: 588 stereo 16-bit
// frames make 588 * 4 = 2352 bytes, and 75 sectors make a second.
constexpr int kSectorBytes = 2352;
constexpr int kFramesPerSector = 588;
// Track 1: 61 s and 10 sectors (1:01.133); track 2 (pre-emphasis): 100 sectors (0:01.333);
// then a data track in a second session.
constexpr int kTrack1Sectors = 61 * 75 + 10;
// 100 sectors are one second and 25/75 of the next, so the length tests both the seconds and the
// fraction.
constexpr int kTrack2Sectors = 100;

// The order fixes the indexes used below: tracks 0 and 1 of session 0 are audio, and the data
// track is alone in session 1.
std::vector<ImageTrack> discTracks() {
  ImageTrack one{ImageTrack::Audio, cdAudio(kTrack1Sectors * kFramesPerSector, 1), 0, 1};
  ImageTrack two{ImageTrack::AudioPreemphasis, cdAudio(kTrack2Sectors * kFramesPerSector, 2), 0, 1};
  ImageTrack data{ImageTrack::Data, {}, 300, 2};
  return {one, two, data};
}

// The size is doubled because each sample is two bytes. The bytes are taken as they lie in memory,
// so they compare directly with an image's raw sectors.
std::string bytesOf(const std::vector<std::int16_t>& samples) {
  return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

/// Everything a grab reported, in order.
struct GrabRecord {
  bool started = false;
  std::vector<double> progress;
  std::vector<std::pair<int, int>> retries;
  // Two separate lists cannot show how progress and retries interleaved; this one does, so a retry
  // after the last progress is noticed.
  std::vector<char> order;  // 'p' progress, 'r' retry
};

class GrabberTest : public ::testing::Test {
 protected:
  // Drives are numbered from 1, sessions and tracks from 0. A failed ASSERT here keeps the test's
  // body from running.
  void SetUp() override {
    system_.insertAudioCd(discTracks());
    grabber_.scanDrives();
    ASSERT_TRUE(grabber_.selectDrive(1));
    ASSERT_TRUE(grabber_.readToc());
  }

  // The fixture is built anew for each test, so names can repeat between tests, but grabs within
  // one test share the folder.
  fs::path output(const std::string& name) const { return fs::path(dir_.path().toStdString()) / name; }

  /// Grabs track `track` (0-based) of session 0 and waits for the grab's last event.
  GrabRecord grab(int track, const fs::path& path, const OutputFormat& format = PcmSettings{},
                  bool stopAtOnce = false) {
    GrabRecord record;
    // The handlers write into the local record, so both connections are cut before it is returned;
    // a later grab in the same test would otherwise write into a record that is gone.
    const auto onProgress = QObject::connect(&grabber_, &AudioCdGrabber::operationProgress, [&](double p) {
      record.progress.push_back(p);
      record.order.push_back('p');
    });
    const auto onRetry = QObject::connect(&grabber_, &AudioCdGrabber::grabRetry, [&](int retry, int sector) {
      record.retries.emplace_back(retry, sector);
      record.order.push_back('r');
    });
    // The session comes first because a track index counts within the selected session. These are
    // EXPECTs since ASSERT needs a function returning void.
    EXPECT_TRUE(grabber_.selectSession(0));
    EXPECT_TRUE(grabber_.selectTrack(track));
    record.started = grabber_.grabTrack(QString::fromStdString(path.string()), format);
    // The stop comes before the event loop is pumped, so it does not depend on a first progress
    // event.
    if (stopAtOnce) grabber_.stopGrab();
    // Idle alone is not enough: a refused grab is idle from the start, and its last event may
    // still be on its way.
    EXPECT_TRUE(pumpUntil([&] { return grabber_.grabState() == 0 && !record.progress.empty() &&
                                       record.progress.back() == 100.0; }));
    QObject::disconnect(onProgress);
    QObject::disconnect(onRetry);
    return record;
  }

  // Sorted values that end in a single 100 mean every earlier value was lower. The last check
  // rules out a retry reported after the end.
  static void expectOneLastProgress(const GrabRecord& record) {
    ASSERT_FALSE(record.progress.empty());
    EXPECT_EQ(record.progress.back(), 100.0);
    EXPECT_EQ(std::count(record.progress.begin(), record.progress.end(), 100.0), 1);
    EXPECT_TRUE(std::is_sorted(record.progress.begin(), record.progress.end()));
    EXPECT_EQ(record.order.back(), 'p');
  }

  // The simulated drives are declared first so that they exist before the grabber and outlast it.
  FakeSystem system_{2};
  AudioCdGrabber grabber_;
  QTemporaryDir dir_;
};

TEST(GrabberDrives, AreNamedByTheirDriveLetters) {
  FakeSystem system(2);
  AudioCdGrabber grabber;
  grabber.scanDrives();
  ASSERT_EQ(grabber.driveCount(), 2);
  // Scanning selects nothing: the name stays empty until a drive is chosen.
  EXPECT_EQ(grabber.driveName(), "");
  ASSERT_TRUE(grabber.selectDrive(2));
  EXPECT_EQ(grabber.driveName(), "E:");
  // Both ends of the range are tried, one past the last drive and zero. A refused choice must keep
  // the earlier one, so the name is still E: afterwards.
  EXPECT_FALSE(grabber.selectDrive(3));
  EXPECT_FALSE(grabber.selectDrive(0));
  EXPECT_EQ(grabber.driveName(), "E:");
  ASSERT_TRUE(grabber.selectDrive(1));
  EXPECT_EQ(grabber.driveName(), "D:");
}

TEST(GrabberDrives, AnEmptyTrayHasNoTable) {
  FakeSystem system(1);
  AudioCdGrabber grabber;
  grabber.scanDrives();
  ASSERT_TRUE(grabber.selectDrive(1));
  // An empty drive can be selected; only reading its table fails, leaving zero counts and -1 for
  // the kind.
  EXPECT_FALSE(grabber.readToc());
  EXPECT_EQ(grabber.sessionCount(), 0);
  EXPECT_EQ(grabber.trackCount(), 0);
  EXPECT_EQ(grabber.trackKind(), -1);
}

TEST_F(GrabberTest, TableOfContentsHasSessionsKindsAndLengths) {
  ASSERT_EQ(grabber_.sessionCount(), 2);
  ASSERT_TRUE(grabber_.selectSession(0));
  ASSERT_EQ(grabber_.trackCount(), 2);
  ASSERT_TRUE(grabber_.selectTrack(0));
  EXPECT_EQ(grabber_.trackKind(), 0);
  EXPECT_EQ(grabber_.trackMinutes(), 1);
  EXPECT_EQ(grabber_.trackSeconds(), 1);
  // The fraction is in milliseconds: 4585 sectors are 61 seconds and 10 sectors, and 10/75 s is
  // 133 ms. The second track leaves 25 sectors over, which is 333 ms.
  EXPECT_EQ(grabber_.trackFraction(), 133);
  ASSERT_TRUE(grabber_.selectTrack(1));
  EXPECT_EQ(grabber_.trackKind(), 1);
  EXPECT_EQ(grabber_.trackMinutes(), 0);
  EXPECT_EQ(grabber_.trackSeconds(), 1);
  EXPECT_EQ(grabber_.trackFraction(), 333);
  EXPECT_FALSE(grabber_.selectTrack(2));

  ASSERT_TRUE(grabber_.selectSession(1));
  ASSERT_EQ(grabber_.trackCount(), 1);
  // No track is selected here: choosing the session is enough for the kind of its data track to be
  // read.
  EXPECT_EQ(grabber_.trackKind(), 2);
  EXPECT_FALSE(grabber_.selectSession(2));

  // Finishing the disc drops the table but keeps the drive selected, so the table can be read
  // again at once.
  grabber_.finishDisc();
  EXPECT_EQ(grabber_.sessionCount(), 0);
  ASSERT_TRUE(grabber_.readToc());
  EXPECT_EQ(grabber_.sessionCount(), 2);
}

// All eight rips go to the same path, so each must replace the one before. The pre-emphasis track
// must come through with its samples unchanged.
TEST_F(GrabberTest, WavRipIsTheTrackByteForByteInEveryReadMode) {
  for (const ReadMode mode : {ReadMode::Fast, ReadMode::Synch, ReadMode::Secure, ReadMode::Paranoid}) {
    for (const int track : {0, 1}) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + " track " + std::to_string(track));
      grabber_.setReadMode(mode);
      const fs::path path = output("track.wav");
      const GrabRecord record = grab(track, path);
      EXPECT_TRUE(record.started);
      expectOneLastProgress(record);
      EXPECT_TRUE(record.retries.empty());
      const ProbedAudio read = probeAudio(path);
      EXPECT_EQ(read.codec, "pcm_s16le");
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of samples.
      EXPECT_TRUE(bytesOf(read.samples) == system_.trackBytes(track));
      // A 44-byte header and nothing after the samples: the second track gives 44 + 100 * 2352 =
      // 235244 bytes.
      EXPECT_EQ(fs::file_size(path), 44 + system_.trackBytes(track).size());
    }
  }
}

TEST_F(GrabberTest, CompressedRipsHaveTheRequestedRateChannelsAndBitrate) {
  struct Case { const char* name; OutputFormat format; const char* codec; int rate, channels, kbps, frameMs; };
  const Case cases[] = {
      {"a.mp3", Mp3Settings{22050, 5, 64, 1, Mp3ChannelMode::Stereo}, "mp3", 22050, 1, 64, 53},
      {"b.mp3", Mp3Settings{48000, 2, 192, 2, Mp3ChannelMode::JointStereo}, "mp3", 48000, 2, 192, 24},
      {"a.ogg", VorbisSettings{32000, 1, 96, kVorbisByBitrate}, "vorbis", 32000, 1, 96, 64},
      {"b.ogg", VorbisSettings{44100, 2, 128, 700}, "vorbis", 44100, 2, 0, 47},
      {"a.wma", WmaSettings{44100, 2, 128}, "wmav2", 44100, 2, 128, 47},
      {"b.wma", WmaSettings{22050, 1, 32}, "wmav2", 22050, 1, 32, 47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GrabRecord record = grab(0, output(c.name), c.format);
    expectOneLastProgress(record);
    const ProbedAudio read = probeAudio(output(c.name));
    EXPECT_EQ(read.codec, c.codec);
    EXPECT_EQ(read.sampleRate, c.rate);
    EXPECT_EQ(read.channels, c.channels);
    // Zero skips the check. It marks the Vorbis case that passes 700 where the other passes
    // kVorbisByBitrate, so its rate is not fixed.
    if (c.kbps > 0) {
      EXPECT_EQ(read.bitRate, c.kbps * 1000);
    }
    // The samples are interleaved, so the count is divided by the channels before the rate. At
    // 22050 Hz mono, 1347990 samples are 61133 ms. The tolerance is two codec frames, 48 ms for
    // b.mp3, as encoders pad at the ends.
    const double decodedMs = 1000.0 * static_cast<double>(read.samples.size()) / c.channels / c.rate;
    EXPECT_NEAR(decodedMs, kTrack1Sectors * 1000.0 / 75, 2.0 * c.frameMs);
  }
}

// One kind of bad sector with the grabber's settings for it. The allowed retries and the expected
// ones differ when the sector recovers early.
struct FaultCase {
  const char* name;
  ReadMode mode;
  const char* failingReads;  // "" for every read
  int retryCount;
  ErrorAction action;
  int expectedRetries;
  enum Outcome { Intact, NoFile, Silenced, CutOut } outcome;
};

// A count of failing reads includes the first attempt: with 3, the first read and two retries fail
// and the third retry succeeds. With 2, the second retry succeeds and the third allowed one is
// never used.
const FaultCase kFaultCases[] = {
    {"recovered on the 3rd retry", ReadMode::Fast, "3", 3, ErrorAction::Stop, 3, FaultCase::Intact},
    {"recovered under paranoia", ReadMode::Paranoid, "2", 3, ErrorAction::Stop, 2, FaultCase::Intact},
    {"given up: stop", ReadMode::Fast, "", 3, ErrorAction::Stop, 3, FaultCase::NoFile},
    {"given up under paranoia: stop", ReadMode::Secure, "", 2, ErrorAction::Stop, 2, FaultCase::NoFile},
    {"given up: silence", ReadMode::Fast, "", 2, ErrorAction::Silence, 2, FaultCase::Silenced},
    {"given up under paranoia: silence", ReadMode::Paranoid, "", 1, ErrorAction::Silence, 1, FaultCase::Silenced},
    {"given up: cut", ReadMode::Fast, "", 1, ErrorAction::Cut, 1, FaultCase::CutOut},
    {"given up under paranoia: cut", ReadMode::Synch, "", 2, ErrorAction::Cut, 2, FaultCase::CutOut},
    {"no retries", ReadMode::Fast, "", 0, ErrorAction::Silence, 0, FaultCase::Silenced},
};

TEST_F(GrabberTest, UnreadableSectorsAreRetriedThenHandledByTheErrorAction) {
  constexpr int kBadInTrack = 10;
  // The declaration and the retry signal count sectors from the start of the disc, so the tenth
  // sector after the second track's start is 4585 + 10 = 4595.
  constexpr int kBadSector = kTrack1Sectors + kBadInTrack;
  const std::string track = system_.trackBytes(1);
  for (const auto& c : kFaultCases) {
    SCOPED_TRACE(c.name);
    // The first case writes "4595 3"; an empty count leaves the sector number alone, which makes
    // every read of it fail.
    system_.declareUnreadable("# a scratch\n" + std::to_string(kBadSector) + " " + c.failingReads + "\n");
    // The grabber keeps its settings from one case to the next, so each case sets all three.
    grabber_.setReadMode(c.mode);
    grabber_.setRetryCount(c.retryCount);
    grabber_.setErrorAction(c.action);
    const fs::path path = output("faulty.wav");
    const GrabRecord record = grab(1, path);
    expectOneLastProgress(record);
    // An ASSERT, because the loop below indexes the list up to this count.
    ASSERT_EQ(static_cast<int>(record.retries.size()), c.expectedRetries);
    for (int i = 0; i < c.expectedRetries; ++i)
      EXPECT_EQ(record.retries[static_cast<std::size_t>(i)], std::make_pair(i + 1, kBadSector));

    std::string expected = track;
    const std::size_t at = static_cast<std::size_t>(kBadInTrack) * kSectorBytes;
    // Silence overwrites 2352 bytes from offset 10 * 2352 = 23520, so the length stays; cutting
    // removes them and the rest moves up.
    if (c.outcome == FaultCase::Silenced) expected.replace(at, kSectorBytes, kSectorBytes, '\0');
    if (c.outcome == FaultCase::CutOut) expected.erase(at, kSectorBytes);
    if (c.outcome == FaultCase::NoFile) {
      // The two recovered cases before the first of these left a file at the same path, so this
      // also shows that a failed grab leaves no older rip there.
      EXPECT_FALSE(fs::exists(path));
    } else {
      EXPECT_TRUE(bytesOf(probeAudio(path).samples) == expected);
    }
  }
}

// The 100 marks the end of the grab, not its success; only the missing file tells a stopped grab
// from a finished one.
TEST_F(GrabberTest, AStoppedGrabEndsWithItsLastProgressAndLeavesNoFile) {
  grabber_.setReadMode(ReadMode::Paranoid);
  const fs::path path = output("stopped.wav");
  const GrabRecord record = grab(0, path, PcmSettings{}, true);
  EXPECT_TRUE(record.started);
  expectOneLastProgress(record);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(GrabberTest, ARefusedGrabStillEndsWithTheLastProgress) {
  ASSERT_TRUE(grabber_.selectSession(1));  // the data track
  std::vector<double> progress;
  QObject::connect(&grabber_, &AudioCdGrabber::operationProgress, [&](double p) { progress.push_back(p); });
  EXPECT_FALSE(grabber_.grabTrack(QString::fromStdString(output("data.wav").string()), PcmSettings{}));
  // The refusal is known from the return value, but its event may arrive only once the loop is
  // pumped.
  EXPECT_TRUE(pumpUntil([&] { return !progress.empty(); }));
  EXPECT_EQ(progress, std::vector<double>{100.0});
  EXPECT_EQ(grabber_.grabState(), 0);
  EXPECT_FALSE(fs::exists(output("data.wav")));
}

TEST_F(GrabberTest, ASecondGrabWhileOneRunsIsRefusedWithoutAnEvent) {
  std::vector<double> progress;
  QObject::connect(&grabber_, &AudioCdGrabber::operationProgress, [&](double p) { progress.push_back(p); });
  ASSERT_TRUE(grabber_.grabTrack(QString::fromStdString(output("first.wav").string()), PcmSettings{}));
  // The loop is not pumped before the next calls, so the first grab still counts as running when
  // they are made.
  EXPECT_EQ(grabber_.grabState(), 1);
  EXPECT_FALSE(grabber_.grabTrack(QString::fromStdString(output("second.wav").string()), PcmSettings{}));
  EXPECT_FALSE(grabber_.readToc());
  ASSERT_TRUE(pumpUntil([&] { return grabber_.grabState() == 0; }));
  // A grab refused for its track ends with 100; one refused because another runs must not, or the
  // listener would take the running grab for finished.
  EXPECT_EQ(std::count(progress.begin(), progress.end(), 100.0), 1);
  EXPECT_TRUE(fs::exists(output("first.wav")));
  EXPECT_FALSE(fs::exists(output("second.wav")));
}

// A drive that ignores the stop: the grab that never ends is abandoned, raises nothing more,
// leaves the grabber free at once, and its file goes when the drive lets the worker end.
TEST_F(GrabberTest, AnAbandonedGrabRaisesNothingMoreAndLeavesNoFile) {
  system_.declareUnreadable("hang\n");
  std::vector<double> progress;
  QObject::connect(&grabber_, &AudioCdGrabber::operationProgress, [&](double p) { progress.push_back(p); });
  const fs::path path = output("hung.wav");
  ASSERT_TRUE(grabber_.grabTrack(QString::fromStdString(path.string()), PcmSettings{}));
  // Waits 200 ms at most. The first call shows that the grab hangs, the second that a stop does
  // not end it.
  const auto ends = [&] { return pumpUntil([&] { return grabber_.grabState() == 0; }, std::chrono::milliseconds(200)); };
  EXPECT_FALSE(ends());
  grabber_.stopGrab();
  EXPECT_FALSE(ends());
  // The declaration lies beside the drive's node, and removing it is what ends the hang.
  const fs::path declaration = system_.node().string() + ".unreadable";
  {
    // If abandoning did wait for the drive, the guard would free it after 20 s and the test would
    // fail below instead of hanging.
    const LetGoAfter drive(std::chrono::seconds(20), [&] { fs::remove(declaration); });
    grabber_.abandonGrab();
    // Read without pumping: the grabber must be idle when abandonGrab returns.
    EXPECT_EQ(grabber_.grabState(), 0);
    grabber_.closeGrabber();  // returns at once: nothing waits for the hung worker
    ASSERT_FALSE(drive.fired()) << "abandoning the grab waited for the drive";
  }
  fs::remove(declaration);  // the drive lets go
  EXPECT_TRUE(pumpUntil([&] { return !fs::exists(path); }));
  // Gives late events another 100 ms to arrive before the list is checked; not even a last 100 may
  // come.
  pumpUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(progress.empty());
}

}  // namespace
}  // namespace audiolib::test
