#pragma once
// Whether the file of a burn title's track can be burned now, and why not: nothing is at its
// path (gone), or something is there that cannot be read as an audio file: a pipe, a socket, a
// device, a folder, or a file this user may not read (unreadable). One rule for the content
// editor's marks, the files named as a project opens and the check before a burn, so that each
// says the same of a file.
// Thread: any. Blocks on the file system; opens no file.
#include <QString>
#include <QStringList>

namespace audio {

enum class TrackFileFault { None, Gone, Unreadable };

/// Track files that cannot be burned, each named once, in the order first met.
struct UnusableTrackFiles {
  QStringList gone;
  QStringList unreadable;
  bool isEmpty() const { return gone.isEmpty() && unreadable.isEmpty(); }
};

/// The files among `paths` that cannot be burned now. Time grows with the number of paths.
UnusableTrackFiles UnusableTrackFilesAmong(const QStringList& paths);

/// `unusable`, files that the check of a task's sources named (framework::tasks), by fault.
UnusableTrackFiles ByFault(const QStringList& unusable);

TrackFileFault TrackFileFaultOf(const QString& path);

}  // namespace audio
