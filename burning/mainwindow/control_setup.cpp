// doInitControls: the option lists, progress controls and grids of the task pages in their
// starting state, the chime, and the two limits of the data-disc editing. Each run empties
// every list before filling it, so repeated runs (one per language change) never pile up.
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "framework/shell/chime.h"
#include "framework/shell/panel.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/shell/page_builder.h"
#include "framework/lang_text.h"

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

void fillNumbers(QComboBox& list, const QString& first, int highest) {
  list.clear();
  if (!first.isEmpty()) list.addItem(first);
  for (int number = 1; number <= highest; ++number) list.addItem(QString::number(number));
  list.setCurrentIndex(0);
}

void fillSpeeds(QComboBox& list, int fastest) {
  list.clear();
  list.addItem(maxText());
  for (int speed = fastest; speed >= kSlowest; speed -= 2)
    list.addItem(QStringLiteral("%1x").arg(speed));
  list.setCurrentIndex(0);
}

}  // namespace

void frmMain::doInitControls() {
  FileSizeLimit = kFileSizeLimit;
  InvalidNameChars = QStringLiteral("./\\:*?\"<>|");
  if (const QString chime = ExistingResource(QStringLiteral("Bin/CHIMES.WAV")); !chime.isEmpty())
    PWAV_->setSoundFile(chime);

  for (int page = 1; page <= kTaskPages; ++page) {
    TaskPageControls& p = c_.page[page];
    p.Progress->hide();
    p.ETPANEL->setCaption({});
    p.PBStop->hide();
  }

  auto list = [this](const char* name, int page) {
    return findChild<QComboBox*>(Indexed(QString::fromLatin1(name), page));
  };
  for (int page : {1, 4, 6, 7, 8})
    if (QComboBox* copies = list("DiscNum", page))
      fillNumbers(*copies, (page == 1 || page == 6) ? QString() : autoDetectText(), kMostCopies);
  auto speedLists = [&](const char* name, int fastest, std::initializer_list<int> pages) {
    for (int page : pages)
      if (QComboBox* speeds = list(name, page)) fillSpeeds(*speeds, fastest);
  };
  speedLists("ReadSpeedDVD", kFastestDvd, {4, 5});
  speedLists("ReadSpeedCD", kFastestCd, {4, 5});
  speedLists("WriteSpeedDVD", kFastestDvd, {1, 4, 6});
  speedLists("WriteSpeedCD", kFastestCd, {1, 4, 6});
  for (int page : {1, 4, 6})
    if (QComboBox* failures = list("StopTask", page)) fillNumbers(*failures, {}, kMostFailures);

  for (int page = 1; page <= kTaskPages; ++page) {
    if (page == 2 || page == 3) continue;
    TaskPageControls& p = c_.page[page];
    if (page != 4) p.vsDiscLOG->setColumnHidden(2, true);
    SetMinimumRowHeight(*p.vsEventLOG, kEventRowMinTwips);
    SetTitleRow(*p.vsEventLOG, kTitleRowTwips, kTitlePoints);
  }
  auto grid = [this](const char* name, int page) {
    return findChild<QTableWidget*>(Indexed(QString::fromLatin1(name), page));
  };
  if (QTableWidget* images = grid("vsDisc", 6)) images->setColumnHidden(2, true);
  c_.page[7].vsDiscLOG->setColumnHidden(5, true);
  if (QTableWidget* discs = grid("vsDisc", 1)) {
    CutToTitleRow(*discs);
    for (int column : {0, 5, 6, 7}) discs->setColumnHidden(column, true);
  }
  if (QTableWidget* contents = grid("vsContents", 1)) {
    CutToTitleRow(*contents);
    for (int column : {0, 6, 7, 8}) contents->setColumnHidden(column, true);
    SetTitleRow(*contents, kTitleRowTwips, kTitlePoints);
  }
}

}  // namespace mainwindow
