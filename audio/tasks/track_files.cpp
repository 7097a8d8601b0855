/*
 * Splits the files that the shared source check rejects into the two lists of UnusableTrackFiles.
 * The query for a single file runs the same check on a list of one, so that one file and many are
 * judged by one rule.
 */
#include "audio/tasks/track_files.h"

#include "framework/file_helpers.h"
#include "framework/tasks/source_check.h"

namespace audio {

UnusableTrackFiles UnusableTrackFilesAmong(const QStringList& paths) {
  return ByFault(
      framework::tasks::UnreadableSources(paths, framework::tasks::SourceKinds::FilesOnly));
}

UnusableTrackFiles ByFault(const QStringList& unusable) {
  UnusableTrackFiles files;
  for (const QString& path : unusable)
    (framework::FolderExists(path) ? files.unreadable : files.gone).append(path);
  return files;
}

TrackFileFault TrackFileFaultOf(const QString& path) {
  const UnusableTrackFiles files = UnusableTrackFilesAmong({path});
  if (!files.gone.isEmpty()) return TrackFileFault::Gone;
  return files.unreadable.isEmpty() ? TrackFileFault::None : TrackFileFault::Unreadable;
}

}  // namespace audio
