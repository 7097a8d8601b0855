#pragma once
// The pictures that the windows read from the resource folder "Bin" (the program folder
// first, then the installed resources). Thread: UI. A missing or unreadable file gives the
// neutral result stated; nothing is reported.
#include <QIcon>
#include <QPixmap>
#include <QStyle>

namespace framework::windows {

/// The picture at `relative` (e.g. "Bin/Logo.png"); a null pixmap when there is none.
QPixmap ResourcePicture(const QString& relative);

/// The icon at `relative`, or the style's `fallback` icon when there is no such picture.
/// Its gray form for a disabled button is made from the picture.
QIcon ResourceIcon(const QString& relative, QStyle::StandardPixmap fallback);

}  // namespace framework::windows
