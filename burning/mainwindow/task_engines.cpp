#include "burning/mainwindow/task_engines.h"

#include "burning/tasks/build_iso.h"
#include "burning/tasks/burn_data.h"
#include "burning/tasks/copy_disc.h"
#include "burning/tasks/grab_image.h"

namespace mainwindow {

void PressmateEngines::runTask(burning::TaskHost& host, int page, bool buildIso) {
  switch (page) {
    case burning::kPageBurnData:
      if (buildIso) {
        burning::doBuildISO(host);
      } else {
        burning::doBurnData(host);
      }
      break;
    case burning::kPageCopyDisc: burning::doCopyDisc(host); break;
    case burning::kPageGrabImage: burning::doGrabImage(host); break;
    default: break;  // engines still to come: the run ends at once
  }
}

}  // namespace mainwindow
