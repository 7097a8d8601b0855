// The menu bar, the status bar and the start page of frmMain: their controls, the task pane's
// groups and items, the pictures of the window and the maker's links.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/frm_main_parts.h"
#include "audio/mainwindow/page_controls.h"
#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/shell/grid.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/panel.h"
#include "framework/shell/status_lamp.h"
#include "framework/shell/task_pane.h"
#include "framework/windows/pictures.h"
#include "framework/windows/windows_profile.h"
#include "platform/program_folder.h"

namespace tunemate {
namespace {

using mainwindow::GridColumn;
using mainwindow::Indexed;
using mainwindow::MenuButton;
using mainwindow::PageBuilder;
using mainwindow::Panel;
using mainwindow::Place;
using mainwindow::TaskPane;
using mainwindow::layout::Px;

MenuButton* menuButton(QWidget* parent, const QString& name, const QString& caption,
                       const Place& place) {
  auto* button = new MenuButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(Px(place.left), Px(place.top), Px(place.width), Px(place.height));
  return button;
}

/// Language numbers whose task pane shows no tips: Traditional and Simplified Chinese, Japanese.
bool showsNoTips(int language) { return language == 3 || language == 5 || language == 6; }

}  // namespace

const QString frmMain::kSupportMail = QStringLiteral("support@mirabant.example");

QList<GridColumn> ResultGridColumns() {
  return {{QStringLiteral("Disc #"), Qt::AlignHCenter, 10},
          {QStringLiteral("Output time"), Qt::AlignLeft, 26},
          {QStringLiteral("Task type"), Qt::AlignLeft, 17},
          {QStringLiteral("Task result"), Qt::AlignLeft, 16},
          {QStringLiteral("CD title"), Qt::AlignLeft, 30},
          {QStringLiteral("Note"), Qt::AlignLeft, 60}};
}

void frmMain::buildMenuBar() {
  c_.ETMenu = new Panel(this, QStringLiteral("ETMenu"));
  QWidget* bar = c_.ETMenu;
  c_.cmdTask = menuButton(bar, QStringLiteral("cmdTask"), QStringLiteral("Tas&k"),
                          {60, 30, 855, 330});
  c_.cmdTask->addItem(0, QStringLiteral("Start &Page"));
  c_.cmdTask->addSeparator();
  c_.cmdTask->addItem(1, QStringLiteral("&Burn Audio CD"));
  c_.cmdTask->addItem(2, QStringLiteral("&Rip Audio CD"));
  c_.cmdTask->addItem(3, QStringLiteral("&Erase CD-RW"));
  c_.cmdTask->addSeparator();
  c_.cmdTask->addItem(99, QStringLiteral("&Close"));

  c_.cmdProject = menuButton(bar, QStringLiteral("cmdProject"), QStringLiteral("&Project"),
                             {900, 30, 975, 330});
  c_.cmdProject->addItem(21, QStringLiteral("&Open Project"));
  c_.cmdProject->addItem(22, QStringLiteral("&Save Project"), true, false);

  c_.cmdSettings = menuButton(bar, QStringLiteral("cmdSettings"), QStringLiteral("&Settings"),
                              {1860, 30, 1095, 330});
  c_.cmdSettings->addItem(1, QStringLiteral("&Options..."));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(2, QStringLiteral("Adjust &Loader"));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(3, QStringLiteral("L&anguage"));

  c_.cmdHelp = menuButton(bar, QStringLiteral("cmdHelp"), QStringLiteral("&Help"),
                          {2940, 30, 795, 330});
  c_.cmdHelp->addItem(1, QStringLiteral("&Contents"));
  c_.cmdHelp->addSeparator();
  c_.cmdHelp->addItem(2, QStringLiteral("Mirabant &Web Site"));
  c_.cmdHelp->addItem(3, QStringLiteral("Send Feedbac&k"));
  c_.cmdHelp->addSeparator();
  c_.cmdHelp->addItem(4, QStringLiteral("&About..."));
}

void frmMain::buildStatusBar() {
  c_.pbStatus = new Panel(this, QStringLiteral("pbStatus"));
  c_.ETStatus = new Panel(c_.pbStatus, QStringLiteral("ETStatus"));
  c_.ETStatus->setGeometry(0, 0, Px(14265), Px(mainwindow::layout::kStatusBarHeight));
  c_.ball = new QLabel(c_.ETStatus);
  c_.ball->setObjectName(QStringLiteral("BALL"));
  c_.ball->setGeometry(Px(90), Px(60), Px(360), Px(360));
  c_.ball->setScaledContents(true);
  PageBuilder status(*c_.ETStatus);
  c_.LB2 = status.label(Indexed(QStringLiteral("LB"), 2), {480, 120, 1605, 225},
                        QStringLiteral("Mirabant Drive"));
  c_.DCombo = status.list(QStringLiteral("DCombo"), {2280, 75, 1395, 345});
  c_.cmdCommand = menuButton(c_.ETStatus, QStringLiteral("cmdCommand"),
                             QStringLiteral("&Command"), {3720, 75, 2025, 345});
  c_.cmdCommand->addItem(1, QStringLiteral("Re&move Disc"));
  c_.cmdCommand->addSeparator();
  c_.cmdCommand->addItem(2, QStringLiteral("&Close Tray"));
  c_.cmdCommand->addItem(3, QStringLiteral("&Eject"));
  c_.cmdCommand->addItem(4, QStringLiteral("&Load Disc"));
  c_.cmdCommand->addSeparator();
  c_.cmdCommand->addItem(5, QStringLiteral("&Reset"));
}

void frmMain::buildStartPage() {
  c_.startPage = new Panel(nullptr, Indexed(QStringLiteral("pbPage"), 0));
  c_.CTAB->addTab(c_.startPage, QStringLiteral("Start Page"));
  c_.ETLeft = new Panel(c_.startPage, QStringLiteral("ETLeft"));
  c_.EXBar = new TaskPane(c_.ETLeft);
  connect(c_.ETLeft, &Panel::resized, this,
          [this] { c_.EXBar->setGeometry(c_.ETLeft->rect()); });

  c_.ETRight = new Panel(c_.startPage, QStringLiteral("ETRight"));
  c_.PBLogo2 = new Panel(c_.ETRight, QStringLiteral("PBLogo2"));
  c_.PBLogo2->setGeometry(Px(120), Px(105), Px(9195), Px(1935));
  c_.pbLogo = new QLabel(c_.PBLogo2);
  c_.pbLogo->setObjectName(QStringLiteral("pbLogo"));
  c_.pbLogo->setGeometry(Px(120), Px(30), Px(7995), Px(1905));
  c_.pbLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  c_.GetStarted = new Panel(c_.ETRight, QStringLiteral("GetStarted"));
  c_.GetStarted->setGeometry(Px(7000), Px(1665), Px(3255), Px(675));
  c_.GetStarted->setCaption(QStringLiteral("get started"));
  c_.GetStarted2 = new QLabel(QStringLiteral("get started"), c_.GetStarted);
  c_.GetStarted2->setObjectName(QStringLiteral("GetStarted2"));
  c_.GetStarted2->setGeometry(0, 0, Px(3255), Px(375));
  c_.GetStarted2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  c_.GetStarted2->setTextFormat(Qt::PlainText);
  c_.GetStarted2->setAutoFillBackground(true);
  QFont started = c_.GetStarted2->font();
  started.setPointSizeF(14);
  started.setItalic(true);
  started.setBold(true);
  c_.GetStarted2->setFont(started);

  c_.cmdPRJ = menuButton(c_.ETRight, QStringLiteral("cmdPRJ"), QStringLiteral("Recent &Project"),
                         {120, 2190, 3645, 360});
  c_.cmdPRJ->addItem(1, QStringLiteral("&Open"));
  c_.cmdPRJ->addSeparator();
  c_.cmdPRJ->addItem(2, QStringLiteral("&Clear All"));
  c_.vsPRJ = mainwindow::MakeGrid({QStringLiteral("vsPRJ"),
                                   {{QStringLiteral("Project name"), Qt::AlignLeft, 40},
                                    {QStringLiteral("Task type"), Qt::AlignLeft, 19},
                                    {QStringLiteral("File path"), Qt::AlignLeft, 10}},
                                   1, 9.0, true},
                                  c_.ETRight);
  c_.vsPRJ->setGeometry(Px(120), Px(2540), Px(9420), Px(1695));
  c_.vsPRJ->horizontalHeader()->setStretchLastSection(true);

  c_.cmdLOG = menuButton(c_.ETRight, QStringLiteral("cmdLOG"), QStringLiteral("Disc Output Tu&b"),
                         {120, 4380, 3645, 360});
  c_.cmdLOG->addItem(1, QStringLiteral("&Print"));
  c_.cmdLOG->addItem(2, QStringLiteral("&Export"));
  c_.cmdLOG->addSeparator();
  c_.cmdLOG->addItem(3, QStringLiteral("&Clear All"));
  c_.vsLOG = mainwindow::MakeGrid({QStringLiteral("vsLOG"), ResultGridColumns(), 1, 9.0, true},
                                  c_.ETRight);
  c_.vsLOG->setGeometry(Px(120), Px(4735), Px(9435), Px(2835));

  c_.ETOptions = new Panel(c_.startPage, QStringLiteral("ETOptions"));
  c_.ETOptions->resize(Px(3675), Px(915));
  c_.ETOptions->setFixedHeight(Px(915));
  c_.ETOptions->hide();
  connect(c_.ETOptions, &Panel::resized, this, [this] {
    for (QCheckBox* box : c_.OPChk) box->resize(c_.ETOptions->width() - box->x(), box->height());
  });
  PageBuilder options(*c_.ETOptions);
  c_.OPChk[0] = options.check(Indexed(QStringLiteral("OPChk"), 0), {15, 30, 3075, 375},
                              QStringLiteral("Play sound when task done/abort"));
  c_.OPChk[1] = options.check(Indexed(QStringLiteral("OPChk"), 1), {15, 480, 3075, 375},
                              QStringLiteral("Separate bad disc from output tub"));

  connect(c_.EXBar, &TaskPane::itemClicked, this, [this](const QString& key) {
    static const QHash<QString, int> commands = {{QStringLiteral("TASK01"), 101},
                                                 {QStringLiteral("TASK02"), 102},
                                                 {QStringLiteral("TASK03"), 103},
                                                 {QStringLiteral("MORE"), 201}};
    if (const auto found = commands.constFind(key); found != commands.cend()) doTask(*found);
  });
}

void frmMain::doSetStartPage() {
  const QString section = QStringLiteral("Start_Page");
  const bool noTips = showsNoTips(framework::G().gLangIndex);
  auto text = [&](int number, const char* english) {
    return framework::GetLangText(section, number, QString::fromUtf8(english));
  };
  auto tip = [&](int number, const char* english) {
    return noTips ? QString() : text(number, english);
  };
  TaskPane& pane = *c_.EXBar;
  pane.clear();
  pane.addGroup(QStringLiteral("TASK"), text(2, "Select Task"), QStringLiteral("EXPLORERBAR"),
                tip(3, "Select one of the Audio CD tasks."));
  struct TaskItem {
    const char* key;
    const char* icon;
    int caption;
    const char* english;
    int tipText;
    const char* tipEnglish;
  };
  static constexpr TaskItem kItems[] = {
      {"TASK01", "CDWritter", 4, "Burn Audio CD", 5,
       "Create Audio CD which can be played on normal CD players."},
      {"TASK02", "CDGrabber", 6, "Rip Audio CD", 7,
       "Rip audio CD and save audio tracks on your hard disk."},
      {"TASK03", "ERASER", 8, "Erase CD-RW", 9, "Erase rewritable CD-RW discs."},
  };
  for (const TaskItem& item : kItems)
    pane.addItem(QLatin1String(item.key), text(item.caption, item.english),
                 QLatin1String(item.icon), tip(item.caption, item.english),
                 tip(item.tipText, item.tipEnglish));

  pane.addGroup(QStringLiteral("OPTIONS"), text(10, "Options"), QStringLiteral("STAR"), {});
  c_.ETOptions->setBackground(pane.colour(TaskPane::kPanelColour));
  const QString options = QStringLiteral("Options");
  for (int element = 0; element < 2; ++element) {
    QCheckBox* box = c_.OPChk[element];
    box->setText(framework::GetLangText(options, 3 + element, box->text()));
  }
  pane.addPanelItem(QStringLiteral("OPTIONS"), c_.ETOptions);
  pane.addItem(QStringLiteral("MORE"), text(11, "More options..."), {},
               tip(11, "More Options"), tip(12, "Open Options Window."));
}

void frmMain::onOptionBoxClicked() {
  framework::AppState& s = framework::G();
  s.gPlaySound = c_.OPChk[0]->isChecked();
  s.gSeparateBadDisc = c_.OPChk[1]->isChecked();
}

void frmMain::doLoadPictures() {
  using framework::windows::ResourcePicture;
  if (const QPixmap logo = ResourcePicture(QStringLiteral("Bin/Tunemate.png")); !logo.isNull()) {
    logo_ = logo;
    c_.pbLogo->setPixmap(logo_.scaledToHeight(c_.pbLogo->height(), Qt::SmoothTransformation));
  }
  static const char* const kBalls[mainwindow::StatusLamp::kBalls] = {
      "Bin/Gray.png", "Bin/Green.png", "Bin/Yellow.png", "Bin/Red.png"};
  for (int element = 0; element < mainwindow::StatusLamp::kBalls; ++element)
    if (const QPixmap ball = ResourcePicture(QLatin1String(kBalls[element])); !ball.isNull())
      lamp().setBallPicture(element, ball);
  const QPixmap title = ResourcePicture(QStringLiteral("Bin/Title.png"));
  const QPixmap device = ResourcePicture(QStringLiteral("Bin/Device.png"));
  const QString watermarkPath = QString::fromStdString(
      platform::resourcePath("Bin/Device2.png").string());
  const QString watermark = framework::FileExists(watermarkPath) ? watermarkPath : QString();
  for (int page = 1; page <= kTaskPages; ++page)
    c_.page[page]->setPictures(title, page == audio::kPageRip ? QString() : watermark);
  for (QLabel* picture : {pages_.burn.IMG, pages_.rip.IMG, pages_.erase.IMG}) {
    if (device.isNull()) continue;
    picture->setFrameShape(QFrame::NoFrame);
    picture->setPixmap(device);
  }
  QCoreApplication::processEvents();
}

void frmMain::doOpenWebSite() {
  mainwindow::OpenLink(framework::windows::tunemateWindows().webAddress, services_.openUrl);
}

void frmMain::doMailSupport() {
  mainwindow::OpenLink(mainwindow::MailLink(kSupportMail), services_.openUrl);
}

}  // namespace tunemate
