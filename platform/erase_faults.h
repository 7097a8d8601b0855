#pragma once
// What goes wrong when a simulated drive erases. A real burner fails an erase by itself; a
// simulated one (a regular-file node) fails as "<node>.erase" beside it declares, so that the
// failure happens where it would on a real drive: below the disc library.
//
// The declaration has one fault a line. A line "hang" makes the drive take an erase and then
// not end it, whatever is asked of it, for as long as the line is there (a burner that hangs
// and ignores the stop). Other lines (empty ones, comments starting with "#") are ignored.
// The declaration belongs to the drive, not to the disc in it: it stays when discs come and go.
// The loader simulator writes and removes it; the disc library reads it.
#include <filesystem>

namespace platform {

std::filesystem::path eraseFaultsPath(const std::filesystem::path& node);
/// Whether the drive at `node` hangs in an erase now (no declaration: it does not).
bool eraseHangs(const std::filesystem::path& node);
/// Declares the hang, or takes the declaration away. False when the file could not be written
/// or removed. Not flushed to the disk: it belongs to a simulated machine, which lives in a
/// temporary folder.
bool declareEraseHang(const std::filesystem::path& node, bool hangs);

}  // namespace platform
