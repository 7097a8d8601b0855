#pragma once
// The chime that a main window plays when a task ends: a WAV file chosen at control set-up.
// Without a file, or without an audio device, playing does nothing. Thread: UI; play() returns
// at once.
//
// The sound is loaded on the first play, not when the file is chosen: the audio library loads
// it on a thread of its own, and a process that ends while that load runs can hang in the
// library's clean-up at exit. A window that never chimes never starts the load.
#include <QObject>
#include <QString>

class QSoundEffect;

namespace mainwindow {

class Chime final : public QObject {
  Q_OBJECT

 public:
  explicit Chime(QObject* parent = nullptr);

  /// Takes `file` as the sound when it exists; otherwise the sound stays as it was.
  void setSoundFile(const QString& file);
  QString soundFile() const { return file_; }
  /// Plays the sound; a sound still loading plays once it is loaded.
  void play();

 private:
  void playWhenLoaded();

  QSoundEffect* effect_ = nullptr;  // made on the first play
  QString file_;
  bool playPending_ = false;
};

}  // namespace mainwindow
