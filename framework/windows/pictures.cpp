/*
 * Loads a picture by its resource path; the icon function builds on the pixmap one and takes a
 * null pixmap as the sign to ask the application's style instead.
 */
#include "framework/windows/pictures.h"

#include <QApplication>

#include "platform/program_folder.h"

namespace framework::windows {

QPixmap ResourcePicture(const QString& relative) {
  const auto path = platform::resourcePath(relative.toStdString());
  return QPixmap(QString::fromStdString(path.string()));
}

QIcon ResourceIcon(const QString& relative, QStyle::StandardPixmap fallback) {
  const QPixmap picture = ResourcePicture(relative);
  if (!picture.isNull()) return QIcon(picture);
  return QApplication::style()->standardIcon(fallback);
}

}  // namespace framework::windows
