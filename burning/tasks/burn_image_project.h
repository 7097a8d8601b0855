#pragma once
// The Burn Image Project file (".BIP"): the Burn Disc Image list stored in the list-file
// format (framework/list_file.h). Row 0 holds the list's column titles, row 1 the marker
// "Mirabant Burn Image Project" in cell 0, and each further row one image: number, full path,
// size in bytes, size text, disc class. Reading trusts only the paths: each image is measured
// afresh and only regular files that some disc holds are taken.
// Thread: UI. Reading and writing block on the file.
#include <QString>
#include <QStringList>

#include "burning/tasks/burn_image_list.h"
#include "framework/list_file.h"

namespace burning {

inline const QString kImageProjectMarker = QStringLiteral("Mirabant Burn Image Project");

/// True when `path` ends in ".BIP" in any letter case.
bool hasProjectExtension(const QString& path);

/// The rows of the file for `images` under the column titles `titles`.
framework::ListRows encodeImageProject(const BurnImageList& images, const QStringList& titles);

/// Writes the project atomically; false when the file could not be written (an earlier file
/// of that name is then left whole).
bool writeImageProject(const QString& path, const BurnImageList& images,
                       const QStringList& titles);

enum class ProjectReading {
  Opened,         // at least one image was taken
  NotAProject,    // fewer than three rows, or row 1 is not the marker (letter case counts)
  NoValidImage,   // a project, but none of its images exists or fits a disc
};

struct OpenedProject {
  ProjectReading result = ProjectReading::NotAProject;
  BurnImageList images;  // the images taken, in file order
};

/// Reads the project at `path` (a missing or unreadable file is NotAProject). Image rows with
/// an empty number cell are skipped; the others are measured again (measureImage).
OpenedProject readImageProject(const QString& path);

}  // namespace burning
