/*
 * Plays a sound file through a QSoundEffect that is created on the first play. A play request is
 * held in playPending_ until the effect reports Ready or Error.
 */
#include "framework/shell/chime.h"

#include <QSoundEffect>
#include <QUrl>

#include "framework/file_helpers.h"

namespace mainwindow {

Chime::Chime(QObject* parent) : QObject(parent) {}

void Chime::setSoundFile(const QString& file) {
  if (!framework::FileExists(file) || file == file_) return;
  file_ = file;
  if (effect_) effect_->setSource(QUrl::fromLocalFile(file));
}

void Chime::play() {
  if (file_.isEmpty()) return;
  if (!effect_) {
    effect_ = new QSoundEffect(this);
    connect(effect_, &QSoundEffect::statusChanged, this, &Chime::playWhenLoaded);
    effect_->setSource(QUrl::fromLocalFile(file_));
  }
  // Set before the direct call, which serves an effect that is already loaded and so sends no
  // further statusChanged. Repeated requests during loading merge into one sound.
  playPending_ = true;
  playWhenLoaded();
}

void Chime::playWhenLoaded() {
  if (!playPending_) return;
  switch (effect_->status()) {
    case QSoundEffect::Ready:
      playPending_ = false;
      effect_->play();
      break;
    // Dropping the request keeps a later change of file from playing it belatedly.
    case QSoundEffect::Error: playPending_ = false; break;
    case QSoundEffect::Null:
    case QSoundEffect::Loading: break;  // statusChanged calls again
  }
}

}  // namespace mainwindow
