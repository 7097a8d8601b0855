// The writer's usual back end: each call goes to the back end of the drive it names, libburn
// for a real burner and the CUE sheet + BIN writer for a simulated drive (libburn takes no audio
// tracks on a pseudo-drive).
#include "audiolib/audio_drives.h"
#include "audiolib/write_backend.h"

namespace audiolib {
namespace {

class DriveBackendChoice final : public WriteBackend {
 public:
  int speedFor(const std::filesystem::path& node, int factor) override {
    return backendOf(node).speedFor(node, factor);
  }
  WriteResult write(const WriteJob& job, WriteSink& sink) override {
    return backendOf(job.driveNode).write(job, sink);
  }

 private:
  WriteBackend& backendOf(const std::filesystem::path& node) {
    return detail::isSimulatedDrive(node) ? *simulated_ : *libburn_;
  }

  std::unique_ptr<WriteBackend> libburn_ = makeLibburnBackend();
  std::unique_ptr<WriteBackend> simulated_ = makeSimulatedDriveBackend();
};

}  // namespace

std::unique_ptr<WriteBackend> makeAudioCdBackend() { return std::make_unique<DriveBackendChoice>(); }

}  // namespace audiolib
