// WAV (pcm_*), WMA (wmav2 in ASF) and Ogg Vorbis (libvorbis) through libavcodec/libavformat.
extern "C" {
#include <libavutil/audio_fifo.h>
}

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "audiolib/audio_encoder.h"
#include "audiolib/cd_audio.h"
#include "audiolib/libav_handles.h"

namespace audiolib::detail {
namespace {

// Closes the file if it is still open, as after a failed write. After a successful finish() pb is
// already null and only the context is freed.
struct CloseOutput {
  void operator()(AVFormatContext* context) const {
    if (context->pb != nullptr && !(context->oformat->flags & AVFMT_NOFILE))
      avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
struct FreeFifo { void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); } };
using OutputPtr = std::unique_ptr<AVFormatContext, CloseOutput>;
using FifoPtr = std::unique_ptr<AVAudioFifo, FreeFifo>;

/// Frames per encoder call for encoders that take any number (PCM).
constexpr int kPcmFrameSize = 4096;

/// What one output format needs of libav.
struct Target {
  const char* muxer = nullptr;
  const AVCodec* encoder = nullptr;
  int sampleRate = 0;
  int channels = 0;
  int bitrateKbps = 0;     // 0: the codec has none
  int vorbisQuality100 = kVorbisByBitrate;
};

// WAV holds 8-bit samples unsigned and wider ones signed, low byte first. Any other width gives
// null, which createLibavEncoder reports as a missing encoder.
const AVCodec* pcmEncoder(int bits) {
  switch (bits) {
    case 8: return avcodec_find_encoder(AV_CODEC_ID_PCM_U8);
    case 16: return avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    case 24: return avcodec_find_encoder(AV_CODEC_ID_PCM_S24LE);
    case 32: return avcodec_find_encoder(AV_CODEC_ID_PCM_S32LE);
    default: return nullptr;
  }
}

// Picks muxer, encoder and rate settings by the format's type. MP3 is not handled here: its empty
// target has a null muxer, and createLibavEncoder refuses it.
Target targetOf(const OutputFormat& format) {
  struct Visitor {
    Target operator()(const PcmSettings& s) const {
      return {"wav", pcmEncoder(s.bitsPerSample), s.sampleRate, s.channels, 0, kVorbisByBitrate};
    }
    Target operator()(const WmaSettings& s) const {
      return {"asf", avcodec_find_encoder(AV_CODEC_ID_WMAV2), s.sampleRate, s.channels,
              s.bitrateKbps, kVorbisByBitrate};
    }
    Target operator()(const VorbisSettings& s) const {
      return {"ogg", avcodec_find_encoder_by_name("libvorbis"), s.sampleRate, s.channels,
              s.bitrateKbps, s.quality100};
    }
    Target operator()(const Mp3Settings&) const { return {}; }
  };
  return std::visit(Visitor{}, format);
}

AVSampleFormat sampleFormatFor(const AVCodec* encoder) {
  // The first format an encoder lists is taken; resamplerFor converts the CD's samples to it.
  return encoder->sample_fmts != nullptr ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
}

// Each call builds a fresh context, which lets openCodec try one bitrate after another. Null means
// the encoder did not open with these values.
CodecContextPtr codecFor(const Target& target, int bitrateKbps, bool globalHeader) {
  CodecContextPtr codec(avcodec_alloc_context3(target.encoder));
  if (!codec) return nullptr;
  codec->sample_rate = target.sampleRate;
  av_channel_layout_default(&codec->ch_layout, target.channels);
  codec->sample_fmt = sampleFormatFor(target.encoder);
  codec->time_base = AVRational{1, target.sampleRate};
  if (target.vorbisQuality100 != kVorbisByBitrate) {
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    // The quality is held in hundredths and libav wants it in lambda units of 118: 500, for
    // quality 5, becomes 500 * 118 / 100 = 590.
    codec->global_quality = target.vorbisQuality100 * FF_QP2LAMBDA / 100;
  } else if (bitrateKbps > 0) {
    codec->bit_rate = static_cast<std::int64_t>(bitrateKbps) * 1000;
  }
  // Some containers store the codec's setup data in their own header. The flag has to be set
  // before the encoder opens, as that is when the data is made.
  if (globalHeader) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(codec.get(), target.encoder, nullptr) < 0) return nullptr;
  return codec;
}

/// The encoder opened at the target's bitrate or, when it refuses that one (Vorbis reaches only
/// some bitrates at a given rate and channel count), at the nearest bitrate it accepts.
CodecContextPtr openCodec(const Target& target, bool globalHeader) {
  if (CodecContextPtr codec = codecFor(target, target.bitrateKbps, globalHeader)) return codec;
  // Without a bitrate, or with a quality in its place, there is no other value to try.
  if (target.bitrateKbps == 0 || target.vorbisQuality100 != kVorbisByBitrate) return nullptr;
  std::array<int, 15> others{8, 16, 24, 32, 48, 56, 64, 96, 112, 128, 160, 192, 224, 256, 320};
  // The sort is stable, so of two equally near bitrates the lower one comes first: for 80 the
  // order starts 64, 96, 56, 48, 112.
  std::stable_sort(others.begin(), others.end(), [&](int a, int b) {
    return std::abs(a - target.bitrateKbps) < std::abs(b - target.bitrateKbps);
  });
  for (const int kbps : others)
    if (CodecContextPtr codec = codecFor(target, kbps, globalHeader)) return codec;
  return nullptr;
}

// Samples pass from write() through the resampler into the FIFO, leave it in frames of the
// encoder's size, and go as packets to the muxer. The FIFO is needed because callers and the
// resampler deliver other amounts than the encoder takes. Call finish() once after the last
// write(). The first failure clears ok_, and both methods then refuse further work.
class LibavEncoder final : public AudioEncoder {
 public:
  LibavEncoder(OutputPtr output, CodecContextPtr codec, ResamplerPtr resampler, FifoPtr fifo)
      : output_(std::move(output)), codec_(std::move(codec)), resampler_(std::move(resampler)),
        fifo_(std::move(fifo)) {
    frameSize_ = codec_->frame_size > 0 ? codec_->frame_size : kPcmFrameSize;
  }

  bool write(const std::int16_t* samples, std::size_t frameCount) override {
    const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
    return ok_ && convert(&in, static_cast<int>(frameCount)) && encodeWhole(frameSize_);
  }

  bool finish() override {
    // The stages are emptied in the order of the data: first the resampler's remainder, then the
    // FIFO down to its last sample, then the packets the encoder still holds. Another order would
    // lose the end of the track.
    if (!ok_ || !convert(nullptr, 0) || !encodeWhole(1) || !send(nullptr)) return false;
    // The trailer may go back to complete the header, so the file must still be open for it.
    // avio_closep writes out what is buffered and sets pb to null, which CloseOutput relies on.
    ok_ = av_write_trailer(output_.get()) == 0 && avio_closep(&output_->pb) == 0;
    return ok_;
  }

 private:
  /// Resamples input frames (none: what the resampler still holds) into the FIFO.
  bool convert(const std::uint8_t** in, int frameCount) {
    // This is an upper bound that includes samples the resampler holds back from earlier calls.
    // The real number comes from swr_convert, and only that many go into the FIFO.
    const int room = swr_get_out_samples(resampler_.get(), frameCount);
    if (room < 0) return fail();
    if (room == 0) return true;
    const int channels = codec_->ch_layout.nb_channels;
    const int bytes = av_samples_get_buffer_size(nullptr, channels, room, codec_->sample_fmt, 1);
    if (bytes < 0) return fail();
    buffer_.resize(static_cast<std::size_t>(bytes));
    // Planar formats need one pointer per channel and interleaved ones only the first, so two
    // pointers serve mono and stereo.
    std::array<std::uint8_t*, 2> planes{};
    av_samples_fill_arrays(planes.data(), nullptr, buffer_.data(), channels, room,
                           codec_->sample_fmt, 1);
    const int made = swr_convert(resampler_.get(), planes.data(), room, in, frameCount);
    if (made < 0) return fail();
    return av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes.data()), made) == made ||
           fail();
  }

  /// Encodes whole frames while the FIFO holds at least `minimum` samples.
  bool encodeWhole(int minimum) {
    // With a frame size of 2,048 and 5,000 samples waiting, write() encodes two frames and leaves
    // 904. finish() passes a minimum of 1, so those 904 go out as a short last frame.
    while (av_audio_fifo_size(fifo_.get()) >= minimum) {
      const int count = std::min(av_audio_fifo_size(fifo_.get()), frameSize_);
      FramePtr frame(av_frame_alloc());
      frame->nb_samples = count;
      frame->format = codec_->sample_fmt;
      frame->sample_rate = codec_->sample_rate;
      av_channel_layout_copy(&frame->ch_layout, &codec_->ch_layout);
      if (av_frame_get_buffer(frame.get(), 0) < 0 ||
          av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->data), count) != count)
        return fail();
      // Timestamps count samples, matching the codec's time base of 1/sampleRate: frames of 2,048
      // start at 0, 2,048 and 4,096.
      frame->pts = nextPts_;
      nextPts_ += count;
      if (!send(frame.get())) return false;
    }
    return true;
  }

  /// Hands a frame (none: the end) to the encoder and writes every packet it gives back.
  bool send(const AVFrame* frame) {
    if (avcodec_send_frame(codec_.get(), frame) < 0) return fail();
    PacketPtr packet(av_packet_alloc());
    while (true) {
      const int received = avcodec_receive_packet(codec_.get(), packet.get());
      // EAGAIN means the encoder wants more input, EOF that it is empty after the null frame.
      // Fetching packets until then also leaves it ready to accept the next frame.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
      if (received < 0) return fail();
      // Writing the header may have changed the stream's time base. Timestamp 44,100 in units of
      // 1/44,100 s becomes 1,000 in a stream that counts milliseconds.
      av_packet_rescale_ts(packet.get(), codec_->time_base, output_->streams[0]->time_base);
      packet->stream_index = 0;
      // The muxer takes over the packet's data and leaves the packet blank, so the loop can use it
      // again.
      if (av_interleaved_write_frame(output_.get(), packet.get()) < 0) return fail();
    }
  }

  bool fail() {
    ok_ = false;
    return false;
  }

  OutputPtr output_;
  CodecContextPtr codec_;
  ResamplerPtr resampler_;
  FifoPtr fifo_;
  std::vector<std::uint8_t> buffer_;
  int frameSize_ = kPcmFrameSize;
  std::int64_t nextPts_ = 0;
  bool ok_ = true;
};

// Converts from 16-bit interleaved stereo at the CD's rate to what the opened codec expects, so it
// can only be called after openCodec. The raw pointer gets its owner before the result is checked,
// so that a failure frees it too.
ResamplerPtr resamplerFor(const AVCodecContext& codec) {
  AVChannelLayout in = AV_CHANNEL_LAYOUT_STEREO;
  AVChannelLayout out{};
  av_channel_layout_copy(&out, &codec.ch_layout);
  SwrContext* raw = nullptr;
  const int made = swr_alloc_set_opts2(&raw, &out, codec.sample_fmt, codec.sample_rate, &in,
                                       AV_SAMPLE_FMT_S16, kCdSampleRate, 0, nullptr);
  av_channel_layout_uninit(&out);
  ResamplerPtr resampler(raw);
  if (made < 0) return nullptr;
  return swr_init(resampler.get()) < 0 ? nullptr : std::move(resampler);
}

}  // namespace

std::unique_ptr<AudioEncoder> createLibavEncoder(const OutputFormat& format,
                                                 const std::string& path, std::string& error) {
  quietLibav();
  const Target target = targetOf(format);
  if (target.muxer == nullptr || target.encoder == nullptr) {
    error = "no encoder for this format";
    return nullptr;
  }
  AVFormatContext* raw = nullptr;
  if (avformat_alloc_output_context2(&raw, nullptr, target.muxer, path.c_str()) < 0) {
    error = "the file format is not available";
    return nullptr;
  }
  OutputPtr output(raw);
  // No encoder version texts in the files: the same audio gives the same bytes.
  output->flags |= AVFMT_FLAG_BITEXACT;
  // The container is chosen first because its flags decide how the codec is opened. The codec is
  // opened before the stream is described, since opening fills in values that the stream's
  // parameters copy.
  CodecContextPtr codec = openCodec(target, output->oformat->flags & AVFMT_GLOBALHEADER);
  if (!codec) {
    error = "the encoder refused the settings";
    return nullptr;
  }
  AVStream* stream = avformat_new_stream(output.get(), nullptr);
  if (stream == nullptr || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0) {
    error = "the file format refused the stream";
    return nullptr;
  }
  stream->time_base = codec->time_base;
  ResamplerPtr resampler = resamplerFor(*codec);
  // One sample is only the starting size; the FIFO grows when more is written.
  FifoPtr fifo(av_audio_fifo_alloc(codec->sample_fmt, codec->ch_layout.nb_channels, 1));
  if (!resampler || !fifo) {
    error = "the sample converter could not be set up";
    return nullptr;
  }
  // Opened once codec and converter exist, so that settings they refuse leave an existing file of
  // this name untouched.
  if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
    error = "the file could not be created";
    return nullptr;
  }
  if (const int written = avformat_write_header(output.get(), nullptr); written < 0) {
    error = "the file header could not be written: " + avErrorText(written);
    return nullptr;
  }
  return std::make_unique<LibavEncoder>(std::move(output), std::move(codec), std::move(resampler),
                                        std::move(fifo));
}

}  // namespace audiolib::detail
