#pragma once
// The content of a layout file: a byte range of a local file, read when the image is written.
// A file that cannot be opened, or that ends before the range does, is recorded in the
// operation's SourceProblems (libisofs then writes zeros in its place, so the write must not be
// reported as good).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "disclib/burn_libraries.h"
#include "disclib/source_problems.h"

namespace disclib::detail {

/// A new stream with one reference, or null when out of memory. `problems` must outlive it.
IsoStream* newFileRangeStream(const std::filesystem::path& path, std::int64_t offset,
                              std::int64_t length, std::shared_ptr<SourceProblems> problems);

/// When `stream` is one of ours: its source path. Null otherwise.
const std::string* fileRangeSourceOf(IsoStream* stream);

/// Opens and reads the first bytes of the stream's range: 0 when readable, else the file
/// error number. Does not record anything.
std::int32_t probeFileRange(IsoStream* stream);

}  // namespace disclib::detail
