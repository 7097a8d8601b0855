// doInitControls: the option lists, progress controls and grids of the task pages in their
// starting state, the chime, and the two limits of the data-disc editing. Each run empties
// every list before filling it, so repeated runs (one per language change) never pile up; a
// choice made in a list stays, and the data-disc grids show the data-disc list again, so that
// after a language change the page shows exactly what a run would burn.
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "burning/mainwindow/data_page.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/lang_text.h"
#include "framework/shell/chime.h"
#include "framework/shell/grid.h"

namespace mainwindow {
namespace {

constexpr int kMostCopies = 100;
constexpr int kMostFailures = 99;
constexpr int kFastestDvd = 20;
constexpr int kFastestCd = 48;
constexpr int kSlowest = 2;
constexpr int kEventRowMinTwips = 210;
constexpr int kTitleRowTwips = 300;
constexpr double kTitlePoints = 9.0;

const QString kDefaultSection = QStringLiteral("Default");

QString autoDetectText() {
  return framework::GetLangText(kDefaultSection, 1, QStringLiteral("Auto detect"));
}
QString maxText() { return framework::GetLangText(kDefaultSection, 3, QStringLiteral("Max")); }

/// Sets the list's choice back to `chosen` (its index before the list was refilled), or to the
/// first entry when there was none.
void keepChoice(QComboBox& list, int chosen) {
  list.setCurrentIndex(chosen > 0 && chosen < list.count() ? chosen : 0);
}

void fillNumbers(QComboBox& list, const QString& first, int highest) {
  const int chosen = list.currentIndex();
  list.clear();
  if (!first.isEmpty()) list.addItem(first);
  for (int number = 1; number <= highest; ++number) list.addItem(QString::number(number));
  keepChoice(list, chosen);
}

void fillSpeeds(QComboBox& list, int fastest) {
  const int chosen = list.currentIndex();
  list.clear();
  list.addItem(maxText());
  for (int speed = fastest; speed >= kSlowest; speed -= 2)
    list.addItem(QStringLiteral("%1x").arg(speed));
  keepChoice(list, chosen);
}

}  // namespace

void frmMain::doInitControls() {
  FileSizeLimit = kFileSizeLimit;
  InvalidNameChars = QStringLiteral("./\\:*?\"<>|");
  if (const QString chime = ExistingResource(QStringLiteral("Bin/CHIMES.WAV")); !chime.isEmpty())
    PWAV().setSoundFile(chime);

  for (int page = 1; page <= kTaskPages; ++page) c_.page[page]->resetRunControls();

  for (int page : {1, 4, 6, 7, 8})
    fillNumbers(*pages_.options[page].DiscNum,
                (page == 1 || page == 6) ? QString() : autoDetectText(), kMostCopies);
  for (int page : {4, 5}) {
    fillSpeeds(*pages_.options[page].ReadSpeedDVD, kFastestDvd);
    fillSpeeds(*pages_.options[page].ReadSpeedCD, kFastestCd);
  }
  for (int page : {1, 4, 6}) {
    fillSpeeds(*pages_.options[page].WriteSpeedDVD, kFastestDvd);
    fillSpeeds(*pages_.options[page].WriteSpeedCD, kFastestCd);
    fillNumbers(*pages_.options[page].StopTask, {}, kMostFailures);
  }

  for (int page = 1; page <= kTaskPages; ++page) {
    if (page == 2 || page == 3) continue;
    TaskPageFrame& frame = *c_.page[page];
    if (page != 4) frame.controls().vsDiscLOG->setColumnHidden(2, true);
    frame.formatEventList(kEventRowMinTwips, kTitleRowTwips, kTitlePoints);
  }
  pages_.image.vsDisc->setColumnHidden(2, true);
  c_.page[7]->controls().vsDiscLOG->setColumnHidden(5, true);
  QTableWidget& discs = *pages_.data.vsDisc;
  CutToTitleRow(discs);
  for (int column : {0, 5, 6, 7}) discs.setColumnHidden(column, true);
  QTableWidget& contents = *pages_.data.vsContents;
  CutToTitleRow(contents);
  for (int column : {0, 6, 7, 8}) contents.setColumnHidden(column, true);
  SetTitleRow(contents, kTitleRowTwips, kTitlePoints);
  // An empty list keeps the page's texts as the language gave them.
  if (dataPage_ && dataDiscList().discCount() > 0) dataPage_->showAll();
}

}  // namespace mainwindow
