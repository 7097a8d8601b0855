// Rips every audio track of a CUE/BIN image to WAV through the grabber, as the rip engine does,
// and prints the seconds it took. The image is put into a simulated drive of a temporary system
// root. Used by scripts/bench-rip.sh, which runs it beside cd-paranoia on the same image.
#include <stdlib.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "audiolib/audio_cd_grabber.h"
#include "platform/medium_declaration.h"

namespace fs = std::filesystem;

namespace {

/// A system root with one drive, sr0, holding the image.
fs::path makeRoot(const fs::path& bin, const fs::path& cue) {
  std::string pattern = (fs::temp_directory_path() / "audiolib-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  const fs::path root = pattern;
  fs::create_directories(root / "sys/class/block/sr0/device");
  std::ofstream(root / "sys/class/block/sr0/device/type") << "5\n";
  fs::create_directories(root / "dev");
  fs::create_symlink(fs::absolute(bin), root / "dev/sr0");
  fs::copy_file(cue, platform::cueSheetPath(root / "dev/sr0"));
  platform::writeMediumDeclaration(root / "dev/sr0",
                                   platform::typicalMedium(0x08, platform::DiscState::Closed));
  return root;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string(argv[3]) != "fast" && std::string(argv[3]) != "paranoid")) {
    std::fprintf(stderr, "usage: %s <image.bin> <image.cue> fast|paranoid <output folder>\n", argv[0]);
    return 2;
  }
  QCoreApplication app(argc, argv);
  const fs::path root = makeRoot(argv[1], argv[2]);
  if (root.empty()) return 1;
  ::setenv("MIRABANT_SYSROOT", root.c_str(), 1);

  const auto start = std::chrono::steady_clock::now();
  audiolib::AudioCdGrabber grabber;
  grabber.scanDrives();
  if (!grabber.selectDrive(1) || !grabber.readToc()) {
    std::fprintf(stderr, "the image does not read as an audio CD\n");
    return 1;
  }
  grabber.setReadMode(std::string(argv[3]) == "fast" ? audiolib::ReadMode::Fast
                                                     : audiolib::ReadMode::Paranoid);
  bool done = false;
  QObject::connect(&grabber, &audiolib::AudioCdGrabber::operationProgress,
                   [&](double percent) { done = done || percent >= 100.0; });
  int ripped = 0;
  for (int track = 0; track < grabber.trackCount(); ++track) {
    grabber.selectTrack(track);
    if (grabber.trackKind() >= 2) continue;
    done = false;
    const fs::path out = fs::path(argv[4]) / ("track" + std::to_string(track + 1) + ".wav");
    grabber.grabTrack(QString::fromStdString(out.string()), audiolib::PcmSettings{});
    while (!done || grabber.grabState() != 0) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ripped += fs::exists(out) ? 1 : 0;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::error_code ec;
  fs::remove_all(root, ec);
  if (ripped == 0) {
    std::fprintf(stderr, "no track was ripped\n");
    return 1;
  }
  std::printf("%.3f\n", elapsed.count());
  return 0;
}
