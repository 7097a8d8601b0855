/*
 * Turns a page number into a call of that page's task function on the given host. The call is
 * direct, so control comes back when the task function returns, and no state is kept between runs.
 * The ISO flag has an effect on the Burn Data page alone.
 */
#include "burning/mainwindow/task_engines.h"

#include "burning/tasks/build_iso.h"
#include "burning/tasks/burn_data.h"
#include "burning/tasks/burn_image.h"
#include "burning/tasks/copy_disc.h"
#include "burning/tasks/erase_rewritable.h"
#include "burning/tasks/grab_image.h"
#include "burning/tasks/test_disc.h"

namespace mainwindow {

void PressmateEngines::runTask(burning::PressmateHost& host, int page, bool buildIso) {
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
    case burning::kPageBurnImage: burning::doBurnImage(host); break;
    case burning::kPageErase: burning::doEraseRewritable(host); break;
    case burning::kPageTestDisc: burning::doTestDisc(host); break;
    default: break;  // pages without a task
  }
}

}  // namespace mainwindow
