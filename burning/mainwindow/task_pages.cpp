// The eight task pages of frmMain: the frame every page shares (title band, step tab, button
// panel, run step with its event and result columns) and the design of each page's steps.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/panel.h"
#include "burning/mainwindow/frm_main.h"
#include "burning/mainwindow/frm_main_parts.h"
#include "framework/shell/grid.h"
#include "framework/shell/page_builder.h"
#include "framework/windows/pictures.h"

namespace mainwindow {
namespace {

using layout::Px;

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
    {"Backup to Disc", "Backup to Disc", "Burn backup files and folds to discs.",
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

constexpr int kTitleHeight = 795;
constexpr int kListHeight = 345;
constexpr int kRowHeight = 300;
constexpr int kButtonHeight = 400;
constexpr int kOptionPanelWidth = 11055;
constexpr int kOptionPanelHeight = 4935;
constexpr int kFrameLeft = 1800;  // right of the device picture

Panel* optionPanel(QWidget& step, int index, int width = kOptionPanelWidth,
                   int height = kOptionPanelHeight) {
  auto* panel = new Panel(&step, Indexed(QStringLiteral("ETOption"), index));
  panel->resize(Px(width), Px(height));
  return panel;
}

/// The device picture at the left of a page's options.
QLabel* devicePicture(Panel& panel) {
  auto* picture = new QLabel(&panel);
  picture->setObjectName(QStringLiteral("IMG"));
  picture->setGeometry(Px(120), Px(120), Px(1440), Px(1440));
  picture->setScaledContents(true);
  picture->setFrameShape(QFrame::StyledPanel);
  return picture;
}

QLabel* instruction(PageBuilder& b, int index, int width, const char* text) {
  return b.label(Indexed(QStringLiteral("DESC"), index), {kFrameLeft, 120, width, 600},
                 QString::fromUtf8(text), true);
}

/// A speed row: the label, then the small "DVD" and "CD" labels each before its list.
void speedRow(PageBuilder& b, int top, int labelIndex, const char* label, const char* listName,
              int page) {
  const QString kind = QString::fromLatin1(listName);
  b.label(Indexed(QStringLiteral("DESC"), labelIndex), {300, top, 1700, kRowHeight},
          QString::fromUtf8(label));
  b.label(QStringLiteral("DVD"), {2100, top, 500, kRowHeight}, QStringLiteral("DVD"));
  b.list(Indexed(kind + QStringLiteral("DVD"), page), {2600, top - 30, 1200, kListHeight});
  b.label(QStringLiteral("CD"), {4000, top, 400, kRowHeight}, QStringLiteral("CD"));
  b.list(Indexed(kind + QStringLiteral("CD"), page), {4400, top - 30, 1200, kListHeight});
}

void labelledList(PageBuilder& b, int top, int labelIndex, const char* label,
                  const QString& listName, int left = 300, int listWidth = 1200) {
  b.label(Indexed(QStringLiteral("DESC"), labelIndex), {left, top, 3600, kRowHeight},
          QString::fromUtf8(label));
  b.list(listName, {left + 3700, top - 30, listWidth, kListHeight});
}

QString named(const char* name, int page) { return Indexed(QString::fromLatin1(name), page); }

void burnOptions(PageBuilder& f, int page, int top, int speedLabel, int stopLabel,
                 const char* finalizeText) {
  speedRow(f, top, speedLabel, "Write speed:", "WriteSpeed", page);
  f.check(named("TestWrite", page), {600, top + 420, 3000, kRowHeight},
          QStringLiteral("&Test write"));
  f.check(named("Finalize", page), {600, top + 750, 6500, kRowHeight},
          QString::fromUtf8(finalizeText));
  f.check(named("ImportSession", page), {600, top + 1080, 6500, kRowHeight},
          QStringLiteral("Import pre&vious sessions"));
  f.check(named("AutoErase", page), {600, top + 1410, 6500, kRowHeight},
          QStringLiteral("Automatically erase non-empty &rewritable disc"));
  labelledList(f, top + 1770, stopLabel, "Stop task on disc burning error counted:",
               named("StopTask", page), 600, 900);
}

/// Enter in a page's file-name box is swallowed and presses the page's New button when there is
/// one. (The characters the box refuses are its validator's business, typed or pasted.)
class FileNameKeys final : public QObject {
 public:
  FileNameKeys(QPushButton* add, QObject* parent) : QObject(parent), add_(add) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (add_) add_->click();
    return true;
  }

 private:
  QPushButton* add_;
};

}  // namespace

void frmMain::buildTaskPage(int page) {
  const PageDesign& design = kPages[page];
  TaskPageControls& p = c_.page[page];
  p.pbPage = new Panel(nullptr, Indexed(QStringLiteral("pbPage"), page));
  c_.CTAB->addTab(p.pbPage, QString::fromUtf8(design.tab));

  p.ETTitle = new Panel(p.pbPage, Indexed(QStringLiteral("ETTitle"), page - 1));
  p.ETTitle->setGeometry(0, 0, Px(14025), Px(kTitleHeight));
  PageBuilder title(*p.ETTitle);
  p.TTLB = title.label(Indexed(QStringLiteral("TTLB"), page - 1), {180, 90, 9000, 330},
                       QString::fromUtf8(design.title));
  QFont big = p.TTLB->font();
  big.setPointSizeF(12);
  big.setBold(true);
  p.TTLB->setFont(big);
  p.TTDesc = title.label(Indexed(QStringLiteral("TTDesc"), page - 1), {180, 420, 11000, 300},
                         QString::fromUtf8(design.description));
  p.TTImg = title.label(Indexed(QStringLiteral("TTImg"), page - 1), {13080, 60, 720, 720}, {});
  p.TTImg->setScaledContents(true);
  p.TTImg->setPixmap(framework::windows::ResourcePicture(
      QStringLiteral("Bin/Pane_%1.png").arg(QLatin1String(design.icon))));

  p.CPageTab = new QTabWidget(p.pbPage);
  p.CPageTab->setObjectName(Indexed(QStringLiteral("CPageTab"), page));
  for (int step = 0; step < kStepsOfPage[page]; ++step) {
    const bool runStep = step == kStepsOfPage[page] - 1;
    auto* panel = new Panel(nullptr, Indexed(QStringLiteral("ETSTEP"),
                                              runStep ? page : 10 * page + step + 1));
    p.CPageTab->addTab(panel, QString::fromUtf8(design.steps[step]));
    if (runStep) p.ETSTEP = panel;
  }

  p.ETPANEL = new Panel(p.pbPage, Indexed(QStringLiteral("ETPANEL"), page));
  p.ETPANEL->setGeometry(0, Px(page >= 2 && page <= 4 ? 7800 : 7860), Px(14025), Px(525));
  PageBuilder buttons(*p.ETPANEL);
  p.PBHelp = buttons.button(named("PBHelp", page), {120, 45, 1515, 420}, QStringLiteral("&Help"));
  p.Progress = new QProgressBar(p.ETPANEL);
  p.Progress->setObjectName(named("Progress", page));
  p.Progress->setGeometry(Px(1890), Px(90), Px(1000), Px(330));
  p.Progress->setTextVisible(true);
  p.PBStop = buttons.button(named("PBStop", page), {0, 45, 1995, 420}, QStringLiteral("&Stop"));
  p.PBBack = buttons.button(named("PBBack", page), {0, 45, 1995, 420}, QStringLiteral("&Back"));
  p.PBNext = buttons.button(named("PBNext", page), {0, 45, 1995, 420}, QStringLiteral("&Next"));

  // The run step: the event column and the result column.
  p.pbEvent = new Panel(p.ETSTEP, named("pbEvent", page));
  p.pbEvent->setGeometry(0, 0, Px(5200), Px(4000));
  p.etEvent = new Panel(p.pbEvent, named("etEvent", page));
  p.PBEventLog = new MenuButton(QStringLiteral("&Event"), p.etEvent);
  p.PBEventLog->setObjectName(named("PBEventLog", page));
  p.PBEventLog->setGeometry(0, Px(180), Px(2265), Px(360));
  p.PBEventLog->addItem(1, QStringLiteral("&Print"));
  p.PBEventLog->addItem(2, QStringLiteral("&Export"));
  p.vsEventLOG = MakeGrid({named("vsEventLOG", page),
                           {{QStringLiteral("Time"), Qt::AlignHCenter, 13},
                            {QStringLiteral("Event message"), Qt::AlignLeft, 14}},
                           50, 8.25, true},
                          p.etEvent);
  p.vsEventLOG->move(0, Px(540));
  p.vsEventLOG->horizontalHeader()->setStretchLastSection(true);

  p.pbTub = new Panel(p.ETSTEP, named("pbTub", page));
  p.pbTub->setGeometry(Px(5235), 0, Px(8000), Px(4000));
  p.etTub = new Panel(p.pbTub, named("etTub", page));
  p.PBDiscLog = new MenuButton(QStringLiteral("Disc Output Tu&b"), p.etTub);
  p.PBDiscLog->setObjectName(named("PBDiscLog", page));
  p.PBDiscLog->setGeometry(0, Px(180), Px(3645), Px(360));
  p.PBDiscLog->addItem(1, QStringLiteral("&Print"), true, false);
  p.PBDiscLog->addItem(2, QStringLiteral("&Export"), true, false);
  p.vsDiscLOG = MakeGrid({named("vsDiscLOG", page), ResultGridColumns(false), 50, 9.0, true},
                         p.etTub);
  p.vsDiscLOG->move(0, Px(540));

  connect(p.pbPage, &Panel::resized, this, [this, page] { doArrangePage(page); });
  connect(p.ETPANEL, &Panel::resized, this, [this, page] { doArrangeButtons(page); });
  connect(p.ETTitle, &Panel::resized, this, [this, page] { arrangeTitle(page); });
  connect(p.ETSTEP, &Panel::resized, this, [this, page] {
    arrangeRunStepAutomatically(page);
    doArrangeStepPanels(page);
  });
  connect(p.pbEvent, &Panel::resized, this, [this, page] { arrangeEventColumn(page); });
  connect(p.pbTub, &Panel::resized, this, [this, page] { arrangeTubColumn(page); });
  buildTaskContents(page);
}

void frmMain::buildTaskContents(int page) {
  TaskPageControls& p = c_.page[page];
  auto step = [&](int k) -> Panel& {
    return *findChild<Panel*>(Indexed(QStringLiteral("ETSTEP"), 10 * page + k));
  };
  auto arrangeOnResize = [&](int k) {
    const int index = 10 * page + k;
    connect(&step(k), &Panel::resized, this, [this, index] { doArrangeStepPanels(index); });
  };
  switch (page) {
    case 1: {
      Panel& discs = step(1);
      arrangeOnResize(1);
      PageBuilder b(discs);
      b.label(named("DESC", 21), {180, 120, 6300, kRowHeight},
              QStringLiteral("&Input disc title and press New button to create a new data disc: "))
          ->setBuddy(b.textBox(named("FileName", 1), {180, 450, 3700, kListHeight}));
      b.button(named("PBAdd", 1), {3960, 420, 800, kButtonHeight}, QStringLiteral("&New"));
      b.button(named("PBDelete", 1), {4800, 420, 800, kButtonHeight}, QStringLiteral("&Delete"));
      b.button(named("PBClearAll", 1), {5640, 420, 870, kButtonHeight},
               QStringLiteral("Clear All"));
      b.label(named("DESC", 22), {6630, 120, 3000, kRowHeight},
              QStringLiteral("Edit disc content:"));
      b.button(named("PBAddFiles", 1), {6630, 420, 1100, kButtonHeight}, QStringLiteral("&Add..."));
      b.button(named("PBRename", 1), {7800, 420, 1100, kButtonHeight}, QStringLiteral("&Rename"));
      b.button(named("PBDeleteFile", 1), {8970, 420, 1100, kButtonHeight},
               QStringLiteral("D&elete"));
      b.button(named("PBClearAllFiles", 1), {10140, 420, 1100, kButtonHeight},
               QStringLiteral("Clear All"));
      const QString blank;
      QTableWidget* discList =
          MakeGrid({named("vsDisc", 1),
                    {{blank, Qt::AlignLeft, 4},
                     {QStringLiteral("Disc #"), Qt::AlignHCenter, 12},
                     {QStringLiteral("Title (Volume ID)"), Qt::AlignLeft, 23},
                     {QStringLiteral("Data size"), Qt::AlignRight, 23},
                     {QStringLiteral("Disc Required"), Qt::AlignLeft, 21},
                     {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}},
                    1, 9.0, true},
                   &discs);
      discList->setGeometry(Px(180), Px(1080), Px(6330), Px(4185));
      QTableWidget* contents =
          MakeGrid({named("vsContents", 1),
                    {{blank, Qt::AlignLeft, 4},
                     {QStringLiteral("     "), Qt::AlignLeft, 5},
                     {QStringLiteral("Name"), Qt::AlignLeft, 67},
                     {QStringLiteral("Size"), Qt::AlignRight, 20},
                     {QStringLiteral("Type"), Qt::AlignLeft, 32},
                     {QStringLiteral("Modified"), Qt::AlignLeft, 34},
                     {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}, {blank, Qt::AlignLeft, 4}},
                    1, 8.25, true},
                   &discs);
      contents->setGeometry(Px(6630), Px(1080), Px(6375), Px(4890));
      auto* copies = new Panel(&discs, named("vsET", 26));
      copies->setGeometry(Px(180), Px(5340), Px(6315), Px(585));
      PageBuilder row(*copies);
      row.label(named("DESC", 19), {0, 150, 1600, kRowHeight}, QStringLiteral("Number of copies:"));
      row.list(named("DiscNum", 1), {1750, 120, 1000, kListHeight});
      row.label(named("DESC", 20), {3200, 150, 1200, kRowHeight}, QStringLiteral("Total discs:"));
      row.textBox(named("DiscQTY", 1), {4550, 120, 1000, kListHeight}, true);

      Panel& options = *optionPanel(step(2), 1);
      arrangeOnResize(2);
      p.IMG = devicePicture(options);
      PageBuilder o(options);
      instruction(o, 14, 9100,
                  "Please put empty or rewritable discs into the disc input tank, or select "
                  "folder for ISO files.");
      auto* optionsFrame = o.frame(named("FRM", 3), {kFrameLeft, 720, 9135, 4140},
                                   QStringLiteral("Burn Data Options"));
      PageBuilder f = o.inside(*optionsFrame);
      f.option(named("DataMode", 0), {240, 300, 5000, kRowHeight}, QStringLiteral("&Burn to disc"))
          ->setChecked(true);
      burnOptions(f, 1, 690, 12, 36, "&Finalize disc (No further writing possible)");
      f.option(named("DataMode", 1), {240, 2880, 5000, kRowHeight},
               QStringLiteral("Build disc image (.&ISO) file"));
      f.label(named("DESC", 23), {600, 3210, 8300, kRowHeight},
              QStringLiteral("Use disc title(Volume ID) as the file name to build ISO file."));
      f.label(named("DESC", 16), {600, 3600, 3000, kRowHeight},
              QStringLiteral("Select folder to save ISO files:"));
      MakeGrid({named("vsPH", 1), {{blank, Qt::AlignLeft, 60}}, 1, 9.0, false}, optionsFrame)
          ->setGeometry(Px(3600), Px(3570), Px(3900), Px(kListHeight));
      f.button(named("PBBrowse", 1), {7600, 3540, 1350, kButtonHeight}, QStringLiteral("Bro&wse..."));
      break;
    }
    case 4: {
      Panel& options = *optionPanel(step(1), 4);
      arrangeOnResize(1);
      p.IMG = devicePicture(options);
      PageBuilder o(options);
      instruction(o, 3, 9100,
                  "Please interlace source data disc with target empty discs into the disc input "
                  "tank. Each source disc will be temporarily read into hard drive and then copy "
                  "to subsequent empty discs.\r\n");
      // Both texts end in a line break: each label has room for two lines.
      o.label(named("DESC", 7), {120, 1620, 1600, 540}, QStringLiteral("Source disc\r\n"));
      o.label(named("DESC", 6), {120, 2100, 1600, 540}, QStringLiteral("Empty disc\r\n"));
      PageBuilder f = o.inside(*o.frame(named("FRM", 4), {kFrameLeft, 840, 9135, 3000},
                                        QStringLiteral("Copy Options")));
      labelledList(f, 390, 2, "Number of source and target discs:", named("DiscNum", 4), 300, 1500);
      speedRow(f, 840, 5, "Read speed:", "ReadSpeed", 4);
      speedRow(f, 1290, 4, "Write speed:", "WriteSpeed", 4);
      f.check(named("TestWrite", 4), {300, 1740, 3000, kRowHeight}, QStringLiteral("&Test write"));
      f.check(named("Finalize", 4), {300, 2070, 6500, kRowHeight},
              QStringLiteral("&Finalize target disc (No further writing possible)"));
      labelledList(f, 2460, 37, "Stop task on disc burning error counted:", named("StopTask", 4),
                   300, 900);
      break;
    }
    case 5: {
      Panel& options = *optionPanel(step(1), 5, 11175, 5055);
      arrangeOnResize(1);
      p.IMG = devicePicture(options);
      PageBuilder o(options);
      instruction(o, 11, 9200,
                  "First In First Out - Please put data disc into disc input tank and set file "
                  "name for the disc image in sequence.");
      auto* frame = o.frame(named("FRM", 0), {kFrameLeft, 780, 9255, 4200},
                            QStringLiteral("Set Disc for Grabbing Image"));
      PageBuilder f = o.inside(*frame);
      f.label(named("DESC", 10), {240, 360, 3200, kRowHeight},
              QStringLiteral("&Input file name for disc image:"))
          ->setBuddy(f.textBox(named("FileName", 5), {3450, 330, 3300, kListHeight}));
      f.button(named("PBAdd", 5), {6900, 300, 1000, kButtonHeight}, QStringLiteral("&New"));
      f.button(named("PBDelete", 5), {7980, 300, 1000, kButtonHeight}, QStringLiteral("&Delete"));
      MakeGrid({named("vsDisc", 5),
                {{QStringLiteral("Disc #"), Qt::AlignHCenter, 12},
                 {QStringLiteral("Save to disc image file"), Qt::AlignLeft, 76}},
                1, 9.0, true},
               frame)
          ->setGeometry(Px(240), Px(810), Px(7640), Px(1800));
      f.button(named("PBClearAll", 5), {7980, 810, 1000, kButtonHeight},
               QStringLiteral("&Clear All"));
      speedRow(f, 2790, 8, "Read speed:", "ReadSpeed", 5);
      f.label(named("DESC", 9), {240, 3240, 5000, kRowHeight},
              QStringLiteral("Select folder to save grabbed disc image files: "));
      MakeGrid({named("vsPH", 5), {{QString(), Qt::AlignLeft, 60}}, 1, 9.0, false}, frame)
          ->setGeometry(Px(240), Px(3600), Px(7640), Px(kListHeight));
      f.button(named("PBBrowse", 5), {7980, 3570, 1000, kButtonHeight},
               QStringLiteral("Bro&wse..."));
      break;
    }
    case 6: {
      Panel& project = *optionPanel(step(1), 61, 10995);
      arrangeOnResize(1);
      PageBuilder o(project);
      auto* frame = o.frame(named("FRM", 6), {15, 15, 10965, 4905},
                            QStringLiteral("Burn Image Project"));
      PageBuilder f = o.inside(*frame);
      f.button(named("PBSelect", 6), {240, 360, 1600, kButtonHeight},
               QStringLiteral("&Add Files..."));
      f.button(named("PBOpenProject", 6), {1900, 360, 1700, kButtonHeight},
               QStringLiteral("&Open Project..."));
      f.button(named("PBSaveProject", 6), {3660, 360, 1600, kButtonHeight},
               QStringLiteral("Save Pro&ject"));
      f.button(named("PBDelete", 6), {5320, 360, 1100, kButtonHeight}, QStringLiteral("&Delete"));
      f.button(named("PBClearAll", 6), {6480, 360, 1100, kButtonHeight},
               QStringLiteral("&Clear All"));
      MakeGrid({named("vsDisc", 6),
                {{QStringLiteral("Disc #"), Qt::AlignHCenter, 13},
                 {QStringLiteral("Disc image file to burn"), Qt::AlignLeft, 76},
                 {QStringLiteral("Size"), Qt::AlignLeft, 4},
                 {QStringLiteral("Image size"), Qt::AlignRight, 24},
                 {QStringLiteral("Disc Required"), Qt::AlignLeft, 28}},
                1, 9.0, true},
               frame)
          ->setGeometry(Px(240), Px(900), Px(10500), Px(3345));
      f.label(named("DESC", 17), {2160, 4380, 1600, kRowHeight}, QStringLiteral("Number of copies:"));
      f.list(named("DiscNum", 6), {3840, 4320, 1000, kListHeight});
      f.label(named("DESC", 18), {6120, 4380, 1100, kRowHeight}, QStringLiteral("Total discs:"));
      f.textBox(named("DiscQTY", 6), {7260, 4320, 1000, kListHeight}, true);
      QTableWidget* buffer = MakeGrid({named("vsBuffer", 6),
                                       {{QStringLiteral("File #"), Qt::AlignHCenter, 8},
                                        {QStringLiteral("Disc image file to burn"), Qt::AlignLeft, 40},
                                        {QStringLiteral("Size"), Qt::AlignLeft, 8},
                                        {QStringLiteral("File size"), Qt::AlignRight, 14},
                                        {QStringLiteral("Disc type"), Qt::AlignLeft, 14}},
                                       50, 9.0, true},
                                      &project);
      buffer->hide();

      Panel& options = *optionPanel(step(2), 62);
      arrangeOnResize(2);
      p.IMG = devicePicture(options);
      PageBuilder b(options);
      instruction(b, 15, 9100, "Please put empty or rewritable discs into the disc input tank. ");
      PageBuilder g = b.inside(*b.frame(named("FRM", 1), {kFrameLeft, 840, 9135, 3000},
                                        QStringLiteral("Burn Disc Image Options")));
      burnOptions(g, 6, 390, 13, 38, "&Finalize disc (No further writing possible)");
      break;
    }
    case 7: {
      Panel& options = *optionPanel(step(1), 7);
      arrangeOnResize(1);
      p.IMG = devicePicture(options);
      PageBuilder o(options);
      instruction(o, 0, 9100,
                  "Please put non-empty CD-RW,  DVD-RW, or DVD+RW discs into the disc input tank.");
      PageBuilder f = o.inside(*o.frame(named("FRM", 7), {kFrameLeft, 840, 9135, 2300},
                                        QStringLiteral("Erase Options")));
      f.option(named("EraseMode", 0), {300, 360, 7000, kRowHeight},
               QStringLiteral("&Quick Erase (up to 3 minutes each disc)"))
          ->setChecked(true);
      f.option(named("EraseMode", 1), {300, 720, 7000, kRowHeight},
               QStringLiteral("&Full Erase (up to 40 minutes each disc)"));
      f.check(QStringLiteral("SkipBlank"), {300, 1140, 5000, kRowHeight},
              QStringLiteral("Skip &empty disc"));
      labelledList(f, 1620, 1, "Number of disc:", named("DiscNum", 7), 300, 1500);
      break;
    }
    case 8: {
      Panel& options = *optionPanel(step(1), 8);
      arrangeOnResize(1);
      p.IMG = devicePicture(options);
      PageBuilder o(options);
      instruction(o, 35, 9100, "Please put the discs you want to test into the disc input tank.");
      PageBuilder f = o.inside(*o.frame(named("FRM", 2), {kFrameLeft, 840, 9135, 2300},
                                        QStringLiteral("Test Disc Options")));
      labelledList(f, 390, 34, "Number of disc:", named("DiscNum", 8), 300, 1500);
      f.check(named("TestDisc", 0), {300, 840, 5000, kRowHeight},
              QStringLiteral("Test disc capacity"));
      f.check(named("TestDisc", 1), {300, 1200, 5000, kRowHeight}, QStringLiteral("Test read speed"));
      f.check(named("TestDisc", 2), {300, 1560, 5000, kRowHeight},
              QStringLiteral("Test write speed"));
      break;
    }
    default:
      break;  // pages 2 and 3 have no work: their input step stays empty
  }
  if (auto* name = findChild<QLineEdit*>(named("FileName", page)))
    name->installEventFilter(
        new FileNameKeys(findChild<QPushButton*>(named("PBAdd", page)), name));
}

}  // namespace mainwindow
