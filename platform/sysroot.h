#pragma once
#include <filesystem>

namespace platform {

/// The folder below which every hardware fact is looked up: MIRABANT_SYSROOT when set and
/// not empty, else "/". Read anew on each call so that tests may switch roots.
std::filesystem::path systemRoot();

}  // namespace platform
