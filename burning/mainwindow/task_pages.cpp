// The eight task pages of frmMain: the design of each page's frame and what each page builds
// into the steps before its run step.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "burning/mainwindow/pressmate_lists.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/panel.h"
#include "framework/shell/text_filters.h"

namespace mainwindow {
namespace {

using layout::Px;

// `steps` has room for three titles, and kStepsOfPage tells how many of them a page uses. Entries
// left out are null pointers.
struct PageDesign {
  const char* tab;
  const char* title;
  const char* description;
  const char* steps[3];
  const char* icon;
};

// Index = page; element 0 is the start page.
const PageDesign kPages[kTaskPages + 1] = {
    {"Start Page", "", "", {}, ""},
    {"Burn Data", "Burn Data", "Burn files and folders to disc or build disc image (.ISO) file.",
     {"Step 1. Edit Disc", "Step 2. Option", "Step 3. Burn"}, "BURNDATA"},
    {"Backup to Disc", "Backup to Disc", "Burn backup files and folders to discs.",
     {"Step 1. Option", "Step 2. Backup"}, "EXPLORERBAR"},
    {"Restore Backup Disc", "Restore Backup Disc",
     "Select and restore files or folders from backup discs.",
     {"Step 1. Option", "Step 2. Restore"}, "EXPLORERBAR"},
    {"Copy Disc", "Copy Disc",
     "Cluster Duplication - Copy source data disc content to subsequent empty discs.",
     {"Step 1. Option", "Step 2. Copy"}, "COPYDISC"},
    {"Grab Disc Image", "Grab Disc Image",
     "Grab data disc content and save to disc image (.ISO) file.",
     {"Step 1. Set Disc", "Step 2. Grab Image"}, "GRABIMAGE"},
    {"Burn Disc Image", "Burn Disc Image", "Burn disc image (.ISO) file to discs.",
     {"Step 1. Select Image", "Step 2. Option", "Step 3. Burn Image"}, "BURNIMAGE"},
    {"Erase Rewritable Disc", "Erase Rewritable Disc", "Erase CD-RW, DVD-RW, or DVD+RW discs.",
     {"Step 1. Option", "Step 2. Erase"}, "ERASER"},
    {"Test Disc", "Test Disc", "Test and get disc information.",
     {"Step 1. Option", "Step 2. Test"}, "TEST"},
};

// The sizes and positions in this file are design units. PageBuilder takes them as they are, while
// direct calls of Qt geometry functions need Px() around each value.
constexpr int kListHeight = 345;
constexpr int kRowHeight = 300;
constexpr int kButtonHeight = 400;
constexpr int kOptionPanelWidth = 11055;
constexpr int kOptionPanelHeight = 4935;
constexpr int kFrameLeft = 1800;  // right of the device picture

// `page` indexes kPages and kStepsOfPage without a check, so it must lie within 0 to kTaskPages.
TaskPageDesign frameDesign(int page) {
  const PageDesign& design = kPages[page];
  QStringList steps;
  // The count in kStepsOfPage must not exceed the three entries of `steps`. It should also agree
  // with the titles given: a count of 3 on a page with two titles would add a step with an empty
  // title.
  for (int step = 0; step < kStepsOfPage[page]; ++step)
    steps << QString::fromUtf8(design.steps[step]);
  // The result columns and the result fields are handed over separately but describe the same
  // seven cells, so a column added to one has to be added to the other at the same place. The
  // button panel sits 60 units higher on pages 2 to 4 than on the rest.
  return {.page = page,
          .title = QString::fromUtf8(design.title),
          .description = QString::fromUtf8(design.description),
          .steps = steps,
          .icon = QString::fromLatin1(design.icon),
          .buttonPanelTop = page >= 2 && page <= 4 ? 7800 : 7860,
          .resultColumns = ResultGridColumns(false),
          .resultLayout = ResultColumnFields(),
          .resultPrint = PressmateResultListPrint(),
          .eventPrint = PressmateEventListPrint()};
}

// The step is the panel's parent and deletes it, so the pointers kept elsewhere last as long as
// the page. The index is the page number, except on page 6, whose two panels are 61 and 62.
Panel* optionPanel(QWidget& step, int index, int width = kOptionPanelWidth,
                   int height = kOptionPanelHeight) {
  auto* panel = new Panel(&step, Indexed(QStringLiteral("ETOption"), index));
  panel->resize(Px(width), Px(height));
  return panel;
}

// Starts at kFrameLeft to stay clear of the device picture. The width has to fit the panel: 1800 +
// 9100 = 10900 on the usual 11055, and 1800 + 9200 = 11000 on the Grab Disc Image page's 11175.
QLabel* instruction(PageBuilder& b, int index, int width, const char* text) {
  return b.label(Indexed(QStringLiteral("DESC"), index), {kFrameLeft, 120, width, 600},
                 QString::fromUtf8(text), true);
}

// These object names are also lookup keys: task_host_window.cpp finds controls by the same name
// and index. Renaming one here raises no error there; the option just reads as 0, empty or not
// ticked.
QString named(const char* name, int page) { return Indexed(QString::fromLatin1(name), page); }

struct SpeedLists {
  QComboBox* dvd;
  QComboBox* cd;
};

/// A speed row: the label, then the small "DVD" and "CD" labels each before its list.
SpeedLists speedRow(PageBuilder& b, int top, int labelIndex, const char* label,
                    const char* listName, int page) {
  // The list name is a stem to which the disc kind is added: "WriteSpeed" on page 4 gives the
  // lists WriteSpeedDVD and WriteSpeedCD, both with index 4.
  const QString kind = QString::fromLatin1(listName);
  b.label(Indexed(QStringLiteral("DESC"), labelIndex), {300, top, 1700, kRowHeight},
          QString::fromUtf8(label));
  // The two small labels have no index in their names. Copy Disc has two speed rows, so there the
  // names occur twice and cannot identify one label.
  b.label(QStringLiteral("DVD"), {2100, top, 500, kRowHeight}, QStringLiteral("DVD"));
  // A list is 345 high and its label 300, so starting the list 30 higher puts their middles nearly
  // level: 142.5 and 150 below `top`.
  QComboBox* dvd =
      b.list(Indexed(kind + QStringLiteral("DVD"), page), {2600, top - 30, 1200, kListHeight});
  b.label(QStringLiteral("CD"), {4000, top, 400, kRowHeight}, QStringLiteral("CD"));
  QComboBox* cd =
      b.list(Indexed(kind + QStringLiteral("CD"), page), {4400, top - 30, 1200, kListHeight});
  return {dvd, cd};
}

// The label is returned along with the list because some callers store the two as a pair in
// pages_.labelled.
struct LabelledList {
  QLabel* label;
  QComboBox* list;
};

// The list begins 100 units after the label ends: with `left` at 300 the label covers 300 to 3900
// and the list starts at 4000. A longer caption has to fit into the 3600 units of the label.
LabelledList labelledList(PageBuilder& b, int top, int labelIndex, const char* label,
                          const QString& listName, int left = 300, int listWidth = 1200) {
  QLabel* caption = b.label(Indexed(QStringLiteral("DESC"), labelIndex),
                            {left, top, 3600, kRowHeight}, QString::fromUtf8(label));
  return {caption, b.list(listName, {left + 3700, top - 30, listWidth, kListHeight})};
}

/// The write options of a page that burns (Burn Data, Burn Disc Image).
QLabel* burnOptions(PageBuilder& f, PageOptionControls& options, int page, int top,
                    int speedLabel, int stopLabel, const char* finalizeText) {
  // All rows are placed relative to `top`, and the last one starts at top + 1770. The speed row
  // stands at the group's edge, while the boxes below it are indented to 600.
  const SpeedLists speeds = speedRow(f, top, speedLabel, "Write speed:", "WriteSpeed", page);
  options.WriteSpeedDVD = speeds.dvd;
  options.WriteSpeedCD = speeds.cd;
  options.TestWrite = f.check(named("TestWrite", page), {600, top + 420, 3000, kRowHeight},
                              QStringLiteral("&Test write"));
  options.Finalize = f.check(named("Finalize", page), {600, top + 750, 6500, kRowHeight},
                             QString::fromUtf8(finalizeText));
  options.ImportSession = f.check(named("ImportSession", page), {600, top + 1080, 6500, kRowHeight},
                                  QStringLiteral("Import pre&vious sessions"));
  options.AutoErase = f.check(named("AutoErase", page), {600, top + 1410, 6500, kRowHeight},
                              QStringLiteral("Automatically erase non-empty &rewritable disc"));
  const LabelledList stop =
      labelledList(f, top + 1770, stopLabel, "Stop task on disc burning error counted:",
                   named("StopTask", page), 600, 900);
  options.StopTask = stop.list;
  // The other controls reach the caller through `options`. This label has no place there, so it is
  // returned for the caller to pair with the StopTask list.
  return stop.label;
}

}  // namespace

// Built once on the first call and then shared, so the reference stays valid until the program
// ends. The order is that of ResultGridColumns().
const framework::tasks::ResultLayout& ResultColumnFields() {
  using Field = framework::tasks::TaskResultRow::Field;
  static const framework::tasks::ResultLayout layout{
      {Field::DiscNumber, Field::OutputTime, Field::TaskType, Field::TaskResult, Field::DiscType,
       Field::VolumeId, Field::Note}};
  return layout;
}

void frmMain::buildTaskPage(int page) {
  auto* frame = new TaskPageFrame(frameDesign(page), *this, *services_.prompt);
  // The tab widget becomes the frame's parent and so its owner; the pointers kept below do not own
  // it.
  c_.CTAB->addTab(frame, QString::fromUtf8(kPages[page].tab));
  c_.page[page] = frame;
  addTaskPage(frame);
  // Comes last because it needs the step widgets that the frame created in its constructor.
  buildTaskContents(*frame);
}

// Fills the steps before the run step and stores the controls in pages_, from where pageOptions
// reads them when a task runs. A page sets just the pointers of the controls it offers, and the
// reader tests the optional ones for null. Call it once per page: a second call would create the
// controls again and add further entries to the centring and label lists.
void frmMain::buildTaskContents(TaskPageFrame& frame) {
  const int page = frame.page();
  PageOptionControls& options = pages_.options[page];
  switch (page) {
    // Two steps are filled here: the first edits the discs and their contents, the second holds
    // the burn and ISO options. The copies and total controls stand on the first step but belong
    // to `options` like the rest.
    case 1: {
      DataPageControls& data = pages_.data;
      PageBuilder b(frame.inputStep(0));
      data.DESC21 = b.label(named("DESC", 21), {180, 120, 6300, kRowHeight},
                            QStringLiteral("&Input disc title and press New button to create a new data disc: "));
      data.FileName = b.textBox(named("FileName", 1), {180, 450, 3600, kListHeight});
      data.DESC21->setBuddy(data.FileName);
      // The three list buttons end with the list; "Clear All" needs the widest.
      data.PBAdd = b.button(named("PBAdd", 1), {3860, 420, 800, kButtonHeight}, QStringLiteral("&New"));
      data.PBDelete =
          b.button(named("PBDelete", 1), {4700, 420, 800, kButtonHeight}, QStringLiteral("&Delete"));
      data.PBClearAll = b.button(named("PBClearAll", 1), {5540, 420, 970, kButtonHeight},
                                 QStringLiteral("Clear All"));
      data.DESC22 = b.label(named("DESC", 22), {6630, 120, 3000, kRowHeight},
                            QStringLiteral("Edit disc content:"));
      // The four content buttons are 1100 wide and start 1170 apart, which leaves gaps of 70:
      // 6630, 7800, 8970, 10140.
      data.PBAddFiles = b.button(named("PBAddFiles", 1), {6630, 420, 1100, kButtonHeight},
                                 QStringLiteral("&Add..."));
      data.PBRename = b.button(named("PBRename", 1), {7800, 420, 1100, kButtonHeight},
                               QStringLiteral("&Rename"));
      data.PBDeleteFile = b.button(named("PBDeleteFile", 1), {8970, 420, 1100, kButtonHeight},
                                   QStringLiteral("D&elete"));
      data.PBClearAllFiles = b.button(named("PBClearAllFiles", 1), {10140, 420, 1100, kButtonHeight},
                                      QStringLiteral("Clear All"));
      const QString blank;
      // Untitled columns count in the numbering too: the title is column 2 and the data size
      // column 3. Adding or removing a column shifts the ones after it for code that addresses
      // cells by number.
      data.vsDisc =
          MakeGrid({named("vsDisc", 1),
                    {{blank, Qt::AlignLeft, 4},
                     {QStringLiteral("Disc #"), Qt::AlignHCenter, 12},
                     {QStringLiteral("Title (Volume ID)"), Qt::AlignLeft, 20},
                     {QStringLiteral("Data size"), Qt::AlignRight, 19},
                     {QStringLiteral("Disc Required"), Qt::AlignLeft, 21},
                     {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}},
                    1, 9.0, true},
                   &frame.inputStep(0));
      // The grid ends at 180 + 6330 = 6510, level with the Clear All button at 5540 + 970. Its
      // bottom at 5265 leaves 75 units before the copies panel at 5340.
      data.vsDisc->setGeometry(Px(180), Px(1080), Px(6330), Px(4185));
      // The first two columns carry no visible heading, so the name is column 2 and the size
      // column 3.
      data.vsContents =
          MakeGrid({named("vsContents", 1),
                    {{blank, Qt::AlignLeft, 4},
                     {QStringLiteral("     "), Qt::AlignLeft, 5},
                     {QStringLiteral("Name"), Qt::AlignLeft, 67},
                     {QStringLiteral("Size"), Qt::AlignRight, 20},
                     {QStringLiteral("Type"), Qt::AlignLeft, 32},
                     {QStringLiteral("Modified"), Qt::AlignLeft, 34},
                     {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}},
                    1, 8.25, true},
                   &frame.inputStep(0));
      data.vsContents->setGeometry(Px(6630), Px(1080), Px(6375), Px(4890));
      data.vsET26 = new Panel(&frame.inputStep(0), named("vsET", 26));
      data.vsET26->setGeometry(Px(180), Px(5340), Px(6315), Px(585));
      // Positions given to this builder count from the panel, not from the step: the list at 120
      // stands at 5340 + 120 = 5460 on the page.
      PageBuilder row(*data.vsET26);
      QLabel* copiesLabel = row.label(named("DESC", 19), {0, 150, 1600, kRowHeight},
                                      QStringLiteral("Number of copies:"));
      options.DiscNum = row.list(named("DiscNum", 1), {1750, 120, 1000, kListHeight});
      QLabel* totalLabel =
          row.label(named("DESC", 20), {3200, 150, 1200, kRowHeight}, QStringLiteral("Total discs:"));
      options.DiscQTY = row.textBox(named("DiscQTY", 1), {4550, 120, 1000, kListHeight}, true);
      // Enter in the title box does the same as the New button, so a series of discs can be typed
      // without the mouse.
      PressOnEnter(*data.FileName, *data.PBAdd);

      Panel& optionsPanel = *optionPanel(frame.inputStep(1), 1);
      // The options panels of pages 1, 4 and 5 go into this list, those of pages 6, 7 and 8 into
      // centredAfterImages. Put a panel into one of them, not both.
      pages_.centredBeforeImages << &optionsPanel;
      // The label is kept because doLoadPictures puts the device picture on it later. Until then
      // it has no picture from here.
      options.IMG = PageBuilder(optionsPanel).devicePicture(QStringLiteral("IMG"));
      PageBuilder o(optionsPanel);
      instruction(o, 14, 9100,
                  "Please put empty or rewritable discs into the disc input tank, or select "
                  "folder for ISO files.");
      // The frame ends at 1800 + 9135 = 10935 across and 720 + 4140 = 4860 down, just inside the
      // panel of 11055 x 4935. There is little room left to enlarge it.
      auto* optionsFrame = o.frame(named("FRM", 3), {kFrameLeft, 720, 9135, 4140},
                                   QStringLiteral("Burn Data Options"));
      PageBuilder f = o.inside(*optionsFrame);
      // Radio buttons with the same parent exclude each other. The two DataMode buttons are
      // therefore both made through `f`, although the block of burn options lies between them.
      data.DataMode[0] = f.option(named("DataMode", 0), {240, 300, 5000, kRowHeight},
                                  QStringLiteral("&Burn to disc"));
      // Ticks one of the pair at the start, so that a mode is chosen even if the user never
      // touches the buttons.
      data.DataMode[0]->setChecked(true);
      // The block starts at 690, so its last row is at 690 + 1770 = 2460 and ends before the ISO
      // button at 2880. A row added to burnOptions would run into that button.
      QLabel* stopLabel = burnOptions(f, options, 1, 690, 12, 36,
                                      "&Finalize disc (No further writing possible)");
      data.DataMode[1] = f.option(named("DataMode", 1), {240, 2880, 5000, kRowHeight},
                                  QStringLiteral("Build disc image (.&ISO) file"));
      f.label(named("DESC", 23), {600, 3210, 8300, kRowHeight},
              QStringLiteral("Use disc title(Volume ID) as the file name to build ISO file."));
      f.label(named("DESC", 16), {600, 3600, 3000, kRowHeight},
              QStringLiteral("Select folder to save ISO files:"));
      // A grid of one column serves as the display of the chosen folder. pageOptions takes the
      // output folder from its cell (0, 0).
      options.vsPH = MakeGrid({named("vsPH", 1), {{blank, Qt::AlignLeft, 60}}, 1, 9.0, false},
                              optionsFrame);
      options.vsPH->setGeometry(Px(3600), Px(3570), Px(3900), Px(kListHeight));
      data.PBBrowse = f.button(named("PBBrowse", 1), {7600, 3540, 1350, kButtonHeight},
                               QStringLiteral("Bro&wse..."));
      // Three rows are registered as label and control pairs. The label of the StopTask list is
      // the one that burnOptions returned.
      pages_.labelled << std::pair<QLabel*, QWidget*>{copiesLabel, options.DiscNum}
                      << std::pair<QLabel*, QWidget*>{totalLabel, options.DiscQTY}
                      << std::pair<QLabel*, QWidget*>{stopLabel, options.StopTask};
      break;
    }
    // One step holds all the options. There is no DiscQTY box, so the planned count is the number
    // chosen in DiscNum, which here covers source and target discs together.
    case 4: {
      Panel& optionsPanel = *optionPanel(frame.inputStep(0), 4);
      pages_.centredBeforeImages << &optionsPanel;
      options.IMG = PageBuilder(optionsPanel).devicePicture(QStringLiteral("IMG"));
      PageBuilder o(optionsPanel);
      instruction(o, 3, 9100,
                  "Please interlace source data disc with target empty discs into the disc input "
                  "tank. Each source disc will be temporarily read into hard drive and then copy "
                  "to subsequent empty discs.\r\n");
      // Both texts end in a line break: each label has room for two lines.
      o.label(named("DESC", 7), {120, 1620, 1600, 540}, QStringLiteral("Source disc\r\n"));
      o.label(named("DESC", 6), {120, 2100, 1600, 540}, QStringLiteral("Empty disc\r\n"));
      PageBuilder f = o.inside(*o.frame(named("FRM", 4), {kFrameLeft, 840, 9135, 3000},
                                        QStringLiteral("Copy Options")));
      // The label is let go here, as this row is not entered in pages_.labelled.
      options.DiscNum = labelledList(f, 390, 2, "Number of source and target discs:",
                                     named("DiscNum", 4), 300, 1500)
                            .list;
      // This page has both a read row and a write row. The stems "ReadSpeed" and "WriteSpeed" keep
      // the names of the four lists apart under the same index 4.
      const SpeedLists read = speedRow(f, 840, 5, "Read speed:", "ReadSpeed", 4);
      options.ReadSpeedDVD = read.dvd;
      options.ReadSpeedCD = read.cd;
      const SpeedLists write = speedRow(f, 1290, 4, "Write speed:", "WriteSpeed", 4);
      options.WriteSpeedDVD = write.dvd;
      options.WriteSpeedCD = write.cd;
      // The rows are laid out singly instead of through burnOptions, because this page has no
      // boxes for importing sessions or erasing automatically. pageOptions reports both as not
      // ticked.
      options.TestWrite = f.check(named("TestWrite", 4), {300, 1740, 3000, kRowHeight},
                                  QStringLiteral("&Test write"));
      options.Finalize = f.check(named("Finalize", 4), {300, 2070, 6500, kRowHeight},
                                 QStringLiteral("&Finalize target disc (No further writing possible)"));
      const LabelledList stop = labelledList(f, 2460, 37, "Stop task on disc burning error counted:",
                                             named("StopTask", 4), 300, 900);
      options.StopTask = stop.list;
      pages_.labelled << std::pair<QLabel*, QWidget*>{stop.label, stop.list};
      break;
    }
    // The discs are listed one by one in the grid, so there is no DiscNum, DiscQTY or StopTask
    // control. For this page pageOptions gives 0 copies, 0 planned discs and a failure limit of 0.
    case 5: {
      GrabPageControls& grab = pages_.grab;
      // The panel is larger than the usual one because its frame is: 1800 + 9255 = 11055 across
      // and 780 + 4200 = 4980 down, which the default height of 4935 would cut off.
      Panel& optionsPanel = *optionPanel(frame.inputStep(0), 5, 11175, 5055);
      pages_.centredBeforeImages << &optionsPanel;
      options.IMG = PageBuilder(optionsPanel).devicePicture(QStringLiteral("IMG"));
      PageBuilder o(optionsPanel);
      instruction(o, 11, 9200,
                  "First In First Out - Please put data disc into disc input tank and set file "
                  "name for the disc image in sequence.");
      auto* frameBox = o.frame(named("FRM", 0), {kFrameLeft, 780, 9255, 4200},
                               QStringLiteral("Set Disc for Grabbing Image"));
      PageBuilder f = o.inside(*frameBox);
      grab.DESC10 = f.label(named("DESC", 10), {240, 360, 3200, kRowHeight},
                            QStringLiteral("&Input file name for disc image:"));
      grab.FileName = f.textBox(named("FileName", 5), {3450, 330, 3300, kListHeight});
      grab.DESC10->setBuddy(grab.FileName);
      grab.PBAdd = f.button(named("PBAdd", 5), {6900, 300, 1000, kButtonHeight}, QStringLiteral("&New"));
      grab.PBDelete = f.button(named("PBDelete", 5), {7980, 300, 1000, kButtonHeight},
                               QStringLiteral("&Delete"));
      grab.vsDisc = MakeGrid({named("vsDisc", 5),
                              {{QStringLiteral("Disc #"), Qt::AlignHCenter, 12},
                               {QStringLiteral("Save to disc image file"), Qt::AlignLeft, 76}},
                              1, 9.0, true},
                             frameBox);
      // The grid ends at 240 + 7640 = 7880, which leaves 100 units before the Clear All button at
      // 7980. The folder grid further down has the same left edge and width.
      grab.vsDisc->setGeometry(Px(240), Px(810), Px(7640), Px(1800));
      grab.PBClearAll = f.button(named("PBClearAll", 5), {7980, 810, 1000, kButtonHeight},
                                 QStringLiteral("&Clear All"));
      const SpeedLists read = speedRow(f, 2790, 8, "Read speed:", "ReadSpeed", 5);
      options.ReadSpeedDVD = read.dvd;
      options.ReadSpeedCD = read.cd;
      f.label(named("DESC", 9), {240, 3240, 5000, kRowHeight},
              QStringLiteral("Select folder to save grabbed disc image files: "));
      // As on the Burn Data page, cell (0, 0) holds the folder that pageOptions hands to the task.
      options.vsPH =
          MakeGrid({named("vsPH", 5), {{QString(), Qt::AlignLeft, 60}}, 1, 9.0, false}, frameBox);
      options.vsPH->setGeometry(Px(240), Px(3600), Px(7640), Px(kListHeight));
      grab.PBBrowse = f.button(named("PBBrowse", 5), {7980, 3570, 1080, kButtonHeight},
                               QStringLiteral("Bro&wse..."));
      // Enter in the file name box presses New, as in the title box of the Burn Data page.
      PressOnEnter(*grab.FileName, *grab.PBAdd);
      break;
    }
    // The first step holds the project with its image list, the second the burn options. Each has
    // a panel of its own, and both are centred.
    case 6: {
      ImagePageControls& image = pages_.image;
      // The panel is narrower than the default so that the frame has a border of 15 on all sides:
      // 15 + 10965 + 15 = 10995, and 15 + 4905 + 15 = 4935.
      image.project = optionPanel(frame.inputStep(0), 61, 10995);
      PageBuilder o(*image.project);
      image.FRM6 = o.frame(named("FRM", 6), {15, 15, 10965, 4905}, QStringLiteral("Burn Image Project"));
      PageBuilder f = o.inside(*image.FRM6);
      // The five buttons stand in one row with gaps of 60, each starting where the one before ends
      // plus 60: 240 + 1600 + 60 = 1900. Widening one means moving all those to its right.
      image.PBSelect = f.button(named("PBSelect", 6), {240, 360, 1600, kButtonHeight},
                                QStringLiteral("&Add Files..."));
      image.PBOpenProject = f.button(named("PBOpenProject", 6), {1900, 360, 1700, kButtonHeight},
                                     QStringLiteral("&Open Project..."));
      image.PBSaveProject = f.button(named("PBSaveProject", 6), {3660, 360, 1600, kButtonHeight},
                                     QStringLiteral("Save Pro&ject"));
      image.PBDelete = f.button(named("PBDelete", 6), {5320, 360, 1100, kButtonHeight},
                                QStringLiteral("&Delete"));
      image.PBClearAll = f.button(named("PBClearAll", 6), {6480, 360, 1100, kButtonHeight},
                                  QStringLiteral("&Clear All"));
      // Two columns deal with size: column 2 is headed "Size" and just 4 wide, column 3 is the
      // wide, right-aligned "Image size". Code that fills rows has to keep them apart by number.
      image.vsDisc = MakeGrid({named("vsDisc", 6),
                               {{QStringLiteral("Disc #"), Qt::AlignHCenter, 13},
                                {QStringLiteral("Disc image file to burn"), Qt::AlignLeft, 60},
                                {QStringLiteral("Size"), Qt::AlignLeft, 4},
                                {QStringLiteral("Image size"), Qt::AlignRight, 24},
                                {QStringLiteral("Disc Required"), Qt::AlignLeft, 28}},
                               1, 9.0, true},
                              image.FRM6);
      image.vsDisc->setGeometry(Px(240), Px(900), Px(10500), Px(3345));
      image.DESC17 = f.label(named("DESC", 17), {2160, 4380, 1600, kRowHeight},
                             QStringLiteral("Number of copies:"));
      options.DiscNum = f.list(named("DiscNum", 6), {3840, 4320, 1000, kListHeight});
      image.DESC18 =
          f.label(named("DESC", 18), {6120, 4380, 1100, kRowHeight}, QStringLiteral("Total discs:"));
      options.DiscQTY = f.textBox(named("DiscQTY", 6), {7260, 4320, 1000, kListHeight}, true);
      // No pointer to this grid is stored in pages_, so other code can reach it by its object name
      // alone. The panel owns it.
      QTableWidget* buffer = MakeGrid({named("vsBuffer", 6),
                                       {{QStringLiteral("File #"), Qt::AlignHCenter, 8},
                                        {QStringLiteral("Disc image file to burn"), Qt::AlignLeft, 40},
                                        {QStringLiteral("Size"), Qt::AlignLeft, 8},
                                        {QStringLiteral("File size"), Qt::AlignRight, 14},
                                        {QStringLiteral("Disc type"), Qt::AlignLeft, 14}},
                                       50, 9.0, true},
                                      image.project);
      // A child widget is shown together with its parent, so without this the grid would appear on
      // top of the project controls.
      buffer->hide();

      Panel& optionsPanel = *optionPanel(frame.inputStep(1), 62);
      // Both panels of the page are centred, not just the one with the options.
      pages_.centredAfterImages << image.project << &optionsPanel;
      options.IMG = PageBuilder(optionsPanel).devicePicture(QStringLiteral("IMG"));
      PageBuilder b(optionsPanel);
      instruction(b, 15, 9100, "Please put empty or rewritable discs into the disc input tank. ");
      PageBuilder g = b.inside(*b.frame(named("FRM", 1), {kFrameLeft, 840, 9135, 3000},
                                        QStringLiteral("Burn Disc Image Options")));
      // With `top` at 390 the last row starts at 390 + 1770 = 2160, well inside the frame's height
      // of 3000. The same block starts at 690 on the Burn Data page, where a radio button stands
      // above it.
      QLabel* stopLabel = burnOptions(g, options, 6, 390, 13, 38,
                                      "&Finalize disc (No further writing possible)");
      // An image holds its own file system from block 0 and goes onto a blank disc only:
      // there are no sessions to import.
      options.ImportSession->setChecked(false);
      // Disabling does more than stop clicks: pageOptions in page_options.cpp counts the box only
      // while it is enabled, so a tick set later by code would still not import sessions.
      options.ImportSession->setEnabled(false);
      pages_.labelled << std::pair<QLabel*, QWidget*>{image.DESC17, options.DiscNum}
                      << std::pair<QLabel*, QWidget*>{image.DESC18, options.DiscQTY}
                      << std::pair<QLabel*, QWidget*>{stopLabel, options.StopTask};
      break;
    }
    // Of the shared options this page sets only the disc count and the picture. Speeds and failure
    // limit are absent, so pageOptions gives 0 for them.
    case 7: {
      ErasePageControls& erase = pages_.erase;
      Panel& optionsPanel = *optionPanel(frame.inputStep(0), 7);
      pages_.centredAfterImages << &optionsPanel;
      options.IMG = PageBuilder(optionsPanel).devicePicture(QStringLiteral("IMG"));
      PageBuilder o(optionsPanel);
      instruction(o, 0, 9100,
                  "Please put non-empty CD-RW,  DVD-RW, or DVD+RW discs into the disc input tank.");
      PageBuilder f = o.inside(*o.frame(named("FRM", 7), {kFrameLeft, 840, 9135, 2300},
                                        QStringLiteral("Erase Options")));
      // Element 0 must stay the quick mode: pageOptions reads this button alone and takes the full
      // mode to be meant whenever it is off.
      erase.EraseMode[0] = f.option(named("EraseMode", 0), {300, 360, 7000, kRowHeight},
                                    QStringLiteral("&Quick Erase (up to 3 minutes each disc)"));
      // The full mode can take up to 40 minutes a disc, so the page opens with the quick one
      // ticked.
      erase.EraseMode[0]->setChecked(true);
      erase.EraseMode[1] = f.option(named("EraseMode", 1), {300, 720, 7000, kRowHeight},
                                    QStringLiteral("&Full Erase (up to 40 minutes each disc)"));
      // This name has no index, unlike most others here, because the box is looked up as plain
      // "SkipBlank".
      erase.SkipBlank = f.check(QStringLiteral("SkipBlank"), {300, 1140, 5000, kRowHeight},
                                QStringLiteral("Skip &empty disc"));
      options.DiscNum =
          labelledList(f, 1620, 1, "Number of disc:", named("DiscNum", 7), 300, 1500).list;
      break;
    }
    case 8: {
      TestPageControls& test = pages_.test;
      Panel& optionsPanel = *optionPanel(frame.inputStep(0), 8);
      pages_.centredAfterImages << &optionsPanel;
      options.IMG = PageBuilder(optionsPanel).devicePicture(QStringLiteral("IMG"));
      PageBuilder o(optionsPanel);
      instruction(o, 35, 9100, "Please put the discs you want to test into the disc input tank.");
      PageBuilder f = o.inside(*o.frame(named("FRM", 2), {kFrameLeft, 840, 9135, 2300},
                                        QStringLiteral("Test Disc Options")));
      // There is no DiscQTY box, so the number chosen here serves as both the copies and the
      // planned count.
      options.DiscNum =
          labelledList(f, 390, 34, "Number of disc:", named("DiscNum", 8), 300, 1500).list;
      // The index fixes the meaning: pageOptions reads 0 as capacity, 1 as read speed and 2 as
      // write speed. As check boxes they are independent, so a run can have several of the tests
      // or none.
      test.TestDisc[0] = f.check(named("TestDisc", 0), {300, 840, 5000, kRowHeight},
                                 QStringLiteral("Test disc capacity"));
      test.TestDisc[1] = f.check(named("TestDisc", 1), {300, 1200, 5000, kRowHeight},
                                 QStringLiteral("Test read speed"));
      test.TestDisc[2] = f.check(named("TestDisc", 2), {300, 1560, 5000, kRowHeight},
                                 QStringLiteral("Test write speed"));
      break;
    }
    default:
      break;  // pages 2 and 3 have no work: their input step stays empty
  }
}

}  // namespace mainwindow
