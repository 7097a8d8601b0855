#pragma once
#include "disclib/disclib.h"

namespace disclib::detail {

/// CD-RW, DVD-RAM, DVD-RW (both modes), DVD+RW, DDCD-RW: media that can be erased.
bool isRewritable(MediumCode code);
/// CD-ROM, DVD-ROM, DDCD-ROM: pressed media that cannot be written.
bool isReadOnly(MediumCode code);

}  // namespace disclib::detail
