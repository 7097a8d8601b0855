#pragma once
// The chime that a main window plays when a task ends: a WAV file chosen at control set-up.
// Without a file, or without an audio device, playing does nothing. Thread: UI; play() returns
// at once.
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
  void play();

 private:
  QSoundEffect* effect_ = nullptr;  // made on first use: no audio set-up before a sound exists
  QString file_;
};

}  // namespace mainwindow
