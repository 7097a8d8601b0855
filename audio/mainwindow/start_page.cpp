// The menu bar, the status bar and the start page of frmMain: their controls, the task pane's
// groups and items, the pictures of the window and the maker's links.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/frm_main_parts.h"
#include "audio/mainwindow/page_controls.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_pane.h"
#include "framework/windows/pictures.h"
#include "framework/windows/windows_profile.h"
#include "platform/program_folder.h"

namespace tunemate {
namespace {

using mainwindow::GridColumn;
using mainwindow::Panel;

}  // namespace

const QString frmMain::kSupportMail = QStringLiteral("support@mirabant.example");

// The columns of the start page's record list and of the task pages' result lists. Their order
// must match ResultColumnFields(), which names the field for each position; a column added or
// moved here needs the same change there.
QList<GridColumn> ResultGridColumns() {
  return {{QStringLiteral("Disc #"), Qt::AlignHCenter, 10},
          {QStringLiteral("Output time"), Qt::AlignLeft, 26},
          {QStringLiteral("Task type"), Qt::AlignLeft, 17},
          {QStringLiteral("Task result"), Qt::AlignLeft, 16},
          {QStringLiteral("CD title"), Qt::AlignLeft, 30},
          {QStringLiteral("Note"), Qt::AlignLeft, 60}};
}

// The item numbers need to be unique within one button only: Settings and Help both use 1 to 3. In
// the rectangles, read as left, top, width and height, a button starts 15 units before the end of
// the one to its left: 60 + 855 = 915 and Project starts at 900, 900 + 975 = 1875 and Settings
// starts at 1860. A changed width therefore moves the buttons that follow.
void frmMain::buildMenuBar() {
  c_.ETMenu = new Panel(this, QStringLiteral("ETMenu"));
  QWidget* bar = c_.ETMenu;
  c_.cmdTask = mainwindow::MakeMenuButton(bar, QStringLiteral("cmdTask"), QStringLiteral("Tas&k"),
                          {60, 30, 855, 330});
  // The numbers 0 to 3 are the page numbers by which kPages is indexed, with the start page as 0.
  // Close takes 99, well clear of them.
  c_.cmdTask->addItem(0, QStringLiteral("Start &Page"));
  c_.cmdTask->addSeparator();
  c_.cmdTask->addItem(1, QStringLiteral("&Burn Audio CD"));
  c_.cmdTask->addItem(2, QStringLiteral("&Rip Audio CD"));
  c_.cmdTask->addItem(3, QStringLiteral("&Erase CD-RW"));
  c_.cmdTask->addSeparator();
  c_.cmdTask->addItem(99, QStringLiteral("&Close"));

  c_.cmdProject = mainwindow::MakeMenuButton(bar, QStringLiteral("cmdProject"), QStringLiteral("&Project"),
                             {900, 30, 975, 330});
  c_.cmdProject->addItem(21, QStringLiteral("&Open Project"));
  c_.cmdProject->addItem(22, QStringLiteral("&Save Project"), true, false);

  c_.cmdSettings = mainwindow::MakeMenuButton(bar, QStringLiteral("cmdSettings"), QStringLiteral("&Settings"),
                              {1860, 30, 1095, 330});
  c_.cmdSettings->addItem(1, QStringLiteral("&Options..."));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(2, QStringLiteral("Adjust &Loader"));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(3, QStringLiteral("L&anguage"));

  c_.cmdHelp = mainwindow::MakeMenuButton(bar, QStringLiteral("cmdHelp"), QStringLiteral("&Help"),
                          {2940, 30, 795, 330});
  c_.cmdHelp->addItem(1, QStringLiteral("&Contents"));
  c_.cmdHelp->addSeparator();
  c_.cmdHelp->addItem(2, QStringLiteral("Mirabant &Web Site"));
  c_.cmdHelp->addItem(3, QStringLiteral("Send Feedbac&k"));
  c_.cmdHelp->addSeparator();
  c_.cmdHelp->addItem(4, QStringLiteral("&About..."));
}

void frmMain::buildStatusBar() { mainwindow::BuildStatusBar(this, c_); }

// The tab widget c_.CTAB must exist by now, as it is dereferenced here.
void frmMain::buildStartPage() {
  mainwindow::BuildStartPage(*c_.CTAB, {.getStartedLeft = 7000, .projectNameWidth = 40,
                                        .recordColumns = ResultGridColumns()},
                             c_);
}

// The picture names and task titles are the same texts that kPages gives the page frames, so a
// renamed picture or task has to be changed in both places.
void frmMain::doSetStartPage() {
  mainwindow::FillStartPane(
      c_, {.tasksTip = "Select one of the Audio CD tasks.",
           .tasks = {{"TASK01", "CDWritter", 4, "Burn Audio CD", "Burn Audio CD", 5,
                      "Create Audio CD which can be played on normal CD players."},
                     {"TASK02", "CDGrabber", 6, "Rip Audio CD", "Rip Audio CD", 7,
                      "Rip audio CD and save audio tracks on your hard disk."},
                     {"TASK03", "ERASER", 8, "Erase CD-RW", "Erase CD-RW", 9,
                      "Erase rewritable CD-RW discs."}},
           .optionsCaption = 10});
}

// Needs the task pages built, since it goes through their frames and picture labels. A picture
// that cannot be loaded leaves its control as it was.
void frmMain::doLoadPictures() {
  using framework::windows::ResourcePicture;
  if (const QPixmap logo = ResourcePicture(QStringLiteral("Bin/Tunemate.png")); !logo.isNull()) {
    // The picture is kept in its full size; the label shows a copy scaled to the label's height,
    // with the width following in proportion.
    logo_ = logo;
    c_.pbLogo->setPixmap(logo_.scaledToHeight(c_.pbLogo->height(), Qt::SmoothTransformation));
  }
  // In the order of the lamp's elements, 0 gray to 3 red.
  static const char* const kBalls[mainwindow::StatusLamp::kBalls] = {
      "Bin/Gray.png", "Bin/Green.png", "Bin/Yellow.png", "Bin/Red.png"};
  for (int element = 0; element < mainwindow::StatusLamp::kBalls; ++element)
    if (const QPixmap ball = ResourcePicture(QLatin1String(kBalls[element])); !ball.isNull())
      lamp().setBallPicture(element, ball);
  const QPixmap title = ResourcePicture(QStringLiteral("Bin/Title.png"));
  const QPixmap device = ResourcePicture(QStringLiteral("Bin/Device.png"));
  // The watermark is handed on as a path, not as a loaded picture, so its existence is tested here
  // and a missing file becomes an empty path.
  const QString watermarkPath = QString::fromStdString(
      platform::resourcePath("Bin/Device2.png").string());
  const QString watermark = framework::FileExists(watermarkPath) ? watermarkPath : QString();
  // Starts at 1 because 0 is the start page. The rip page gets an empty watermark path even when
  // the file exists.
  for (int page = 1; page <= kTaskPages; ++page)
    c_.page[page]->setPictures(title, page == audio::kPageRip ? QString() : watermark);
  for (QLabel* picture : {pages_.burn.IMG, pages_.rip.IMG, pages_.erase.IMG}) {
    if (device.isNull()) continue;
    // The label's frame goes only when there is a picture to take its place.
    picture->setFrameShape(QFrame::NoFrame);
    picture->setPixmap(device);
  }
  // Lets pending events, repaints among them, run before the caller goes on.
  QCoreApplication::processEvents();
}

void frmMain::doOpenWebSite() {
  mainwindow::OpenLink(framework::windows::tunemateWindows().webAddress, services_.openUrl);
}

// The address is first made into a mail link, then opened through the same service as the web
// page.
void frmMain::doMailSupport() {
  mainwindow::OpenLink(mainwindow::MailLink(kSupportMail), services_.openUrl);
}

}  // namespace tunemate
