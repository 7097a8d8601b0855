#pragma once
// RAII owners of the libav* objects that the decoder and the encoders hold.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <mutex>
#include <string>

namespace audiolib::detail {

struct FreeCodecContext { void operator()(AVCodecContext* c) const { avcodec_free_context(&c); } };
struct FreeFrame { void operator()(AVFrame* f) const { av_frame_free(&f); } };
struct FreePacket { void operator()(AVPacket* p) const { av_packet_free(&p); } };
struct FreeResampler { void operator()(SwrContext* s) const { swr_free(&s); } };
struct CloseInput { void operator()(AVFormatContext* f) const { avformat_close_input(&f); } };
struct FreeIo {
  void operator()(AVIOContext* io) const {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, FreeCodecContext>;
using FramePtr = std::unique_ptr<AVFrame, FreeFrame>;
using PacketPtr = std::unique_ptr<AVPacket, FreePacket>;
using ResamplerPtr = std::unique_ptr<SwrContext, FreeResampler>;
using InputPtr = std::unique_ptr<AVFormatContext, CloseInput>;
using IoPtr = std::unique_ptr<AVIOContext, FreeIo>;

/// libav's own messages would only clutter the programs' output: failures reach the callers
/// as results. Called before the first use of libav.
inline void quietLibav() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

/// libav's text for an error code.
inline std::string avErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

}  // namespace audiolib::detail
