// The menu bar, the status bar and the start page of frmMain: their controls, the task pane's
// groups and items, the pictures of the window and the maker's links.
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_pane.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/windows/pictures.h"
#include "framework/windows/windows_profile.h"
#include "platform/program_folder.h"

namespace mainwindow {
namespace {

// The order of these columns must stay that of the fields in ResultColumnFields(), because a row's
// cells are placed by position, not by heading. The two layouts differ in the width of the last
// column alone: 116 for the start page's record, 120 for a task page.
QList<GridColumn> resultColumns(bool recordLayout) {
  return {{QStringLiteral("Disc #"), Qt::AlignHCenter, 10},
          {QStringLiteral("Output time"), Qt::AlignLeft, 26},
          {QStringLiteral("Task type"), Qt::AlignLeft, 17},
          {QStringLiteral("Task result"), Qt::AlignLeft, 25},
          {QStringLiteral("Disc type"), Qt::AlignLeft, 20},
          {QStringLiteral("Volume ID"), Qt::AlignLeft, 23},
          {QStringLiteral("Note"), Qt::AlignLeft, recordLayout ? 116 : 120}};
}

}  // namespace

const QString frmMain::kSupportMail = QStringLiteral("support@mirabant.example");

// Opens the file-local column list to the task pages, which ask for the layout with the wider Note
// column.
QList<GridColumn> ResultGridColumns(bool recordLayout) { return resultColumns(recordLayout); }

namespace {

/// The logo as a banner of `size`: its upper part (the lower third is the band where the
/// splash writes the product name) at the banner's height, its right edge drawn on to the end.
QPixmap logoBanner(const QPixmap& logo, const QSize& size) {
  constexpr double kBandShare = 2.0 / 3.0;
  // The cut height is truncated to whole pixels: a logo of 600 x 301 gives an upper part of 600 x
  // 200, which a banner 50 high scales to 150 x 50.
  const QPixmap upper = logo.copy(0, 0, logo.width(), static_cast<int>(logo.height() * kBandShare))
                            .scaledToHeight(size.height(), Qt::SmoothTransformation);
  // The banner is never narrower than the scaled logo, so it can come out wider than `size`. A new
  // QPixmap has undefined content, so the two draws below have to cover it completely.
  QPixmap banner(size.expandedTo(upper.size()));
  QPainter painter(&banner);
  // Stretches the logo's last pixel column to the right end. With a logo 150 wide in a banner of
  // 400, the strip starts at 149 and is 251 wide.
  painter.drawPixmap(QRect(upper.width() - 1, 0, banner.width() - upper.width() + 1, banner.height()),
                     upper, QRect(upper.width() - 1, 0, 1, upper.height()));
  // Drawn second so that the logo covers the strip's first column, which overlaps it by one pixel.
  painter.drawPixmap(0, 0, upper);
  return banner;
}

}  // namespace

// Runs both when the logo is loaded and when its holder changes size. Either can come first, so
// the call does nothing until there is a picture and a label with a real size.
void frmMain::showLogoBanner() {
  if (!logo_.isNull() && !c_.pbLogo->size().isEmpty())
    c_.pbLogo->setPixmap(logoBanner(logo_, c_.pbLogo->size()));
}

// An empty string stands for a file that is not there. doLoadPictures passes the same empty value
// for pages that get no watermark.
QString ExistingResource(const QString& relative) {
  const QString path = QString::fromStdString(platform::resourcePath(relative.toStdString()).string());
  return framework::FileExists(path) ? path : QString();
}

void frmMain::buildMenuBar() {
  c_.ETMenu = new Panel(this, QStringLiteral("ETMenu"));
  QWidget* bar = c_.ETMenu;
  c_.cmdTask = MakeMenuButton(bar, QStringLiteral("cmdTask"), QStringLiteral("Tas&k"),
                          {60, 30, 855, 330});
  // The ids 0 to 8 are the page numbers in the order of kPages, with 0 for the start page, and 99
  // is the entry that is no page. Moving an entry must not change its id.
  c_.cmdTask->addItem(0, QStringLiteral("Start &Page"));
  c_.cmdTask->addSeparator();
  c_.cmdTask->addItem(1, QStringLiteral("Burn &Data"));
  c_.cmdTask->addItem(2, QStringLiteral("&Backup to Disc"), false);
  c_.cmdTask->addItem(3, QStringLiteral("&Restore Backup Disc"), false);
  c_.cmdTask->addItem(4, QStringLiteral("Co&py Disc"));
  c_.cmdTask->addItem(5, QStringLiteral("&Grab Disc Image"));
  c_.cmdTask->addItem(6, QStringLiteral("Burn Disc &Image"));
  c_.cmdTask->addItem(7, QStringLiteral("&Erase Rewritable Disc"));
  c_.cmdTask->addItem(8, QStringLiteral("&Test Disc"));
  c_.cmdTask->addSeparator();
  c_.cmdTask->addItem(99, QStringLiteral("&Close"));

  c_.cmdProject = MakeMenuButton(bar, QStringLiteral("cmdProject"), QStringLiteral("&Project"),
                             {900, 30, 975, 330});
  c_.cmdProject->addItem(21, QStringLiteral("&Open Project"));
  c_.cmdProject->addItem(22, QStringLiteral("&Save Project"), true, false);

  c_.cmdSettings = MakeMenuButton(bar, QStringLiteral("cmdSettings"), QStringLiteral("&Settings"),
                              {1740, 30, 1335, 330});
  // Ids are unique within one menu only: 1 is also an entry of cmdTask and of cmdHelp, so an id
  // means nothing without its menu.
  c_.cmdSettings->addItem(1, QStringLiteral("&Options..."));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(2, QStringLiteral("Adjust &Loader"));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(3, QStringLiteral("L&anguage"));

  c_.cmdHelp = MakeMenuButton(bar, QStringLiteral("cmdHelp"), QStringLiteral("&Help"),
                          {2940, 30, 795, 330});
  c_.cmdHelp->addItem(1, QStringLiteral("&Contents"), false);
  c_.cmdHelp->addSeparator(false);
  c_.cmdHelp->addItem(2, QStringLiteral("Mirabant &Web Site"), false);
  c_.cmdHelp->addItem(3, QStringLiteral("Send Feedbac&k"), false);
  c_.cmdHelp->addSeparator(false);
  c_.cmdHelp->addItem(4, QStringLiteral("&About..."));
}

void frmMain::buildStatusBar() { BuildStatusBar(this, c_); }

void frmMain::buildStartPage() {
  BuildStartPage(*c_.CTAB, {.getStartedLeft = 6060, .projectNameWidth = 54,
                            .recordColumns = resultColumns(true)},
                 c_);
  // The logo panel spans its holder, which follows the start page's width.
  connect(c_.PBLogo2, &Panel::resized, this, [this] {
    // Taking the label's left offset twice leaves the same margin on the right: a holder 500 wide
    // with the label at 10 gives 480. The banner is painted for one exact size, so it has to be
    // made again after the resize.
    c_.pbLogo->resize(c_.PBLogo2->width() - 2 * c_.pbLogo->x(), c_.pbLogo->height());
    showLogoBanner();
  });
}

// The digits in the keys are page numbers, so TASK02 and TASK03 are left out together with pages 2
// and 3. The second value is the icon name that kPages gives the same page. The number before the
// title and the one before the description are consecutive, as 10 and 11 for Copy Disc.
void frmMain::doSetStartPage() {
  FillStartPane(
      c_,
      {.tasksTip = "Select one of the burning tasks.",
       .tasks = {{"TASK01", "BURNDATA", 4, "Burn Data", "Burn Data", 5,
                  "Burn files and folders to disc or build disc image (.ISO) file."},
                 {"TASK04", "COPYDISC", 10, "Copy Disc", "Copy Disc", 11,
                  "Cluster Duplication - Copy source data disc content to subsequent empty discs."},
                 {"TASK05", "GRABIMAGE", 12, "Grab Disc Image", "Grab Disc Image", 13,
                  "Grab data disc content and save to disc image (.ISO) file."},
                 {"TASK06", "BURNIMAGE", 14, "Burn Disc Image", "Burn Disc Image", 15,
                  "Burn disc image (.ISO) file to discs."},
                 {"TASK07", "ERASER", 16, "Erase Rewritable Disc", "Erase Rewritable Disc", 17,
                  "Erase CD-RW, DVD-RW, or DVD+RW discs."},
                 {"TASK08", "TEST", 18, "Test Disc", "Test Disc", 19,
                  "Test and get disc information."}},
       .optionsCaption = 20});
}

// The task page frames must exist before this runs, because each is used without a null test.
// Their contents must be built too, or the device picture finds no label to go to.
void frmMain::doLoadPictures() {
  using framework::windows::ResourcePicture;
  // A picture that cannot be loaded leaves the logo as it was, and the banner is not redrawn.
  if (const QPixmap logo = ResourcePicture(QStringLiteral("Bin/Logo.png")); !logo.isNull()) {
    logo_ = logo;
    showLogoBanner();
  }
  // The position in this array is the lamp's element number: 0 gray, 1 green, 2 yellow, 3 red. A
  // ball whose file is missing is skipped without shifting the others.
  static const char* const kBalls[StatusLamp::kBalls] = {"Bin/Gray.png", "Bin/Green.png",
                                                         "Bin/Yellow.png", "Bin/Red.png"};
  for (int element = 0; element < StatusLamp::kBalls; ++element)
    if (const QPixmap ball = ResourcePicture(QLatin1String(kBalls[element])); !ball.isNull())
      lamp().setBallPicture(element, ball);
  const QPixmap title = ResourcePicture(QStringLiteral("Bin/Title.png"));
  const QPixmap device = ResourcePicture(QStringLiteral("Bin/Device.png"));
  const QString watermark = ExistingResource(QStringLiteral("Bin/Device2.png"));
  for (int page = 1; page <= kTaskPages; ++page) {
    // Pages 2 and 3 have no contents, so they get the title picture but neither the watermark nor
    // the device picture.
    const bool taskless = page == 2 || page == 3;
    c_.page[page]->setPictures(title, taskless ? QString() : watermark);
    QLabel* picture = pages_.options[page].IMG;
    if (!taskless && picture && !device.isNull()) {
      picture->setFrameShape(QFrame::NoFrame);
      picture->setPixmap(device);
    }
  }
  // Handles the events waiting at this point, such as repaints, before returning. Other handlers
  // of the window can therefore run inside this call.
  QCoreApplication::processEvents();
}

void frmMain::doOpenWebSite() {
  OpenLink(framework::windows::pressmateWindows().webAddress, services_.openUrl);
}

void frmMain::doMailSupport() { OpenLink(MailLink(kSupportMail), services_.openUrl); }

}  // namespace mainwindow
