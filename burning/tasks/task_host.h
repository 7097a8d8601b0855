#pragma once
// What the burning application's engines use of the window that runs them: the generic task
// host's services, and the data of the burning task pages (their option values, the data-disc
// list, the grab targets and the image list). The main window implements it; tests run the
// engines on a headless host. Every call is made on the user-interface thread.
#include <QString>
#include <cstdint>

#include "burning/tasks/burn_image_list.h"
#include "burning/tasks/data_disc_list.h"
#include "burning/tasks/grab_target_list.h"
#include "framework/tasks/task_host.h"

namespace burning {

/// Task pages: their controls and lists are indexed by these numbers.
enum TaskPageNumber : std::int16_t {
  kPageBurnData = 1,  // also Build ISO
  kPageCopyDisc = 4,
  kPageGrabImage = 5,
  kPageBurnImage = 6,
  kPageErase = 7,
  kPageTestDisc = 8,
};

/// The option values of one task page as the window shows them when asked.
struct TaskPageOptions {
  std::int16_t copies = 1;          // DiscNum: copies, or number of discs (0: auto detect)
  std::int16_t plannedCount = 1;    // DiscQTY: good discs the task is to produce
  std::int16_t failureLimit = 1;    // StopTask: list index + 1
  bool separateBadDisc = false;     // OPChk(1) of the start page
  bool playChime = false;           // OPChk(0) of the start page
  bool finalize = false;
  bool testWrite = false;
  bool autoErase = false;
  bool importSession = false;
  std::int16_t writeSpeedDvdIndex = 0;  // list index: 0 maximum
  std::int16_t writeSpeedCdIndex = 0;
  std::int16_t readSpeedDvdIndex = 0;
  std::int16_t readSpeedCdIndex = 0;
  QString outputFolder;             // vsPH(1): the folder for Build ISO's image files
  bool quickErase = true;           // EraseMode(0) selected, else a full erase
  bool skipBlank = false;           // SkipBlank: leave empty discs unerased
  bool testCapacity = false;        // TestDisc(0)
  bool testReadSpeed = false;       // TestDisc(1)
  bool testWriteSpeed = false;      // TestDisc(2)
};

class PressmateHost : public virtual framework::tasks::TaskHost {
 public:
  /// The option values of `page` as they stand now.
  virtual TaskPageOptions pageOptions(std::int16_t page) = 0;
  /// The data discs of the Burn Data page.
  virtual const DataDiscList& dataDiscs() = 0;
  /// The target list of the Grab Image page with its output folder (vsPH of that page).
  virtual const GrabTargetList& grabTargets() = 0;
  /// The image files of the Burn Disc Image page.
  virtual const BurnImageList& burnImages() = 0;
};

}  // namespace burning
