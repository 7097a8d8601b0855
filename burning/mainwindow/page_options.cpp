// The option values of frmMain's task pages as the engines read them while a task runs.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>

#include "burning/mainwindow/frm_main.h"
#include "framework/settings.h"
#include "framework/shell/grid.h"

namespace mainwindow {
namespace {

// An absent list and a list with nothing selected, whose currentIndex() is -1, both give 0, the
// same value as the first entry.
std::int16_t listIndex(const QComboBox* list) {
  return static_cast<std::int16_t>(list ? std::max(0, list->currentIndex()) : 0);
}

std::int16_t leadingNumber(const QString& text) {
  return static_cast<std::int16_t>(framework::LeadingNumber(text));
}

bool ticked(const QCheckBox* box) { return box && box->isChecked(); }

}  // namespace

burning::TaskPageOptions frmMain::pageOptions(std::int16_t page) {
  const PageOptionControls& controls = pages_.options.at(static_cast<std::size_t>(page));
  burning::TaskPageOptions options;
  // A page without the DiscNum list reports 0 copies, and also 0 planned discs unless it has a
  // DiscQTY box of its own.
  options.copies = controls.DiscNum ? leadingNumber(controls.DiscNum->currentText()) : 0;
  options.plannedCount =
      controls.DiscQTY ? leadingNumber(controls.DiscQTY->text()) : options.copies;
  // The limit is the entry's position counted from 1, so index 0 gives 1 and index 2 gives 3. That
  // leaves 0 free to mean a page without the list.
  options.failureLimit =
      controls.StopTask ? static_cast<std::int16_t>(listIndex(controls.StopTask) + 1) : 0;
  options.playChime = c_.OPChk[0]->isChecked();
  options.separateBadDisc = c_.OPChk[1]->isChecked();
  options.finalize = ticked(controls.Finalize);
  options.testWrite = ticked(controls.TestWrite);
  options.autoErase = ticked(controls.AutoErase);
  // A box the page does not offer (Burn Disc Image's) counts as not ticked.
  options.importSession = ticked(controls.ImportSession) && controls.ImportSession->isEnabled();
  options.writeSpeedDvdIndex = listIndex(controls.WriteSpeedDVD);
  options.writeSpeedCdIndex = listIndex(controls.WriteSpeedCD);
  options.readSpeedDvdIndex = listIndex(controls.ReadSpeedDVD);
  options.readSpeedCdIndex = listIndex(controls.ReadSpeedCD);
  if (controls.vsPH) options.outputFolder = CellText(*controls.vsPH, 0, 0);
  // The erase and test values come from their own pages whatever `page` is. EraseMode[0] is read
  // without a null test, so the erase page must have been built by then.
  options.quickErase = pages_.erase.EraseMode[0]->isChecked();
  options.skipBlank = ticked(pages_.erase.SkipBlank);
  options.testCapacity = ticked(pages_.test.TestDisc[0]);
  options.testReadSpeed = ticked(pages_.test.TestDisc[1]);
  options.testWriteSpeed = ticked(pages_.test.TestDisc[2]);
  return options;
}

}  // namespace mainwindow
