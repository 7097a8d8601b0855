// Headers that the tests without windows include most; compiled once, see
// cmake/PrecompiledHeaders.cmake.
#include "qt_core.h"

#include <gtest/gtest.h>
