// MP3 through the LAME library itself: libavcodec's wrapper offers neither forced joint stereo
// nor dual channels.
#include <lame/lame.h>

#include <cstdio>
#include <vector>

#include "audiolib/audio_encoder.h"
#include "audiolib/cd_audio.h"

namespace audiolib::detail {
namespace {

struct CloseLame { void operator()(lame_global_flags* flags) const { lame_close(flags); } };
struct CloseFile { void operator()(std::FILE* file) const { std::fclose(file); } };
using LamePtr = std::unique_ptr<lame_global_flags, CloseLame>;
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

// One channel overrides the channel mode. Forced joint stereo shares its mode with plain joint
// stereo; only lame_set_force_ms in createLameEncoder tells them apart.
MPEG_mode lameMode(const Mp3Settings& settings) {
  if (settings.channels == 1) return MONO;
  switch (settings.channelMode) {
    case Mp3ChannelMode::Stereo: return STEREO;
    case Mp3ChannelMode::DualChannels: return DUAL_CHANNEL;
    case Mp3ChannelMode::JointStereo:
    case Mp3ChannelMode::ForcedJointStereo: return JOINT_STEREO;
  }
  return STEREO;
}

// Takes any number of write() calls, then one finish(). A null file_ marks an encoder that has
// failed or finished, and both methods then return false.
class LameEncoder final : public AudioEncoder {
 public:
  LameEncoder(LamePtr lame, FilePtr file) : lame_(std::move(lame)), file_(std::move(file)) {}

  bool write(const std::int16_t* samples, std::size_t frameCount) override {
    if (!file_) return false;
    // LAME's own bound for one call: 1.25 bytes per frame plus 7,200.
    buffer_.resize(frameCount * 5 / 4 + 7200);
    // Zero bytes is a normal result while LAME gathers samples for a frame; a negative one is an
    // error. For 4,096 frames the buffer holds 5,120 + 7,200 = 12,320 bytes.
    const int made = lame_encode_buffer_interleaved(
        lame_.get(), const_cast<short*>(reinterpret_cast<const short*>(samples)),
        static_cast<int>(frameCount), buffer_.data(), static_cast<int>(buffer_.size()));
    return made >= 0 && put(buffer_.data(), static_cast<std::size_t>(made));
  }

  bool finish() override {
    if (!file_) return false;
    buffer_.resize(7200);
    const int made = lame_encode_flush(lame_.get(), buffer_.data(), static_cast<int>(buffer_.size()));
    if (made < 0 || !put(buffer_.data(), static_cast<std::size_t>(made))) return false;
    // The first frame was kept free for the information frame, which holds the frame count and
    // the encoder's delay and padding that players need for the exact length.
    const std::size_t tag = lame_get_lametag_frame(lame_.get(), buffer_.data(), buffer_.size());
    // The totals are complete only after the flush, so this frame is written last, over the start
    // of the file. A size of 0, or one above the buffer, means nothing was filled in and the step
    // is skipped.
    if (tag > 0 && tag <= buffer_.size() &&
        (std::fseek(file_.get(), 0, SEEK_SET) != 0 || !put(buffer_.data(), tag)))
      return false;
    // The release keeps CloseFile from closing the file a second time. The result of fclose
    // counts, because buffered bytes may fail to reach the disk only here.
    return std::fclose(file_.release()) == 0;
  }

 private:
  bool put(const unsigned char* bytes, std::size_t count) {
    if (count == 0 || std::fwrite(bytes, 1, count, file_.get()) == count) return true;
    // Closing at the first short write makes later calls fail at their file_ check.
    file_.reset();
    return false;
  }

  LamePtr lame_;
  FilePtr file_;
  std::vector<unsigned char> buffer_;
};

}  // namespace

std::unique_ptr<AudioEncoder> createLameEncoder(const Mp3Settings& settings,
                                                const std::string& path, std::string& error) {
  LamePtr lame(lame_init());
  if (!lame) {
    error = "the MP3 encoder could not be set up";
    return nullptr;
  }
  // The input keeps the CD's rate and channel count whatever the settings say; LAME itself
  // converts to the output rate and to mono.
  lame_set_in_samplerate(lame.get(), kCdSampleRate);
  lame_set_num_channels(lame.get(), kCdChannels);
  lame_set_out_samplerate(lame.get(), settings.sampleRate);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), settings.bitrateKbps);
  lame_set_quality(lame.get(), settings.quality);
  lame_set_mode(lame.get(), lameMode(settings));
  lame_set_force_ms(lame.get(),
                    settings.channels == 2 &&
                        settings.channelMode == Mp3ChannelMode::ForcedJointStereo);
  lame_set_bWriteVbrTag(lame.get(), 1);
  // With no ID3 tag put in front, the reserved frame lies at offset 0, where finish() writes it.
  lame_set_write_id3tag_automatic(lame.get(), 0);
  // Checks all the values set above, so it follows them. The file is opened afterwards, so refused
  // settings neither create nor truncate one.
  if (lame_init_params(lame.get()) < 0) {
    error = "the MP3 encoder refused the settings";
    return nullptr;
  }
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "the file could not be created";
    return nullptr;
  }
  return std::make_unique<LameEncoder>(std::move(lame), std::move(file));
}

}  // namespace audiolib::detail
