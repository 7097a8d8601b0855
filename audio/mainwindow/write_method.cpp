/*
 * Sets the Finalize box by write method; going from Disc-At-Once to Track-At-Once unlocks the box
 * but leaves it ticked.
 */
#include "audio/mainwindow/write_method.h"

#include <QCheckBox>

namespace tunemate {

void ApplyWriteMethodRule(int method, QCheckBox& finalize) {
  switch (method) {
    case kTrackAtOnce: finalize.setEnabled(true); break;
    case kSessionAtOnce:
      finalize.setChecked(false);
      finalize.setEnabled(false);
      break;
    case kDiscAtOnce:
      finalize.setChecked(true);
      finalize.setEnabled(false);
      break;
    default: break;
  }
}

}  // namespace tunemate
