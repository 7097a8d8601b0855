#pragma once
// A loader host for tests and benchmarks that run loader commands and scans with no window to
// show their drive list, lamp or menus. Header only.
#include <QStringList>

#include "framework/loader_control.h"

namespace framework::testing {

class SilentLoaderHost final : public framework::LoaderHost {
 public:
  void setDriveList(const QStringList&) override {}
  void doSetLight(int) override {}
  void doSetcmdItems(int) override {}
};

}  // namespace framework::testing
