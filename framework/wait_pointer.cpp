/*
 * Shows the wait pointer through the installed display and takes it back when the object ends, or
 * does nothing when none is installed.
 */
#include "framework/wait_pointer.h"

namespace framework {
namespace {

const PointerDisplay* installed = nullptr;

}  // namespace

void SetPointerDisplay(const PointerDisplay* display) { installed = display; }

WaitPointer::WaitPointer() {
  if (!installed) return;
  installed->showWait();
  shown_ = installed;
}

WaitPointer::~WaitPointer() {
  if (shown_) shown_->restore();
}

}  // namespace framework
