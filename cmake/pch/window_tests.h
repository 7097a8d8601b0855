// Headers that the window tests include most; compiled once, see
// cmake/PrecompiledHeaders.cmake.
#include "qt_widgets.h"

#include <gtest/gtest.h>
