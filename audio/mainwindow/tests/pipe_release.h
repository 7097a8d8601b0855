#pragma once
// A named pipe for the tests of what is no regular file, and a guard that keeps a window that
// would wait on it for ever from hanging its test.
#include "audiolib/tests/let_go.h"

namespace tunemate::testing {

using audiolib::test::MakePipe;
using audiolib::test::PipeRelease;

}  // namespace tunemate::testing
