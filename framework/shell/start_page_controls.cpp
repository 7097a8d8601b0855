/*
 * Builds the status bar and the start page from fixed twip positions and fills the task pane with
 * texts of the current language. BuildStartPage must run before FillStartPane, which uses the
 * pane, the options panel and the check boxes that it stored in the shared struct. Resizing is
 * passed on by the panels' resized signals: the left panel stretches the task pane, and the
 * options panel refits its boxes. StartPaneCommand turns the key of a pane item into a command
 * number.
 */
#include "framework/shell/start_page_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/shell/command_bases.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/shell/task_pane.h"

namespace mainwindow {

using layout::Px;

MenuButton* MakeMenuButton(QWidget* parent, const QString& name, const QString& caption,
                           const Place& place) {
  auto* button = new MenuButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(Px(place.left), Px(place.top), Px(place.width), Px(place.height));
  return button;
}

// Parents come before children, since each control is created on one made earlier: the window
// holds pbStatus, that holds ETStatus, and ETStatus holds the lamp, the list and the menu.
void BuildStatusBar(QWidget* window, StatusBarControls& c) {
  c.pbStatus = new Panel(window, QStringLiteral("pbStatus"));
  c.ETStatus = new Panel(c.pbStatus, QStringLiteral("ETStatus"));
  c.ETStatus->setGeometry(0, 0, Px(14265), Px(layout::kStatusBarHeight));
  c.ball = new QLabel(c.ETStatus);
  c.ball->setObjectName(QStringLiteral("BALL"));
  c.ball->setGeometry(Px(90), Px(60), Px(360), Px(360));
  c.ball->setScaledContents(true);
  PageBuilder status(*c.ETStatus);
  c.LB2 = status.label(Indexed(QStringLiteral("LB"), 2), {480, 120, 1605, 225},
                       QStringLiteral("Mirabant Drive"));
  c.DCombo = status.list(QStringLiteral("DCombo"), {2280, 75, 1395, 345});
  c.cmdCommand = MakeMenuButton(c.ETStatus, QStringLiteral("cmdCommand"),
                                QStringLiteral("&Command"), {3720, 75, 2025, 345});
  // The ids follow the items and skip the separators, so the drive commands run from 1 to 5
  // without a gap.
  c.cmdCommand->addItem(1, QStringLiteral("Re&move Disc"));
  c.cmdCommand->addSeparator();
  c.cmdCommand->addItem(2, QStringLiteral("&Close Tray"));
  c.cmdCommand->addItem(3, QStringLiteral("&Eject"));
  c.cmdCommand->addItem(4, QStringLiteral("&Load Disc"));
  c.cmdCommand->addSeparator();
  c.cmdCommand->addItem(5, QStringLiteral("&Reset"));
}

namespace {

void buildGetStarted(const StartPageLook& look, StartPageControls& c) {
  c.GetStarted = new Panel(c.ETRight, QStringLiteral("GetStarted"));
  c.GetStarted->setGeometry(Px(look.getStartedLeft), Px(1665), Px(3255), Px(675));
  // This caption is stored but not drawn, as the second argument is left at false; the words on
  // screen come from the label below.
  c.GetStarted->setCaption(QStringLiteral("get started"));
  c.GetStarted2 = new QLabel(QStringLiteral("get started"), c.GetStarted);
  c.GetStarted2->setObjectName(QStringLiteral("GetStarted2"));
  c.GetStarted2->setGeometry(0, 0, Px(3255), Px(375));
  c.GetStarted2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Plain text keeps Qt from reading a text that looks like markup as rich text.
  c.GetStarted2->setTextFormat(Qt::PlainText);
  c.GetStarted2->setAutoFillBackground(true);
  QFont started = c.GetStarted2->font();
  started.setPointSizeF(14);
  started.setItalic(true);
  started.setBold(true);
  c.GetStarted2->setFont(started);
}

void buildLists(const StartPageLook& look, StartPageControls& c) {
  c.cmdPRJ = MakeMenuButton(c.ETRight, QStringLiteral("cmdPRJ"), QStringLiteral("Recent &Project"),
                            {120, 2190, 3645, 360});
  // These ids must stay equal to RecentProjectList::MenuItem, where 1 opens and 2 clears.
  c.cmdPRJ->addItem(1, QStringLiteral("&Open"));
  c.cmdPRJ->addSeparator();
  c.cmdPRJ->addItem(2, QStringLiteral("&Clear All"));
  // The column order is a contract with RecentProjectList, which writes the name to column 0, the
  // task type to 1 and the path to 2, and reads the path back from there to open a project.
  c.vsPRJ = MakeGrid({QStringLiteral("vsPRJ"),
                      {{QStringLiteral("Project name"), Qt::AlignLeft, look.projectNameWidth},
                       {QStringLiteral("Task type"), Qt::AlignLeft, 19},
                       {QStringLiteral("File path"), Qt::AlignLeft, 10}},
                      1, 9.0, true},
                     c.ETRight);
  c.vsPRJ->setGeometry(Px(120), Px(2540), Px(9420), Px(1695));
  // The file path, being the last column, takes whatever width the others leave.
  c.vsPRJ->horizontalHeader()->setStretchLastSection(true);

  c.cmdLOG = MakeMenuButton(c.ETRight, QStringLiteral("cmdLOG"),
                            QStringLiteral("Disc Output Tu&b"), {120, 4380, 3645, 360});
  c.cmdLOG->addItem(1, QStringLiteral("&Print"));
  c.cmdLOG->addItem(2, QStringLiteral("&Export"));
  c.cmdLOG->addSeparator();
  c.cmdLOG->addItem(3, QStringLiteral("&Clear All"));
  c.vsLOG = MakeGrid({QStringLiteral("vsLOG"), look.recordColumns, 1, 9.0, true}, c.ETRight);
  c.vsLOG->setGeometry(Px(120), Px(4735), Px(9435), Px(2835));
}

/// The pane keeps its designed width whatever the system's type: a caption that would not fit
/// its box is set in smaller type, down to a legible size.
void fitCaption(QCheckBox& box, int room) {
  constexpr double kSmallestPoints = 6.5;
  // Each fit starts again from the parent's type and not from the box's last size, so that a
  // caption made smaller grows back when the pane gets wider.
  QFont type = box.parentWidget()->font();
  box.setFont(type);
  // The hint follows the current font, so the type must be set on the box before each new test.
  // The next size is checked before it is used: from 9 points the steps are 8.5, 8 and so on to
  // 6.5, where the loop ends even if the caption is still too wide. A font sized in pixels reports
  // -1 points and is left alone.
  while (box.sizeHint().width() > room && type.pointSizeF() - 0.5 >= kSmallestPoints) {
    type.setPointSizeF(type.pointSizeF() - 0.5);
    box.setFont(type);
  }
}

void buildOptions(StartPageControls& c) {
  c.ETOptions = new Panel(c.startPage, QStringLiteral("ETOptions"));
  c.ETOptions->resize(Px(3675), Px(915));
  // With the height fixed, a later resize can change only the width.
  c.ETOptions->setFixedHeight(Px(915));
  // The panel starts out hidden on the page; FillStartPane hands it to the task pane.
  c.ETOptions->hide();
  PageBuilder options(*c.ETOptions);
  c.OPChk[0] = options.check(Indexed(QStringLiteral("OPChk"), 0), {15, 30, 3075, 375},
                             QStringLiteral("Play sound when task done/abort"));
  c.OPChk[1] = options.check(Indexed(QStringLiteral("OPChk"), 1), {15, 480, 3075, 375},
                             QStringLiteral("Separate bad disc from output tub"));
  Panel* holder = c.ETOptions;
  // The lambda keeps its own copy of the box pointers, so both boxes must exist by now, and the
  // struct itself need not outlive the connection.
  QObject::connect(holder, &Panel::resized, holder, [holder, boxes = c.OPChk] {
    for (QCheckBox* box : boxes) {
      // The room runs from the box's left edge to the panel's right edge: a panel 240 pixels wide
      // with a box at 1 leaves 239.
      const int room = holder->width() - box->x();
      box->resize(room, box->height());
      fitCaption(*box, room);
    }
  });
}

}  // namespace

void BuildStartPage(QTabWidget& tabs, const StartPageLook& look, StartPageControls& c) {
  c.startPage = new Panel(nullptr, Indexed(QStringLiteral("pbPage"), 0));
  // The page is created without a parent and the tab widget takes it over here. addTab appends, so
  // this has to run before other tabs are added if the page is to be the first.
  tabs.addTab(c.startPage, QStringLiteral("Start Page"));
  c.ETLeft = new Panel(c.startPage, QStringLiteral("ETLeft"));
  c.EXBar = new TaskPane(c.ETLeft);
  Panel* left = c.ETLeft;
  TaskPane* pane = c.EXBar;
  // The pane is the receiver, so the connection ends when the pane is destroyed.
  QObject::connect(left, &Panel::resized, pane, [left, pane] { pane->setGeometry(left->rect()); });

  c.ETRight = new Panel(c.startPage, QStringLiteral("ETRight"));
  c.PBLogo2 = new Panel(c.ETRight, QStringLiteral("PBLogo2"));
  c.PBLogo2->setGeometry(Px(120), Px(105), Px(9195), Px(1935));
  c.pbLogo = new QLabel(c.PBLogo2);
  c.pbLogo->setObjectName(QStringLiteral("pbLogo"));
  c.pbLogo->setGeometry(Px(120), Px(30), Px(7995), Px(1905));
  c.pbLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // Qt stacks later siblings higher. The logo panel reaches down to 105 + 1935 = 2040 twips and
  // GetStarted begins at 1665, so it must be built after the logo to lie over it.
  buildGetStarted(look, c);
  buildLists(look, c);
  buildOptions(c);
}

void FillStartPane(StartPageControls& c, const StartPaneDesign& design) {
  const QString section = QStringLiteral("Start_Page");
  const int language = framework::G().gLangIndex;
  const bool noTips = language == 3 || language == 5 || language == 6;
  auto text = [&](int number, const char* english) {
    return framework::GetLangText(section, number, QString::fromUtf8(english));
  };
  auto tip = [&](int number, const char* english) {
    return noTips ? QString() : text(number, english);
  };
  TaskPane& pane = *c.EXBar;
  // Emptying the pane first lets the routine run again, for example after a change of language,
  // without doubling the groups.
  pane.clear();
  pane.addGroup(QStringLiteral("TASK"), text(2, "Select Task"), QStringLiteral("EXPLORERBAR"),
                tip(3, design.tasksTip));
  for (const StartPaneTask& item : design.tasks)
    pane.addItem(QLatin1String(item.key), text(item.caption, item.english),
                 QLatin1String(item.icon), tip(item.caption, item.tipTitle),
                 tip(item.tipText, item.tipEnglish));

  // The three numbers follow one another: with 20 here, the group uses 20, "More options..." and
  // its tip title 21, and the tip text 22.
  const int options = design.optionsCaption;
  pane.addGroup(QStringLiteral("OPTIONS"), text(options, "Options"), QStringLiteral("STAR"), {});
  // Gives the panel the pane's own colour, so that the boxes do not stand out from the group
  // around them.
  c.ETOptions->setBackground(pane.colour(TaskPane::kPanelColour));
  for (int element = 0; element < 2; ++element) {
    QCheckBox* box = c.OPChk[static_cast<std::size_t>(element)];
    // Boxes 0 and 1 take numbers 3 and 4 of the section "Options", not of "Start_Page".
    box->setText(framework::GetLangText(QStringLiteral("Options"), 3 + element, box->text()));
  }
  pane.addPanelItem(QStringLiteral("OPTIONS"), c.ETOptions);
  pane.addItem(QStringLiteral("MORE"), text(options + 1, "More options..."), {},
               tip(options + 1, "More Options"), tip(options + 2, "Open Options Window."));
}

int StartPaneCommand(const QString& key) {
  if (key == QLatin1String("MORE")) return command_base::kSettings + 1;
  if (!key.startsWith(QLatin1String("TASK"))) return 0;
  bool number = false;
  // Leading zeros do no harm, as the number is read as decimal: "TASK08" gives page 8. "TASK"
  // alone, "TASK0", "TASK-1" and "TASKx" all end in 0, which stands for no command.
  const int page = key.mid(4).toInt(&number);
  return number && page > 0 ? command_base::kTask + page : 0;
}

}  // namespace mainwindow
