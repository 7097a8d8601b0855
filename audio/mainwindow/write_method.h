#pragma once
// How the write method governs the Finalize box, on the burn page and in the options dialog
// alike. Thread: UI.
class QCheckBox;

namespace tunemate {

enum WriteMethod { kTrackAtOnce = 0, kSessionAtOnce = 1, kDiscAtOnce = 2 };

/// Track-At-Once: the box enabled, its tick unchanged; Session-At-Once: unticked and disabled;
/// Disc-At-Once: ticked and disabled (the disc is always closed); any other value (no method
/// chosen) changes nothing.
void ApplyWriteMethodRule(int method, QCheckBox& finalize);

}  // namespace tunemate
