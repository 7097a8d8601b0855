#pragma once
// Lists every file of a folder's tree once, for measuring a folder before it goes on a disc.
// Regular files are reported, and links that lead to a regular file (with that file's size).
// Links to folders are neither entered nor reported, so a tree with a loop in it ends; FIFOs,
// sockets and devices are passed over without being opened, so nothing can hang on them.
// Unreadable folders are passed over. Thread: the caller's; blocking; it pumps no events
// itself: the report can (and can end the listing).
#include <QString>
#include <cstdint>
#include <functional>

namespace framework {

enum class ListingEnd { Complete, Stopped };

/// Calls `report`(path, size in bytes) for each file under `folder`, in no fixed order;
/// a report returning false ends the listing at once (Stopped).
ListingEnd ListFolderFiles(const QString& folder,
                           const std::function<bool(const QString& path, std::int64_t size)>& report);

}  // namespace framework
