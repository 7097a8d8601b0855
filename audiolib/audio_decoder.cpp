#include "audiolib/audio_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "audiolib/cd_audio.h"
#include "audiolib/libav_handles.h"
#include "platform/unique_fd.h"

namespace audiolib::detail {
namespace {

constexpr int kReadBufferBytes = 32 * 1024;

/// An audio file as libav reads it. The file is opened without waiting and read only when what
/// was opened is a regular file: a named pipe would hold the thread until something writes into
/// it, a device may never end. A file swapped for one of them at any moment is refused here.
class FileInput {
 public:
  static std::unique_ptr<FileInput> open(const std::string& path) {
    auto file = std::unique_ptr<FileInput>(new FileInput);
    file->fd_ = platform::UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file->fd_.valid() || ::fstat(file->fd_.get(), &info) != 0 || !S_ISREG(info.st_mode))
      return nullptr;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    if (buffer == nullptr) return nullptr;
    file->io_.reset(avio_alloc_context(buffer, kReadBufferBytes, 0, file.get(), &FileInput::read,
                                       nullptr, &FileInput::seek));
    if (!file->io_) {
      av_free(buffer);
      return nullptr;
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) return nullptr;
    raw->pb = file->io_.get();
    // The path still names the file, so that its extension helps to tell its format.
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return nullptr;
    file->format_.reset(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return nullptr;
    return file;
  }

  AVFormatContext* format() const { return format_.get(); }

 private:
  FileInput() = default;

  static int read(void* opaque, std::uint8_t* buffer, int size) {
    const int fd = static_cast<FileInput*>(opaque)->fd_.get();
    for (;;) {
      const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(size));
      if (n > 0) return static_cast<int>(n);
      if (n == 0) return AVERROR_EOF;
      if (errno != EINTR) return AVERROR(errno);
    }
  }

  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    const int fd = static_cast<FileInput*>(opaque)->fd_.get();
    if ((whence & AVSEEK_SIZE) != 0) {
      struct stat info {};
      return ::fstat(fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    const off_t at = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
  }

  // Closed in the reverse order: the format before the reads it makes, the reads before the file.
  platform::UniqueFd fd_;
  IoPtr io_;
  InputPtr format_;
};

std::int64_t toMs(std::int64_t value, AVRational timeBase) {
  return av_rescale_q(value, timeBase, AVRational{1, 1000});
}

/// The sum of the audio packets' durations: for containers that state no length.
std::int64_t countedDurationMs(const std::string& path, int streamIndex) {
  const std::unique_ptr<FileInput> input = FileInput::open(path);
  if (!input) return 0;
  PacketPtr packet(av_packet_alloc());
  std::int64_t total = 0;
  while (av_read_frame(input->format(), packet.get()) >= 0) {
    if (packet->stream_index == streamIndex) total += packet->duration;
    av_packet_unref(packet.get());
  }
  return toMs(total, input->format()->streams[streamIndex]->time_base);
}

}  // namespace

struct AudioDecoder::Impl {
  std::unique_ptr<FileInput> input;
  CodecContextPtr codec;
  ResamplerPtr resampler;
  PacketPtr packet{av_packet_alloc()};
  FramePtr frame{av_frame_alloc()};
  int streamIndex = -1;
  std::int64_t durationMs = 0;
  bool frameWaiting = false;   // `frame` holds decoded audio not handed out yet
  bool inputEnded = false;     // the decoder has been sent its end
  bool decoderDrained = false;
  bool resamplerFlushed = false;
  bool failed = false;

  /// Decodes the next frame into `frame`. False at the end or on an error (`failed`).
  bool decodeFrame() {
    while (true) {
      const int received = avcodec_receive_frame(codec.get(), frame.get());
      if (received == 0) return true;
      if (received == AVERROR_EOF) {
        decoderDrained = true;
        return false;
      }
      if (received != AVERROR(EAGAIN)) return fail();
      if (inputEnded) return fail();
      if (!sendNextPacket()) return false;
    }
  }

  bool sendNextPacket() {
    while (true) {
      const int read = av_read_frame(input->format(), packet.get());
      if (read == AVERROR_EOF) {
        inputEnded = true;
        return avcodec_send_packet(codec.get(), nullptr) == 0 || fail();
      }
      if (read < 0) return fail();
      const bool ours = packet->stream_index == streamIndex;
      const int sent = ours ? avcodec_send_packet(codec.get(), packet.get()) : 0;
      av_packet_unref(packet.get());
      if (sent < 0) return fail();
      if (ours) return true;
    }
  }

  bool fail() {
    failed = true;
    return false;
  }

  bool makeResampler() {
    AVChannelLayout in{};
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&in, codec->ch_layout.nb_channels);
    else
      av_channel_layout_copy(&in, &codec->ch_layout);
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, kCdSampleRate, &in,
                                         codec->sample_fmt, codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    resampler.reset(raw);
    return made >= 0 && swr_init(resampler.get()) >= 0;
  }

  /// Converts `frame` (or, with none, what the resampler still holds) and appends it.
  bool convert(const AVFrame* source, std::vector<std::int16_t>& samples) {
    const int inFrames = source != nullptr ? source->nb_samples : 0;
    const int room = swr_get_out_samples(resampler.get(), inFrames);
    if (room < 0) return fail();
    const std::size_t start = samples.size();
    samples.resize(start + static_cast<std::size_t>(room) * kCdChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
    const int made = swr_convert(resampler.get(), &out, room,
                                 source != nullptr ? const_cast<const std::uint8_t**>(source->extended_data)
                                                   : nullptr,
                                 inFrames);
    if (made < 0) {
      samples.resize(start);
      return fail();
    }
    samples.resize(start + static_cast<std::size_t>(made) * kCdChannels);
    return true;
  }
};

AudioDecoder::AudioDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioDecoder::~AudioDecoder() = default;

std::unique_ptr<AudioDecoder> AudioDecoder::open(const std::string& path) {
  quietLibav();
  auto impl = std::make_unique<Impl>();
  impl->input = FileInput::open(path);
  if (!impl->input) return nullptr;
  const AVCodec* decoder = nullptr;
  impl->streamIndex =
      av_find_best_stream(impl->input->format(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (impl->streamIndex < 0 || decoder == nullptr) return nullptr;
  const AVStream* stream = impl->input->format()->streams[impl->streamIndex];
  impl->codec.reset(avcodec_alloc_context3(decoder));
  if (!impl->codec || avcodec_parameters_to_context(impl->codec.get(), stream->codecpar) < 0 ||
      avcodec_open2(impl->codec.get(), decoder, nullptr) < 0)
    return nullptr;
  if (!impl->decodeFrame()) return nullptr;
  impl->frameWaiting = true;
  if (impl->codec->sample_rate <= 0 || impl->codec->ch_layout.nb_channels <= 0 ||
      !impl->makeResampler())
    return nullptr;

  // The stream's start is where its first audible sample lies: an MP3 with a LAME frame
  // starts after the encoder's delay, which its duration still counts.
  const std::int64_t start =
      stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0 ? stream->start_time : 0;
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > start)
    impl->durationMs = toMs(stream->duration - start, stream->time_base);
  else if (impl->input->format()->duration != AV_NOPTS_VALUE && impl->input->format()->duration > 0)
    impl->durationMs = toMs(impl->input->format()->duration, AV_TIME_BASE_Q);
  else
    impl->durationMs = countedDurationMs(path, impl->streamIndex);
  if (impl->durationMs <= 0) return nullptr;
  return std::unique_ptr<AudioDecoder>(new AudioDecoder(std::move(impl)));
}

std::int64_t AudioDecoder::durationMs() const { return impl_->durationMs; }
int AudioDecoder::sampleRate() const { return impl_->codec->sample_rate; }
int AudioDecoder::channels() const { return impl_->codec->ch_layout.nb_channels; }

int AudioDecoder::bitrateKbps() const {
  const std::int64_t streamRate = impl_->input->format()->streams[impl_->streamIndex]->codecpar->bit_rate;
  const std::int64_t rate = streamRate > 0 ? streamRate : impl_->input->format()->bit_rate;
  return static_cast<int>((rate + 500) / 1000);
}

bool AudioDecoder::failed() const { return impl_->failed; }

bool AudioDecoder::readCdPcm(std::vector<std::int16_t>& samples) {
  Impl& d = *impl_;
  if (d.failed || d.resamplerFlushed) return false;
  if (d.frameWaiting || d.decodeFrame()) {
    d.frameWaiting = false;
    const bool converted = d.convert(d.frame.get(), samples);
    av_frame_unref(d.frame.get());
    return converted;
  }
  if (d.failed) return false;
  d.resamplerFlushed = true;
  const std::size_t before = samples.size();
  return d.convert(nullptr, samples) && samples.size() > before;
}

}  // namespace audiolib::detail
