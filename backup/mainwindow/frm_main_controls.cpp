// The main window's controls and the rules that place them: the menu buttons and the toolbar in
// the top panel, the project list filling the middle panel, the status strip at the bottom.
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include "backup/mainwindow/commands.h"
#include "backup/mainwindow/frm_main.h"
#include "backup/mainwindow/loader_strip.h"
#include "framework/shell/grid.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/placement.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "framework/windows/pictures.h"

namespace backup {
namespace {

using mainwindow::layout::HeightTw;
using mainwindow::layout::Px;
using mainwindow::layout::SetPlace;
using mainwindow::layout::SetWidth;
using mainwindow::layout::Tw;
using mainwindow::layout::WidthTw;

// Positions are in the design's units, which Px and Tw convert from and to pixels. The menu row
// ends at 30 + 315 = 345, just above the toolbar at 360.
constexpr int kMenuTop = 30;
constexpr int kMenuHeight = 315;
constexpr int kToolBarTop = 360;
constexpr int kToolBarHeight = 1065;
// 360 + 1065 = 1425: the top panel ends exactly where the toolbar does, and arrangeWindow starts
// the project list there.
constexpr int kTopPanelHeight = kToolBarTop + kToolBarHeight;
constexpr int kStatusHeight = 480;
// The toolbar starts at -30, so 60 more width makes it pass the panel by 30 on both sides: in a
// panel of 12000 it runs from -30 to 12030, and its side edges stay out of sight.
constexpr int kToolBarWider = 60;

// Makes a button of the menu row; top and height are shared, only left and width differ. The
// object name must match the name used in the text table, which is how the button gets its caption
// in the chosen language.
mainwindow::MenuButton* menuButton(QWidget* parent, const char* name, const char* caption,
                                   int left, int width) {
  auto* button = new mainwindow::MenuButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  SetPlace(button, left, kMenuTop, width, kMenuHeight);
  return button;
}

// Makes a toolbar button with the picture above its text. The standard icon is handed along as the
// fallback for the picture, and the object name ties the button to its caption and tool tip in the
// text table.
QToolButton* toolButton(QWidget* parent, const char* name, const char* caption,
                        const char* picture, QStyle::StandardPixmap fallback, int left,
                        int width) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromUtf8(caption));
  button->setIcon(framework::windows::ResourceIcon(QString::fromLatin1(picture), fallback));
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  SetPlace(button, left, 60, width, 945);  // 420 in the top panel
  return button;
}

}  // namespace

// The item ids are a contract with other code: connectCommands adds the menu's base to them,
// doSetcmdItems enables items by them and the text table names them. Separators have no id, so
// moving one changes nothing, while renumbering an item has to be done in all these places. The
// captions here are English and stand until a language is applied.
void frmMain::buildMenuBar() {
  c_.ETMenu = new mainwindow::Panel(this, QStringLiteral("ETMenu"));
  c_.cmdFile = menuButton(c_.ETMenu, "cmdFile", "&File", 60, 855);
  c_.cmdFile->addItem(1, QStringLiteral("&New Backup Project..."));
  c_.cmdFile->addItem(2, QStringLiteral("&Save As"));
  c_.cmdFile->addSeparator();
  c_.cmdFile->addItem(3, QStringLiteral("Backup Output &Record..."));
  c_.cmdFile->addSeparator();
  // Exit is numbered 99, apart from the running ids, and the text table addresses it by that
  // number too.
  c_.cmdFile->addItem(99, QStringLiteral("&Exit"));
  // This button starts at 840 although cmdFile reaches 60 + 855 = 915. Qt stacks a later sibling
  // on top, so the order of creation decides which one covers the shared strip.
  c_.cmdEdit = menuButton(c_.ETMenu, "cmdEdit", "&Edit", 840, 1095);
  c_.cmdEdit->addItem(1, QStringLiteral("&Delete Backup Project"));
  c_.cmdEdit->addSeparator();
  c_.cmdEdit->addItem(2, QStringLiteral("&Edit Backup Project"));
  c_.cmdEdit->addSeparator();
  c_.cmdEdit->addItem(3, QStringLiteral("&Find..."));
  c_.cmdEdit->addItem(4, QStringLiteral("&Find Next"));
  c_.cmdTask = menuButton(c_.ETMenu, "cmdTask", "&Task", 1800, 1155);
  c_.cmdTask->addItem(1, QStringLiteral("&Backup..."));
  c_.cmdTask->addSeparator();
  c_.cmdTask->addItem(2, QStringLiteral("&Restore..."));
  c_.cmdSettings = menuButton(c_.ETMenu, "cmdSettings", "&Settings", 2820, 1155);
  c_.cmdSettings->addItem(1, QStringLiteral("&Options..."));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(2, QStringLiteral("Adjust &Loader"));
  c_.cmdSettings->addSeparator();
  c_.cmdSettings->addItem(3, QStringLiteral("L&anguage"));
  c_.cmdHelp = menuButton(c_.ETMenu, "cmdHelp", "&Help", 3840, 1155);
  c_.cmdHelp->addItem(1, QStringLiteral("&Contents"));
  c_.cmdHelp->addSeparator();
  c_.cmdHelp->addItem(2, QStringLiteral("Mirabant &Web Site"));
  c_.cmdHelp->addItem(3, QStringLiteral("Send Feedbac&k"));
  c_.cmdHelp->addSeparator();
  c_.cmdHelp->addItem(4, QStringLiteral("&About..."));
}

// The toolbar is a child of the top panel, so its place is relative to that panel. The width of
// 12000 only serves until the panel's first resize, when connectLayout fits it.
void frmMain::buildToolBar() {
  c_.pbToolBar = new mainwindow::Panel(c_.ETMenu, QStringLiteral("pbToolBar"));
  c_.pbToolBar->setBackground(Qt::white);
  SetPlace(c_.pbToolBar, -30, kToolBarTop, 12000, kToolBarHeight);
  QWidget* bar = c_.pbToolBar;
  c_.pbNew = toolButton(bar, "pbNew", "New", "Bin/Tool_New.png", QStyle::SP_FileIcon, 90, 1515);
  c_.pbEdit = toolButton(bar, "pbEdit", "Edit", "Bin/Tool_Edit.png",
                         QStyle::SP_FileDialogDetailedView, 1630, 1515);
  c_.pbDelete = toolButton(bar, "pbDelete", "Delete", "Bin/Tool_Delete.png",
                           QStyle::SP_TrashIcon, 3165, 1530);
  c_.pbBackup = toolButton(bar, "pbBackup", "Backup", "Bin/Tool_Backup.png",
                           QStyle::SP_DriveCDIcon, 4710, 1515);
  c_.pbRestore = toolButton(bar, "pbRestore", "Restore", "Bin/Tool_Restore.png",
                            QStyle::SP_DialogOpenButton, 6250, 1515);
  c_.pbRecord = toolButton(bar, "pbRecord", "Record", "Bin/Tool_Record.png",
                           QStyle::SP_FileDialogContentsView, 7790, 1515);
  c_.pbExit = toolButton(bar, "pbExit", "Exit", "Bin/Tool_Exit.png",
                         QStyle::SP_DialogCloseButton, 9330, 1515);
  // These tips are replaced by texts 8 to 14 of the ToolBar section when a language is applied.
  c_.pbNew->setToolTip(QStringLiteral("Create a new backup project"));
  c_.pbEdit->setToolTip(QStringLiteral("Open and edit backup project"));
  c_.pbDelete->setToolTip(QStringLiteral("Delete selected backup project"));
  c_.pbBackup->setToolTip(QStringLiteral("Burn backup data to disc"));
  c_.pbRestore->setToolTip(QStringLiteral("Restore backup from disc"));
  c_.pbRecord->setToolTip(QStringLiteral("Open Backup output record"));
  c_.pbExit->setToolTip(QStringLiteral("Close the program"));
}

// Builds the strip at the bottom and the hidden record grid. The lamp, label, drive list and
// command menu are made by MakeLoaderStrip inside ETStatus; their pointers are copied to c_
// because the commands and the layout reach the controls only through it.
void frmMain::buildStatusBar() {
  c_.pbStatus = new mainwindow::Panel(this, QStringLiteral("pbStatus"));
  c_.ETStatus = new mainwindow::Panel(c_.pbStatus, QStringLiteral("ETStatus"));
  SetPlace(c_.ETStatus, 0, 0, 12000, kStatusHeight);
  const LoaderStripControls strip = MakeLoaderStrip(*c_.ETStatus);
  c_.DLIGHT = strip.DLIGHT;
  c_.LB2 = strip.LB2;
  c_.DCombo = strip.DCombo;
  c_.cmdCommand = strip.cmdCommand;
  // This grid holds the disc output record as data and is not meant for display. The window is its
  // parent and destroys it.
  c_.vsLog = mainwindow::MakeGrid({QStringLiteral("vsLog"),
                                   {{QStringLiteral("Disc #"), Qt::AlignHCenter, 6},
                                    {QStringLiteral("Output time"), Qt::AlignLeft, 20},
                                    {QStringLiteral("Task Type "), Qt::AlignLeft, 10},
                                    {QStringLiteral("Backup project name"), Qt::AlignLeft, 20},
                                    {QStringLiteral("Volume ID"), Qt::AlignLeft, 12},
                                    {QStringLiteral("Task result "), Qt::AlignLeft, 12},
                                    {QStringLiteral("Disc type"), Qt::AlignLeft, 12},
                                    {QStringLiteral("Note"), Qt::AlignLeft, 30},
                                    {QString(), Qt::AlignLeft, 1},
                                    {QString(), Qt::AlignLeft, 1}},
                                   1, 9.0, true},
                                  this);
  // Without this the grid would appear together with the window, as Qt shows child widgets that
  // were not hidden explicitly.
  c_.vsLog->hide();
}

// Passes size changes on from panel to panel: a new width of ETMenu sets pbMain, ETStatus and the
// toolbar, and the resize of pbMain in turn makes the project list fill it. The handlers look the
// controls up in c_ when they run.
void frmMain::connectLayout() {
  connect(c_.pbMain, &mainwindow::Panel::resized, this, [this] {
    SetPlace(c_.vsProject, 0, 0, WidthTw(c_.pbMain), HeightTw(c_.pbMain));
  });
  connect(c_.ETMenu, &mainwindow::Panel::resized, this, [this] {
    SetWidth(c_.pbMain, WidthTw(c_.ETMenu));
    SetWidth(c_.ETStatus, WidthTw(c_.ETMenu));
    SetWidth(c_.pbToolBar, WidthTw(c_.ETMenu) + kToolBarWider);
  });
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrangeWindow();
}

// Keeps the top panel and the status strip at fixed heights and gives the project list what is
// left. With a height of 8000 the list starts at 1425 and gets 8000 - 1425 - 480 = 6095, ending at
// 7520, where the strip begins.
void frmMain::arrangeWindow() {
  const int width = Tw(this->width());
  const int height = Tw(this->height());
  SetPlace(c_.ETMenu, 0, 0, width, kTopPanelHeight);
  SetPlace(c_.pbStatus, 0, height - kStatusHeight, width, kStatusHeight);
  SetPlace(c_.pbMain, 0, kTopPanelHeight, width, height - kTopPanelHeight - kStatusHeight);
}

}  // namespace backup
