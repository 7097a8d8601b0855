/*
 * Makes the inputs of the audio tests and reads their results back with libav. A FakeSystem builds
 * a temporary root and points one process-wide environment variable at it, so two of them alive at
 * once would compete for that variable. Inserting an audio CD writes the node, its CUE sheet and
 * the medium declaration together, and notes the byte range of each track; trackBytes later cuts
 * those ranges out of the node, so it needs that insertion first. Generated audio depends only on
 * length and seed, which lets a test make the expected samples again instead of keeping them.
 */
#include "audio_fixtures.h"

#include <stdlib.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace fs = std::filesystem;

namespace audiolib::test {
namespace {

// 588 stereo frames of 4 bytes each.
constexpr int kSectorBytes = 2352;

// Appends the lowest `bytes` bytes, least significant first: 44,100 (0xac44) in four bytes becomes
// 44 ac 00 00. Higher bytes that do not fit are dropped.
void putLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// CUE time has 75 sectors a second and so 4,500 a minute: sector 4,660 is 01:02:10.
std::string msf(std::int64_t sector) {
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(sector / 4500),
                static_cast<long long>(sector / 75 % 60), static_cast<long long>(sector % 75));
  return text;
}

}  // namespace

std::vector<std::int16_t> cdAudio(std::size_t frames, unsigned seed) {
  std::vector<std::int16_t> samples(frames * 2);
  // Unsigned arithmetic wraps by definition, so the noise sequence is the same for a given seed on
  // every run.
  unsigned noise = seed * 2654435761u + 7;
  const double step = 2 * M_PI * (220.0 + 40.0 * seed) / 44100.0;
  for (std::size_t i = 0; i < frames; ++i) {
    noise = noise * 1103515245u + 12345u;
    const double tone = 9000.0 * std::sin(step * static_cast<double>(i));
    // The upper bits are taken because the low bits of such a generator repeat after short
    // periods. The result lies between -1,000 and 1,000.
    const int jitter = static_cast<int>((noise >> 16) % 2001) - 1000;
    // Tone and jitter together stay within 10,000 either way, so the conversion to 16 bits cannot
    // overflow.
    samples[2 * i] = static_cast<std::int16_t>(tone + jitter);
    // Half the tone and the opposite jitter make the channels differ, so swapped or merged
    // channels show up in a comparison.
    samples[2 * i + 1] = static_cast<std::int16_t>(tone * 0.5 - jitter);
  }
  return samples;
}

// Multiplies before dividing and drops the fraction: 999 ms gives 44,055 frames. Multiples of 40
// ms give whole sectors, as 40 ms are 1,764 frames or 3 sectors; tracks of a disc image need that.
std::size_t framesOfMs(std::int64_t ms) { return static_cast<std::size_t>(ms * 44100 / 1000); }

void writeBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void writeWav(const fs::path& path, const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string file = "RIFF";
  // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the format chunk and
  // 8 of the data chunk's header make 36, plus the samples.
  putLe(file, 36 + dataBytes, 4);
  file += "WAVEfmt ";
  putLe(file, 16, 4);
  putLe(file, 1, 2);          // PCM
  putLe(file, 2, 2);          // channels
  putLe(file, 44100, 4);
  putLe(file, 44100 * 4, 4);  // bytes a second
  putLe(file, 4, 2);          // block align
  putLe(file, 16, 2);
  file += "data";
  putLe(file, dataBytes, 4);
  // The samples go in as they lie in memory, which is the order WAV requires on a little-endian
  // machine.
  file.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
  writeBytes(path, file);
}

FakeSystem::FakeSystem(int driveCount) {
  std::string pattern = (fs::temp_directory_path() / "audiolib-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so it needs a writable buffer, and
  // `pattern` holds the real folder name only afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directories(scratch());
  for (int i = 0; i < driveCount; ++i) {
    const fs::path device = root_ / "sys/class/block" / ("sr" + std::to_string(i)) / "device";
    writeBytes(device / "type", "5\n");
    writeBytes(device / "vendor", "MIRABANT\n");
    writeBytes(device / "model", "DVDRW SIM\n");
    writeBytes(device / "rev", "1.00\n");
    // The node exists from the start but is empty, with no medium declared, until one of the
    // insert methods is called.
    writeBytes(node(i), "");
  }
  // Sized once here, so that a drive number can be used as an index; a drive without an audio CD
  // keeps an empty list.
  trackRanges_.resize(static_cast<std::size_t>(driveCount));
  ::setenv("MIRABANT_SYSROOT", root_.c_str(), 1);
}

FakeSystem::~FakeSystem() {
  ::unsetenv("MIRABANT_SYSROOT");
  // With an error code the removal does not throw on a file system error, which in a destructor
  // would end the whole test run.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path FakeSystem::node(int srIndex) const {
  return root_ / "dev" / ("sr" + std::to_string(srIndex));
}

void FakeSystem::insertAudioCd(const std::vector<ImageTrack>& tracks, int srIndex) {
  std::string bin;
  std::string cue = "FILE \"disc.bin\" BINARY\n";
  auto& ranges = trackRanges_[static_cast<std::size_t>(srIndex)];
  ranges.clear();
  // Starting at 1 means that a disc with one session gets no session line. Tracks must come in
  // session order, as a line is written at each change.
  int session = 1;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const ImageTrack& track = tracks[i];
    if (track.session != session) {
      session = track.session;
      cue += "REM SESSION " + std::to_string(session) + "\n";
    }
    const std::int64_t start = static_cast<std::int64_t>(bin.size());
    char number[24];
    std::snprintf(number, sizeof number, "%02zu", i + 1);
    if (track.kind == ImageTrack::Data) {
      cue += std::string("  TRACK ") + number + " MODE1/2352\n";
      bin.append(static_cast<std::size_t>(track.dataSectors) * kSectorBytes, '\x5a');
    } else {
      cue += std::string("  TRACK ") + number + " AUDIO\n";
      if (track.kind == ImageTrack::AudioPreemphasis) cue += "    FLAGS PRE\n";
      bin.append(reinterpret_cast<const char*>(track.audio.data()), track.audio.size() * 2);
    }
    // `start` is a byte offset, so this is exact only if the tracks before it fill whole sectors:
    // after 705,600 bytes the next track starts at sector 300, 00:04:00.
    cue += "    INDEX 01 " + msf(start / kSectorBytes) + "\n";
    ranges.emplace_back(start, static_cast<std::int64_t>(bin.size()) - start);
  }
  writeBytes(node(srIndex), bin);
  writeBytes(platform::cueSheetPath(node(srIndex)), cue);
  platform::writeMediumDeclaration(node(srIndex),
                                   platform::typicalMedium(0x08, platform::DiscState::Closed));
}

std::string FakeSystem::trackBytes(int index, int srIndex) const {
  // `index` counts data tracks too, and neither index is checked, so both must name a track that
  // was inserted.
  const auto [start, length] = trackRanges_[static_cast<std::size_t>(srIndex)][static_cast<std::size_t>(index)];
  return platform::readWholeFile(node(srIndex))
      .value_or("")
      .substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

void FakeSystem::declareUnreadable(const std::string& lines, int srIndex) {
  fs::path path = node(srIndex);
  // += appends to the file name itself, giving "sr0.unreadable" beside the node, where / would
  // look for a file inside it. Each call replaces the earlier declaration.
  path += ".unreadable";
  writeBytes(path, lines);
}

void FakeSystem::insertBlankCdR(int srIndex) {
  writeBytes(node(srIndex), "");
  platform::writeMediumDeclaration(node(srIndex),
                                   platform::typicalMedium(0x09, platform::DiscState::Blank));
}

ProbedAudio probeAudio(const fs::path& path) {
  ProbedAudio probed;
  AVFormatContext* input = nullptr;
  // libav frees the context itself when opening fails, so only the later exits have to close it.
  if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return probed;
  const auto closeInput = [&] { avformat_close_input(&input); };
  if (avformat_find_stream_info(input, nullptr) < 0) {
    closeInput();
    return probed;
  }
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (index < 0) {
    closeInput();
    return probed;
  }
  const AVStream* stream = input->streams[index];
  probed.codec = avcodec_get_name(stream->codecpar->codec_id);
  probed.container = input->iformat->name;
  probed.sampleRate = stream->codecpar->sample_rate;
  probed.channels = stream->codecpar->ch_layout.nb_channels;
  probed.bitRate = stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : input->bit_rate;
  // The stream's duration is in its own time base and needs rescaling, while the container's is in
  // microseconds.
  if (stream->duration != AV_NOPTS_VALUE)
    probed.durationMs = av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
  else if (input->duration != AV_NOPTS_VALUE)
    probed.durationMs = input->duration / 1000;

  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, stream->codecpar);
  avcodec_open2(codec, decoder, nullptr);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // One packet can yield no frame or several, so the decoder is emptied after each packet until it
  // has nothing more to give.
  const auto drain = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      const int channels = frame->ch_layout.nb_channels;
      for (int i = 0; i < frame->nb_samples; ++i)
        for (int c = 0; c < channels; ++c) {
          const auto format = static_cast<AVSampleFormat>(frame->format);
          const bool planar = av_sample_fmt_is_planar(format);
          // Planar audio has one buffer per channel, interleaved audio a single one. Frame 5 of
          // the right channel is entry 5 of plane 1 in the first case and entry 11 of plane 0 in
          // the second.
          const int at = planar ? i : i * channels + c;
          const std::uint8_t* data = frame->extended_data[planar ? c : 0];
          // Float samples are clamped before scaling because lossy decoders can overshoot 1.0,
          // which would not fit 16 bits. Samples of other formats are left out.
          if (format == AV_SAMPLE_FMT_S16 || format == AV_SAMPLE_FMT_S16P)
            probed.samples.push_back(reinterpret_cast<const std::int16_t*>(data)[at]);
          else if (format == AV_SAMPLE_FMT_FLTP || format == AV_SAMPLE_FMT_FLT)
            probed.samples.push_back(static_cast<std::int16_t>(
                std::lround(std::clamp(reinterpret_cast<const float*>(data)[at], -1.0f, 1.0f) * 32767)));
        }
      av_frame_unref(frame);
    }
  };
  while (av_read_frame(input, packet) >= 0) {
    if (packet->stream_index == index) {
      // An MP3 packet begins with its frame header, whose fourth byte has the channel mode in its
      // top two bits: 0x64 >> 6 is 1, joint stereo.
      if (probed.codec == "mp3" && packet->size >= 4) probed.mp3Modes.push_back(packet->data[3] >> 6);
      avcodec_send_packet(codec, packet);
      drain();
    }
    av_packet_unref(packet);
  }
  // The null packet tells the decoder that the input has ended, so it releases the frames it still
  // holds; without it the last samples could be missing.
  avcodec_send_packet(codec, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  closeInput();
  return probed;
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  // `done` is asked before any event is handled, and again for the result, so it must bear
  // repeated calls. The steady clock keeps the bound unaffected by changes of the system time.
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace audiolib::test
