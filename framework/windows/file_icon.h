#pragma once
// The shell's view of a file: its small icon and the names shown for it. Thread: UI.
#include <QString>

class QLabel;

namespace framework {

/// Puts the small icon of `path` into `picture` (when not null) and gives the name shown for
/// the item and the description of its type; empty texts when the path is unknown.
void GetFileIconInfo(const QString& path, QLabel* picture, QString& displayName,
                     QString& typeName);

}  // namespace framework
