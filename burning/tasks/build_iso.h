#pragma once
// The Build ISO task: one ISO image file per data disc of the list, in the page's output
// folder, named after the disc's title; no loader and no disc are used. Each image is written
// under a temporary name and takes its own name only when it is complete, so a failed or
// stopped build never touches a file that was there before; two discs with one title get
// numbered names ("Title (2).iso") instead of overwriting each other.
// Thread: UI; returns when the task has ended; pumps events throughout.
#include <QString>
#include <cstdint>
#include <functional>

#include "burning/tasks/task_host.h"

namespace burning {

/// Free bytes on the drive that holds a folder.
using DriveSpaceProbe = std::function<std::int64_t(const QString& folder)>;

void doBuildISO(PressmateHost& host);
/// The same, measuring the free space with `freeSpace`.
void doBuildISO(PressmateHost& host, const DriveSpaceProbe& freeSpace);

/// Bytes kept free on the target drive besides the image.
inline constexpr std::int64_t kDiskSpaceKept = 33'554'432;

/// The file name of a title's image: characters that could name another folder or are not
/// allowed in a file name become "_".
QString imageFileNameOf(const QString& title);

}  // namespace burning
