#pragma once
// Streams a composed image into a file. The image goes to a temporary file beside the target
// and is renamed onto the target only when it is complete, so a failed or aborted build leaves
// no half file and keeps whatever the target name held before.
#include <cstdint>
#include <filesystem>

#include "disclib/burn_libraries.h"
#include "disclib/operation_runner.h"
#include "disclib/source_problems.h"

namespace disclib::detail {

/// Blocks until the image is written, failed or aborted (through `control`). Returns the error
/// number (kErrorNone on success). A source problem recorded during the write (one more than
/// `problems` held when it began) fails it: that file's place holds zeros.
std::int32_t writeImageFile(IsoImage* image, IsoWriteOpts* options,
                            const std::filesystem::path& target, OperationControl& control,
                            const SourceProblems& problems);

}  // namespace disclib::detail
