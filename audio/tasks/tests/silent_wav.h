#pragma once
// Audio files for tests that care only for a track's length: silence, small and quick to write.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <cstdint>

namespace audio::testing {

/// A silent mono WAV file of `milliseconds` at 8,000 Hz, 8 bits.
inline void WriteSilentWav(const QString& path, int milliseconds) {
  const quint32 samples = static_cast<quint32>(milliseconds) * 8;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + samples);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
      << quint16(8);
  out.writeRawData("data", 4);
  out << samples;
  file.write(QByteArray(static_cast<int>(samples), '\x80'));
}

/// A silent mono WAV file of `milliseconds` at 8,000 Hz, 16 bits, whose samples are a hole in
/// the file: as long as a whole CD for the room of its header.
inline void WriteLongSilentWav(const QString& path, std::int64_t milliseconds) {
  const auto bytes = static_cast<quint32>(milliseconds * 8 * 2);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + bytes);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
      << quint16(16);
  out.writeRawData("data", 4);
  out << bytes;
  constexpr qint64 kHeaderBytes = 44;
  file.flush();
  ASSERT_TRUE(file.resize(kHeaderBytes + bytes));
}

}  // namespace audio::testing
