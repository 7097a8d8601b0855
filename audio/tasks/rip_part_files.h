#pragma once
// The files that tracks are grabbed into before they take their names:
// ".mirabant-rip-<process id>-<number>.<extension>" in the destination folder. Hidden, ours
// beyond doubt, and new for each grab, so that an abandoned grab that ends later removes only
// its own. A rip killed on the way leaves its part file behind; the next rip into the folder
// removes it. Thread: any; blocks on the file system.
#include <QString>

namespace audio {

/// A new part-file name of this process for a grab into a file of `extension`.
QString NewRipPartName(const QString& extension);

/// Removes from `folder` the part files whose process has ended: regular files whose name has
/// exactly the form above, with one of the rip's extensions (wav, mp3, wma, ogg), and whose
/// process id no process holds that started before the file was last written. Every other
/// entry stays; errors are ignored.
void RemoveEndedRipParts(const QString& folder);

}  // namespace audio
