// The project window's controls: the edit and option steps, Save Project beside the wizard's
// buttons, the option lists and their first choices, and the window's texts.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "backup/engine/backup_options.h"
#include "backup/engine/stowmate_state.h"
#include "backup/mainwindow/frm_project.h"
#include "backup/mainwindow/project_contents.h"
#include "framework/lang_text.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/panel.h"
#include "framework/shell/placement.h"
#include "framework/wait_pointer.h"

namespace backup {
namespace {

using mainwindow::layout::HeightTw;
using mainwindow::layout::LeftTw;
using mainwindow::layout::SetLeft;
using mainwindow::layout::SetPlace;
using mainwindow::layout::WidthTw;

// Heights and offsets share the unit that SetPlace takes: a label row is 300 high, a list 315 and
// a button 375.
constexpr int kRow = 300;
constexpr int kList = 315;
constexpr int kButton = 375;
constexpr int kLabelGap = 250;  // from a label's right edge to its list
// Top of the contents list. The add and move buttons start at 810 and are 375 high, so they end at
// 1185, just above it.
constexpr int kContentsTop = 1200;
// Inside these 900, arrangeSteps puts the labels at 60 and the lists at 420; a list ends at 735,
// which leaves 165 free at the bottom.
constexpr int kMaskRows = 900;   // the two mask rows under the contents list

QString plain(const char* name) { return QString::fromLatin1(name); }

// The object name built here, such as DESC(36), is the key by which the text table and the later
// lookups find the label, so the number has to match theirs.
QLabel* desc(mainwindow::PageBuilder& b, int number, const mainwindow::Place& place,
             const char* text) {
  return b.label(QStringLiteral("DESC(%1)").arg(number), place, QString::fromUtf8(text));
}

QComboBox* fixedList(mainwindow::PageBuilder& b, const char* name, const mainwindow::Place& place) {
  QComboBox* list = b.list(plain(name), place);
  list->setEditable(false);
  return list;
}

// Clearing first keeps a repeated call from doubling the items. The index refers to the new items
// and must lie within them.
void fill(QComboBox* list, const QStringList& items, int selected) {
  list->clear();
  list->addItems(items);
  list->setCurrentIndex(selected);
}

// Each section call governs the entries after it, so an entry moved across one would take its text
// from another section. The names must equal the object names given in the build methods.
QList<mainwindow::TextEntry> buildTable() {
  QList<mainwindow::TextEntry> entries;
  mainwindow::TextTableBuilder t(entries);
  t.section("Default");
  t.caption(22, plain("PBSaveProject"));
  t.section("Burn_Backup");
  // Text numbers 1 to 3 go to tabs 0 to 2, one for each step.
  for (int step = 0; step < 3; ++step) t.tab(1 + step, plain("CPageTab(1)"), step);
  t.captions({{4, plain("DESC(22)")},
              {5, plain("DESC(0)")},
              {6, plain("DESC(4)")},
              {7, plain("DESC(2)")},
              {8, plain("PBAddFiles")},
              {9, plain("PBDeleteFile")},
              {10, plain("PBClearAllFiles")},
              {11, plain("PBMoveUp")},
              {12, plain("PBMoveDown")},
              {19, plain("DESC(14)")},
              {20, plain("DESC(1)")},
              {21, plain("FRM(3)")},
              {22, plain("DESC(12)")},
              {23, plain("AutoErase")}});
  // These come from the section that the options dialog also uses, so the same option reads alike
  // in both places.
  t.section("Options");
  t.captions({{6, plain("Finalize")},
              {8, plain("DESC(36)")},
              {9, plain("DESC(3)")},
              {10, plain("DESC(6)")},
              {11, plain("DESC(5)")},
              {3, plain("OPT(0)")},
              {4, plain("OPT(1)")}});
  return entries;
}

}  // namespace

const QList<mainwindow::TextEntry>& frmProject::TextTable() {
  // Built once, on the first call; the returned reference stays valid until the program ends.
  static const QList<mainwindow::TextEntry> table = buildTable();
  return table;
}

// Creates the widgets of the first step. The mask labels and lists get a top of 0 here and receive
// their real place in arrangeSteps, which runs each time the step is resized.
void frmProject::buildEditStep() {
  mainwindow::Panel& step = page().inputStep(kEditStep);
  mainwindow::PageBuilder b(step);
  desc(b, 22, {180, 90, 11000, kRow},
       "Input backup project name, edit backup data contents and file mask:");
  QLabel* nameLabel = desc(b, 0, {180, 480, 2200, kRow}, "Backup Project Name:");
  c_.FileName = b.textBox(plain("FileName"), {2400, 450, 4200, kList});
  nameLabel->setBuddy(c_.FileName);
  const std::pair<QPushButton**, std::pair<const char*, const char*>> buttons[] = {
      {&c_.PBAddFiles, {"PBAddFiles", "&Add..."}},
      {&c_.PBDeleteFile, {"PBDeleteFile", "&Delete"}},
      {&c_.PBClearAllFiles, {"PBClearAllFiles", "Clea&r All"}},
      {&c_.PBMoveUp, {"PBMoveUp", "Move &Up"}},
      {&c_.PBMoveDown, {"PBMoveDown", "Move Do&wn"}}};
  // Each button is 1300 wide and the next starts 1360 further on, leaving a gap of 60. The five
  // start at 180, 1540, 2900, 4260 and 5620.
  int left = 180;
  for (const auto& [button, design] : buttons) {
    *button = b.button(plain(design.first), {left, 810, 1300, kButton},
                       QString::fromUtf8(design.second));
    left += 1360;
  }
  contents_ = new ProjectContents(step, *links_.engine.prompt);
  desc(b, 4, {180, 0, 4000, kRow}, "File to process in folder:   (* = all)");
  c_.IncludeMask = b.list(plain("IncludeMask"), {180, 0, 5000, kList});
  c_.IncludeMask->setEditable(true);
  // The first item is left out here; doInitControls later inserts "*" at the top.
  c_.IncludeMask->addItems(IncludeMaskItems().mid(1));
  desc(b, 2, {5400, 0, 4000, kRow}, "File to exclude in folder:");
  c_.ExcludeMask = b.list(plain("ExcludeMask"), {5400, 0, 5000, kList});
  c_.ExcludeMask->setEditable(true);
  c_.ExcludeMask->addItems(ExcludeMaskItems());
  // Qt selects the first item when an empty list is filled, which would exclude files nobody asked
  // to exclude. The selection and the text are therefore both cleared.
  c_.ExcludeMask->setCurrentIndex(-1);
  c_.ExcludeMask->setEditText({});
  connect(&step, &mainwindow::Panel::resized, this, &frmProject::arrangeSteps);
}

// The lists are created empty and doInitControls fills them. The places of the three lists beside
// long labels are provisional, as placeOptionLists sets their left edge once the texts are known.
void frmProject::buildOptionStep() {
  mainwindow::Panel& step = page().inputStep(kOptionStep);
  mainwindow::PageBuilder b(step);
  desc(b, 14, {180, 90, 12500, 2 * kRow},
       "Please select a disc type. After you press [Burn] button in next step, the program will "
       "analyze and advise you to put the required number of discs into the disc input tank.")
      ->setWordWrap(true);
  desc(b, 1, {180, 780, 1400, kRow}, "Disc Type:");
  c_.DiscTypes = fixedList(b, "DiscTypes", {1650, 750, 2400, kList});
  QGroupBox* frame = b.frame(plain("FRM(3)"), {180, 1260, 12500, 5000}, plain("Burn Backup Options"));
  mainwindow::PageBuilder f = b.inside(*frame);
  desc(f, 12, {240, 360, 1500, kRow}, "Write speed:");
  f.label(plain("LBDVD"), {1800, 360, 500, kRow}, plain("DVD"));
  c_.WriteSpeedDVD = fixedList(f, "WriteSpeedDVD", {2300, 330, 1200, kList});
  f.label(plain("LBCD"), {3700, 360, 400, kRow}, plain("CD"));
  c_.WriteSpeedCD = fixedList(f, "WriteSpeedCD", {4100, 330, 1200, kList});
  c_.Finalize = f.check(plain("Finalize"), {240, 780, 7000, kRow},
                        plain("Finalize disc (No further writing possible)"));
  c_.AutoErase = f.check(plain("AutoErase"), {240, 1140, 7000, kRow},
                         plain("Automatically erase non-empty &rewritable disc"));
  desc(f, 36, {240, 1530, 4200, kRow}, "Stop task on disc burning error counted:");
  c_.StopTask = fixedList(f, "StopTask", {4600, 1500, 900, kList});
  desc(f, 3, {240, 1980, 12000, kRow},
       "When a file size is larger than the disc free space, split it and span discs only if:");
  desc(f, 6, {600, 2370, 3000, kRow}, "The file size is larger than:");
  c_.FileSize = fixedList(f, "FileSize", {3800, 2340, 1300, kList});
  desc(f, 5, {600, 2760, 3000, kRow}, "Disc free space is larger than:");
  c_.DiscSize = fixedList(f, "DiscSize", {3800, 2730, 1300, kList});
  c_.OPT0 = f.check(plain("OPT(0)"), {240, 3270, 7000, kRow},
                    plain("Play sound when task done/abort"));
  c_.OPT1 = f.check(plain("OPT(1)"), {240, 3630, 7000, kRow},
                    plain("Separate bad disc from output tub"));
}

// Save Project is added to the panel that holds the wizard's buttons. Stop copies the geometry of
// Next whenever that panel is resized, so moving Next moves both.
void frmProject::buildButtons() {
  const mainwindow::TaskPageControls& p = page().controls();
  c_.PBSaveProject = new QPushButton(QStringLiteral("&Save Project"), p.ETPANEL);
  c_.PBSaveProject->setObjectName(plain("PBSaveProject"));
  SetPlace(c_.PBSaveProject, 120, 45, 1995, 420);
  // Stop takes Next's place: the two never show together.
  connect(p.ETPANEL, &mainwindow::Panel::resized, this, [p] { p.PBStop->setGeometry(p.PBNext->geometry()); });
}

// The contents list takes the height the step leaves above the two mask rows.
void frmProject::arrangeSteps() {
  QWidget& step = page().inputStep(kEditStep);
  const int height = HeightTw(&step);
  // Leaves a margin of 180 on each side of the list.
  const int width = WidthTw(&step) - 360;
  const int masksTop = height - kMaskRows;
  // A step 6000 high gives masksTop 5100 and a list height of 3840, which ends 60 above the mask
  // rows. At 2160 or less nothing remains for the list.
  SetPlace(&contents_->grid(), 180, kContentsTop, width, masksTop - kContentsTop - 60);
  const auto place = [&](const char* name, int left, int top, int w) {
    // The labels are not kept as members, so they are found by object name; a name that is not
    // found is passed over.
    if (auto* widget = step.findChild<QWidget*>(plain(name))) SetPlace(widget, left, top, w, kRow);
  };
  place("DESC(4)", 180, masksTop + 60, 5000);
  place("DESC(2)", 5400, masksTop + 60, 5000);
  SetPlace(c_.IncludeMask, 180, masksTop + 420, 5000, kList);
  SetPlace(c_.ExcludeMask, 5400, masksTop + 420, 5000, kList);
}

// Fills the option lists and sets the first choices. Form_Load calls it with the mode already set
// and before a project is read, so that the project's settings land on filled lists and replace
// the defaults.
void frmProject::doInitControls() {
  const framework::WaitPointer wait;
  StowmateState& state = StowmateG();
  mainwindow::CutToTitleRow(*page().controls().vsEventLOG);
  mainwindow::CutToTitleRow(*page().controls().vsDiscLOG);
  // The enum value serves as the list index, so the items must stand in the order of DiscType.
  fill(c_.DiscTypes, DiscTypeItems(), static_cast<int>(DiscType::Dvd));
  const QString maxText = framework::GetLangText(QStringLiteral("Default"), 3, QStringLiteral("Max."));
  fill(c_.WriteSpeedDVD, DvdSpeedItems(maxText), 0);
  fill(c_.WriteSpeedCD, CdSpeedItems(maxText), 0);
  BackupOptions options{state.gFinalize, state.gAutoErase, state.gStopTaskErrors, state.gSplitSize,
                        state.gSplitSize2};
  // The stop count and the two split sizes are indexes into the lists filled below. They are
  // fitted first and written back to the state, so doLoadProjectFile, which reads them again,
  // starts from the same values.
  FitOptionIndexes(options);
  state.gStopTaskErrors = static_cast<std::int16_t>(options.stopTaskErrors);
  state.gSplitSize = static_cast<std::int16_t>(options.splitSize);
  state.gSplitSize2 = static_cast<std::int16_t>(options.splitSize2);
  fill(c_.StopTask, StopTaskItems(), options.stopTaskErrors);
  fill(c_.FileSize, FileSizeItems(), options.splitSize);
  fill(c_.DiscSize, DiscSizeItems(), options.splitSize2);
  // Only a new project takes these two from the defaults; in the other modes showProjectSettings
  // sets them from the project.
  if (mMode == ProjectMode::New) {
    c_.Finalize->setChecked(state.gFinalize);
    c_.AutoErase->setChecked(state.gAutoErase);
  }
  // Sound and bad-disc separation come from the program's options in every mode. projectOfControls
  // does not read them, so they are not saved with the project.
  c_.OPT0->setChecked(state.gPlaySound);
  c_.OPT1->setChecked(state.gSeparateBadDisc);
  // The list already has a current item, which the insertion pushes down by one, so "*" has to be
  // selected explicitly.
  c_.IncludeMask->insertItem(0, QStringLiteral("*"));
  c_.IncludeMask->setCurrentIndex(0);
  doSetLanguage();
}

// The texts go in before the lists are placed, because the placing measures the translated labels.
void frmProject::doSetLanguage() {
  applyStripTexts();
  mainwindow::ApplyTextTable(*this, TextTable());
  contents_->applyTitles();
  placeOptionLists();
}

// A longer translated label moves its list to the right, so that the two never overlap.
void frmProject::placeOptionLists() {
  const std::pair<const char*, QComboBox*> pairs[] = {
      {"DESC(36)", c_.StopTask}, {"DESC(6)", c_.FileSize}, {"DESC(5)", c_.DiscSize}};
  for (const auto& [labelName, list] : pairs) {
    auto* label = findChild<QLabel*>(plain(labelName));
    // The label shrinks or grows to its text before it is measured. A label at 600 that becomes
    // 2500 wide puts its list at 3350, so a short text also draws the list closer than its design
    // place.
    label->adjustSize();
    SetLeft(list, LeftTw(label) + WidthTw(label) + kLabelGap);
  }
}

}  // namespace backup
