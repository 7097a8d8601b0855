#pragma once
// The content of a layout file: a byte range of a local file, read when the image is written.
// A file that cannot be opened, or that ends before the range does, is recorded in the
// operation's SourceProblems (libisofs then writes zeros in its place, so the write must not be
// reported as good).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "disclib/burn_libraries.h"
#include "disclib/source_problems.h"

namespace disclib::detail {

/// The source file as it was when its stream was made. An image kept for a later write tells
/// by it whether a file changed in between (its size or contents, so that the kept tree no
/// longer describes it).
struct SourceVersion {
  std::int64_t size = -1;  // -1: not known, nothing to compare
  std::int64_t modifiedNs = 0;
  bool operator==(const SourceVersion&) const = default;
};

/// The version of the file that `st` describes.
SourceVersion versionOf(const struct stat& st);

/// A new stream with one reference, or null when out of memory. `problems` must outlive it.
IsoStream* newFileRangeStream(const std::filesystem::path& path, std::int64_t offset,
                              std::int64_t length, std::shared_ptr<SourceProblems> problems,
                              SourceVersion version = {});

/// When `stream` is one of ours: its source path. Null otherwise.
const std::string* fileRangeSourceOf(IsoStream* stream);

struct FileProbe {
  std::int32_t error = 0;  // 0 when the range can be read, else the file error number
  bool changed = false;    // readable, but no longer the version the stream was made from
};

/// Opens the stream's file and reads the first byte of its range, once. Does not record
/// anything.
FileProbe probeFileRange(IsoStream* stream);

}  // namespace disclib::detail
