#pragma once
// Laying out the whole file tree of the disc in the burner as the content of a new image, as
// Copy Disc and Grab Image read a disc: its volume label becomes the image's volume id and a
// UDF disc gets the UDF bridge. Thread: UI; pumps events once after the layout.
#include <QString>
#include <cstdint>

#include "framework/tasks/task_host.h"

namespace burning {

/// "E:\": the root of the disc in the selected loader's burner.
QString driveRootOf(const framework::tasks::SelectedLoader& loader);

/// Reads the disc's volume label and file system; a label is written as the event line
/// "Disc Volume ID: <label>" and set as the layout's volume id. Sets the UDF bridge by the file
/// system. Returns the label ("" when the disc has none).
QString takeVolumeOf(framework::tasks::TaskHost& host, const QString& driveRoot);

/// Puts the disc's whole tree at the root of the layout and prepares it; false when the disc
/// library refused either step.
bool layOutWholeDisc(framework::tasks::TaskHost& host, const QString& driveRoot);

}  // namespace burning
