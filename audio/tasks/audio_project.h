#pragma once
// The Burn Audio CD project file (".BCP"): the burn title list in the list-file format
// (framework/list_file.h). Row 0 holds the list's column titles, row 1 the marker
// "Mirabant Burn Audio CD Project" in cell 0, and each further row one burn title as the list
// keeps it: total seconds, CD number, title, duration "mm:ss", TrackEntryList.
// Thread: UI. Reading and writing block on the file.
#include <QString>
#include <QStringList>

#include "audio/tasks/track_files.h"
#include "framework/list_file.h"

namespace audio {

inline const QString kAudioProjectMarker = QStringLiteral("Mirabant Burn Audio CD Project");

/// True when `path` ends in ".BCP" in any letter case.
bool HasAudioProjectExtension(const QString& path);

/// Writes `titles` (rows of five cells) under the column titles `header`, with the marker
/// row between them; atomically, false when the file could not be written (an earlier file of
/// that name is then left whole).
bool WriteAudioProject(const QString& path, const QStringList& header,
                       const framework::ListRows& titles);

/// A project as it was read.
struct AudioProject {
  /// Title rows of five cells, in file order, numbered 1, 2, ... in cell 1.
  framework::ListRows titles;
  /// Files whose name holds "|" (a list cannot keep it): their tracks were left out.
  QStringList cutNames;
  /// Files that are gone or cannot be read (track_files.h). Their tracks stay in their titles.
  UnusableTrackFiles unusableFiles;
};

/// Why a file did not open as a project.
enum class ProjectRefusal {
  None,
  /// Missing, no regular file, unreadable, fewer than three rows, a row 1 whose first cell is
  /// not exactly the marker, or a length no CD could be (beyond kMostSeconds).
  NotAProject,
  /// A title holds more than kMostTracks tracks.
  TooManyTracks,
};

struct OpenedAudioProject {
  ProjectRefusal refusal = ProjectRefusal::NotAProject;
  /// The CD number that the title refused would have had; 0 when no title was.
  int refusedCd = 0;
  /// Refusal None: the project.
  AudioProject project;
};

/// The project at `path`. Rows without total seconds (titles that never had tracks) are left
/// out; a title's total loses the seconds of the tracks left out for a cut name. Time grows
/// with the size of the file.
OpenedAudioProject ReadAudioProject(const QString& path);

}  // namespace audio
