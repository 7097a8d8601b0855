#include "framework/shell/chime.h"

#include <QSoundEffect>
#include <QUrl>

#include "framework/file_helpers.h"

namespace mainwindow {

Chime::Chime(QObject* parent) : QObject(parent) {}

void Chime::setSoundFile(const QString& file) {
  if (!framework::FileExists(file) || file == file_) return;
  file_ = file;
  if (!effect_) effect_ = new QSoundEffect(this);
  effect_->setSource(QUrl::fromLocalFile(file));
}

void Chime::play() {
  if (effect_) effect_->play();
}

}  // namespace mainwindow
