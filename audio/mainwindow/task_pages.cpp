// The three task pages of frmMain: the design of each page's frame and what each page builds
// into the steps before its run step (and, on the rip page, the ripped track list under the
// run step's result list).
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "audio/mainwindow/encoder_tabs.h"
#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/frm_main_parts.h"
#include "audio/mainwindow/tunemate_lists.h"
#include "framework/shell/layout_rules.h"
#include "framework/shell/menu_button.h"
#include "framework/shell/page_builder.h"
#include "framework/shell/panel.h"
#include "framework/shell/text_filters.h"
#include "framework/shell/result_lists.h"

namespace tunemate {
namespace {

using mainwindow::GridColumn;
using mainwindow::Indexed;
using mainwindow::MakeGrid;
using mainwindow::MenuButton;
using mainwindow::PageBuilder;
using mainwindow::Panel;
using mainwindow::TaskPageFrame;
using mainwindow::layout::Px;

// The texts of one page. Entries of `steps` that are not filled are null, as the third of the
// erase page is. frameDesign() reads as many as kStepsOfPage says, so that count has to agree with
// the texts here: a larger one would add a step with an empty caption.
struct PageDesign {
  const char* title;
  const char* description;
  const char* steps[3];
  const char* icon;
};

// Index = page; element 0 is the start page.
const PageDesign kPages[kTaskPages + 1] = {
    {"Start Page", "", {}, ""},
    {"Burn Audio CD", "Create audio CD which can be played on normal CD players.",
     {"Step 1. Edit CD Title", "Step 2. Option", "Step 3. Burn CD"}, "CDWritter"},
    {"Rip Audio CD", "Rip audio CD and save audio tracks on your hard disk.",
     {"Step 1. Set CD Title", "Step 2. Option", "Step 3. Rip"}, "CDGrabber"},
    {"Erase CD-RW", "Erase rewritable CD-RW discs.", {"Step 1. Option", "Step 2. Erase"},
     "ERASER"},
};

// Design units, not pixels. The page builders take them as they are, while direct calls such as
// setGeometry() and resize() need Px() around each value.
constexpr int kListHeight = 345;
constexpr int kRowHeight = 300;
constexpr int kButtonHeight = 400;
constexpr int kFrameLeft = 1800;  // right of the device picture

// `page` must be 1 to kTaskPages. The result list's columns and the fields that fill them come
// from two functions, which have to keep the same order.
mainwindow::TaskPageDesign frameDesign(int page) {
  const PageDesign& design = kPages[page];
  QStringList steps;
  for (int step = 0; step < kStepsOfPage[page]; ++step)
    steps << QString::fromUtf8(design.steps[step]);
  return {.page = page,
          .title = QString::fromUtf8(design.title),
          .description = QString::fromUtf8(design.description),
          .steps = steps,
          .icon = QString::fromLatin1(design.icon),
          .resultColumns = ResultGridColumns(),
          .resultLayout = ResultColumnFields(),
          .resultPrint = TunemateResultListPrint(),
          .eventPrint = TunemateEventListPrint()};
}

// The same base name serves several pages and the index tells the controls apart: FileName is 1 on
// the burn page and 2 on the rip page. The DESC labels share one numbering over the three pages,
// with 0 and 1 on the erase page and 21 on the burn page, so a new label needs an index that none
// of them uses.
QString named(const char* name, int index) { return Indexed(QString::fromLatin1(name), index); }

// The panel is a child of the step, which deletes it. Width and height are in design units.
Panel* optionPanel(QWidget& step, int index, int width, int height) {
  auto* panel = new Panel(&step, named("ETOption", index));
  panel->resize(Px(width), Px(height));
  return panel;
}

}  // namespace

// The two labels of the encoder tabs take their names from the DESC numbering of the pages, so 15
// and 16 are not free for other labels.
EncoderTabs::LabelNames RipEncoderLabels() { return {named("DESC", 15), named("DESC", 16)}; }

// One field for each column of ResultGridColumns(), in the same order: the first column, "Disc #",
// shows DiscNumber and the last shows Note.
const framework::tasks::ResultLayout& ResultColumnFields() {
  using Field = framework::tasks::TaskResultRow::Field;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const framework::tasks::ResultLayout layout{{Field::DiscNumber, Field::OutputTime,
                                                      Field::TaskType, Field::TaskResult,
                                                      Field::CdTitle, Field::Note}};
  return layout;
}

// The frame comes first, because the page's own controls are built into its steps. Tabs are
// appended, so they stand in the order in which the pages are built.
void frmMain::buildTaskPage(int page) {
  // Created without a parent; addTab() below hands it to the tab widget, which then owns it.
  auto* frame = new TaskPageFrame(frameDesign(page), *this, *services_.prompt);
  c_.CTAB->addTab(frame, QString::fromUtf8(kPages[page].title));
  c_.page[page] = frame;
  addTaskPage(frame);
  frame->controls().ETPANEL->setCaption(page == audio::kPageErase
                                            ? QStringLiteral("Erase progress:")
                                            : QStringLiteral("Disc progress:"));
  switch (page) {
    case audio::kPageBurn: buildBurnPage(*frame); break;
    case audio::kPageRip: buildRipPage(*frame); break;
    case audio::kPageErase: buildErasePage(*frame); break;
    default: break;
  }
}

// Step 0 is split in two: the CD titles on the left, from 180 to 6510, and the content of a CD on
// the right, from 6630. Step 1 holds the options.
void frmMain::buildBurnPage(TaskPageFrame& frame) {
  BurnPageControls& burn = pages_.burn;
  Panel& titles = frame.inputStep(0);
  PageBuilder b(titles);
  burn.DESC21 = b.label(named("DESC", 21), {180, 120, 6300, kRowHeight},
                        QStringLiteral("&Input CD title here and press [New] button to create a new CD title: "));
  burn.FileName = b.textBox(named("FileName", 1), {180, 450, 3700, kListHeight});
  // The label's shortcut key, marked by &, moves the focus to the title box.
  burn.DESC21->setBuddy(burn.FileName);
  burn.PBAdd = b.button(named("PBAdd", 1), {3960, 420, 800, kButtonHeight}, QStringLiteral("&New"));
  burn.PBDelete =
      b.button(named("PBDelete", 1), {4800, 420, 800, kButtonHeight}, QStringLiteral("&Delete"));
  // Its right edge, 5640 + 870 = 6510, is that of the title grid below, 180 + 6330.
  burn.PBClearAll =
      b.button(named("PBClearAll", 1), {5640, 420, 870, kButtonHeight}, QStringLiteral("&Clear"));
  const QString blank;
  // burnTitles() takes values 2 and 4 of each title row, which are "Title" and "Files" in this
  // column order. Moving a column means changing those positions too.
  burn.vsDisc = MakeGrid({named("vsDisc", 1),
                          {{blank, Qt::AlignLeft, 4},
                           {QStringLiteral("CD #"), Qt::AlignHCenter, 6},
                           {QStringLiteral("Title"), Qt::AlignLeft, 42},
                           {QStringLiteral("Total duration"), Qt::AlignLeft, 14},
                           {QStringLiteral("Files"), Qt::AlignLeft, 4}},
                          1, 9.0, true},
                         &titles);
  burn.vsDisc->setGeometry(Px(180), Px(1080), Px(6330), Px(4185));
  // The last column fills the width that the others leave, so its own width of 4 does not decide
  // how wide it is shown.
  burn.vsDisc->horizontalHeader()->setStretchLastSection(true);
  burn.vsET26 = new Panel(&titles, named("vsET", 26));
  burn.vsET26->setGeometry(Px(180), Px(5340), Px(6315), Px(585));
  // A builder for the panel: its positions count from the panel's corner, so the label at 150
  // stands at 5340 + 150 = 5490 in the step.
  PageBuilder row(*burn.vsET26);
  burn.DESC19 = row.label(named("DESC", 19), {0, 150, 1600, kRowHeight},
                          QStringLiteral("Number of copies:"));
  burn.DiscNum = row.list(named("DiscNum", 1), {1750, 120, 1000, kListHeight});
  burn.DESC20 =
      row.label(named("DESC", 20), {3200, 150, 1200, kRowHeight}, QStringLiteral("Total discs:"));
  burn.DiscQTY = row.textBox(named("DiscQTY", 1), {4550, 120, 1000, kListHeight}, true);
  // Enter in the title box works as a press of New. Both controls must exist by now, as they are
  // dereferenced.
  mainwindow::PressOnEnter(*burn.FileName, *burn.PBAdd);

  burn.DESC22 =
      b.label(named("DESC", 22), {6630, 120, 6000, kRowHeight}, QStringLiteral("Edit CD content:"));
  burn.PBAddFiles =
      b.button(named("PBAddFiles", 1), {6630, 420, 1100, kButtonHeight}, QStringLiteral("&Add..."));
  burn.PBUp = b.button(named("PBUp", 1), {7800, 420, 1100, kButtonHeight}, QStringLiteral("Move &Up"));
  burn.PBDown =
      b.button(named("PBDown", 1), {8970, 420, 1300, kButtonHeight}, QStringLiteral("Move Do&wn"));
  burn.PBDeleteFile =
      b.button(named("PBDeleteFile", 1), {10340, 420, 1100, kButtonHeight}, QStringLiteral("D&elete"));
  burn.PBClearAllFiles = b.button(named("PBClearAllFiles", 1), {11510, 420, 1100, kButtonHeight},
                                  QStringLiteral("Clea&r"));
  burn.vsContents = MakeGrid({named("vsContents", 1),
                              {{blank, Qt::AlignLeft, 4},
                               {QStringLiteral("Track #"), Qt::AlignHCenter, 10},
                               {QStringLiteral("File name"), Qt::AlignLeft, 60},
                               {QStringLiteral("Duration"), Qt::AlignLeft, 14}},
                              1, 8.25, true},
                             &titles);
  burn.vsContents->setGeometry(Px(6630), Px(1080), Px(6375), Px(4890));
  burn.vsContents->horizontalHeader()->setStretchLastSection(true);

  burn.ETOption = optionPanel(frame.inputStep(1), 1, 11055, 4935);
  burn.IMG = PageBuilder(*burn.ETOption).devicePicture(named("IMG", 1));
  PageBuilder o(*burn.ETOption);
  o.label(named("DESC", 14), {kFrameLeft, 120, 9100, 600},
          QStringLiteral("Please put empty CD-R or CD-RW into the disc input tank."), true);
  QGroupBox* options = o.frame(named("FRM", 1), {kFrameLeft, 840, 9135, 3900},
                               QStringLiteral("Burn Audio CD Options"));
  // Positions given to this builder count from the group box: a left of 300 lies at 1800 + 300 =
  // 2100 in the panel.
  PageBuilder f = o.inside(*options);
  burn.DESC12 = f.label(named("DESC", 12), {300, 420, 1700, kRowHeight},
                        QStringLiteral("CD write speed:"));
  // burnOptions() turns the first entry into speed 48 whatever its text is, and takes the leading
  // number of the text for the others. The entry at position 0 therefore has a meaning of its own.
  burn.WriteSpeedCD = f.list(named("WriteSpeedCD", 1), {2150, 390, 1200, kListHeight});
  f.label(named("DESC", 2), {300, 930, 3000, kRowHeight}, QStringLiteral("CD write method:"));
  // The position in this list is the write method's number in burnOptions() and in the rule for
  // Finalize. The notes below stand in the same order.
  static const char* const kMethods[3] = {"Track-At-Once", "Session-At-Once", "Disc-At-Once"};
  static const char* const kMethodNotes[3] = {
      "The audio CD will be written with a 2 seconds gap between tracks.",
      "The audio CD will be written without silence intervals between tracks. The result CD "
      "will NOT be finalized (closed to further writing).",
      "The audio CD will be written without silence intervals between tracks. The result CD "
      "will be finalized (closed to further writing)."};
  for (int method = 0; method < 3; ++method) {
    // The rows start at 1260, 1920 and 2580. The last note ends at 2580 + 645 = 3225, above the
    // Finalize box at 3330; a fourth method would need that box moved.
    const int top = 1260 + 660 * method;
    burn.aWriteMethod[method] = f.option(named("aWriteMethod", method),
                                         {600, top, 2400, kRowHeight},
                                         QString::fromLatin1(kMethods[method]));
    f.label(named("DESC", 4 + method), {3100, top, 5800, 645},
            QString::fromLatin1(kMethodNotes[method]), true);
  }
  // Gives the group a choice from the start. setChecked() emits no clicked signal, so it cannot
  // run aWriteMethod_Click, which needs the Finalize box that is built only below.
  burn.aWriteMethod[0]->setChecked(true);
  burn.Finalize = f.check(named("Finalize", 1), {300, 3330, 8000, kRowHeight},
                          QStringLiteral("&Finalize disc (No further writing possible)"));
}

// Step 0 takes the CD titles and step 1 the file and read options. The track list goes into the
// run step, which the frame has already built. RipTitleList works the title controls and the
// folder choice made here.
void frmMain::buildRipPage(TaskPageFrame& frame) {
  RipPageControls& rip = pages_.rip;
  rip.ETOption = optionPanel(frame.inputStep(0), 2, 11055, 4935);
  rip.IMG = PageBuilder(*rip.ETOption).devicePicture(named("IMG", 2));
  PageBuilder o(*rip.ETOption);
  o.label(named("DESC", 3), {kFrameLeft, 120, 9100, 600},
          QStringLiteral("Please input the title of audio CD you want to rip and then put it "
                         "into disc input tank in sequence."),
          true);
  QGroupBox* titles =
      o.frame(named("FRM", 2), {kFrameLeft, 840, 9135, 3960}, QStringLiteral("Set CD Title"));
  PageBuilder f = o.inside(*titles);
  rip.DESC10 = f.label(named("DESC", 10), {240, 330, 6000, kRowHeight},
                       QStringLiteral("&Input CD title and then press [New] button:"));
  rip.FileName = f.textBox(named("FileName", 2), {240, 660, 4200, kListHeight});
  rip.DESC10->setBuddy(rip.FileName);
  rip.PBAdd = f.button(named("PBAdd", 2), {4560, 630, 1000, kButtonHeight}, QStringLiteral("&New"));
  rip.PBDelete =
      f.button(named("PBDelete", 2), {5640, 630, 1000, kButtonHeight}, QStringLiteral("&Delete"));
  // Same order as the Column positions in rip_title_list.cpp, which finds the CD number at 0, the
  // title at 1 and the track selection at 2.
  rip.vsDisc = MakeGrid({named("vsDisc", 2),
                         {{QStringLiteral("CD #"), Qt::AlignHCenter, 6},
                          {QStringLiteral("CD title"), Qt::AlignLeft, 40},
                          {QStringLiteral("Tracks"), Qt::AlignLeft, 16}},
                         1, 9.0, true},
                        titles);
  rip.vsDisc->setGeometry(Px(240), Px(1140), Px(6400), Px(2640));
  rip.vsDisc->horizontalHeader()->setStretchLastSection(true);
  rip.PBTrack = f.button(named("PBTrack", 2), {6780, 1140, 2100, kButtonHeight},
                         QStringLiteral("&Select  Track..."));
  rip.PBClearAll = f.button(named("PBClearAll", 2), {6780, 1620, 2100, kButtonHeight},
                            QStringLiteral("Clear &All"));
  mainwindow::PressOnEnter(*rip.FileName, *rip.PBAdd);

  // Two group boxes fill the panel's width: the file options end at 7020, and the read options
  // start at 7140 and end at 7140 + 5400 = 12540.
  rip.ETOption22 = optionPanel(frame.inputStep(1), 22, 12540, 5010);
  PageBuilder p(*rip.ETOption22);
  QGroupBox* files = p.frame(named("FRM", 21), {0, 0, 7020, 5010},
                             QStringLiteral("Save Audio Tracks Options"));
  PageBuilder s = p.inside(*files);
  s.label(named("DESC", 13), {240, 330, 3000, kRowHeight},
          QStringLiteral("1. Select audio file type:"));
  // The position chosen here selects the encoder tab through AudioFormat_Click() and is the format
  // number in ripOptions(), so the entries must keep the order WAV, MP3, WMA, OGG.
  rip.AudioFormat = s.list(QStringLiteral("AudioFormat"), {3300, 300, 3480, kListHeight});
  // A child of the group box, which deletes it. It is placed directly and not by the builder,
  // hence the Px() calls.
  rip.CCTAB = new EncoderTabs(QStringLiteral("CCTAB"), RipEncoderLabels(), files);
  rip.CCTAB->setGeometry(Px(240), Px(780), Px(6540), Px(2910));
  s.label(named("DESC", 9), {240, 3810, 6500, kRowHeight},
          QStringLiteral("2. Select folder to save ripped audio files: "));
  // A grid used as a field for the destination folder: PBBrowse_Click() writes cell (0, 0) and
  // ripOptions() reads it. A double click on it acts as the Browse button.
  rip.vsPH = MakeGrid({named("vsPH", 2), {{QString(), Qt::AlignLeft, 60}}, 1, 9.0, false}, files);
  rip.vsPH->setGeometry(Px(240), Px(4170), Px(5040), Px(kListHeight));
  rip.PBBrowse =
      s.button(named("PBBrowse", 2), {5400, 4140, 1380, kButtonHeight}, QStringLiteral("Bro&wse..."));

  QGroupBox* reading =
      p.frame(named("FRM", 22), {7140, 0, 5400, 5010}, QStringLiteral("Read Options"));
  PageBuilder r = p.inside(*reading);
  r.label(named("DESC", 7), {240, 330, 5000, kRowHeight}, QStringLiteral("3. Read sector options:"));
  // The position is the read mode's number in ripOptions().
  static const char* const kReadModes[4] = {
      "Fast Mode (Normal block read, no error correction)",
      "Synch Mode (Correct synchronization errors)",
      "Secure Mode (Double precision error correction)", "Paranoid Mode (Small block read)"};
  // The two groups of options share their frame: each is a group of its own.
  auto* readModes = new QButtonGroup(reading);
  // The options start at 660, 990, 1320 and 1650, and the last ends at 1950, above the next label
  // at 2100. None is checked here; while that is so, ripOptions() takes mode 0.
  for (int mode = 0; mode < 4; ++mode) {
    rip.optReadMode[mode] = r.option(named("optReadMode", mode),
                                     {360, 660 + 330 * mode, 4950, kRowHeight},
                                     QString::fromLatin1(kReadModes[mode]));
    readModes->addButton(rip.optReadMode[mode]);
  }
  r.label(named("DESC", 11), {240, 2100, 4000, kRowHeight},
          QStringLiteral("4. Read attempts on read or synch error:"));
  // ripOptions() takes the leading number of the chosen text, not its position, as the retry
  // count.
  rip.retry = r.list(QStringLiteral("retry"), {4300, 2070, 900, kListHeight});
  r.label(named("DESC", 8), {240, 2640, 5000, kRowHeight},
          QStringLiteral("5. Action on unrecoverable read errors:"));
  // The position is the error action's number in ripOptions(): 0 for STOP, 1 for SILENCE, 2 for
  // CUT.
  static const char* const kActions[3] = {"STOP", "SILENCE", "CUT"};
  // Radio buttons with the same parent exclude one another by default, so without the two groups
  // choosing an error action would clear the read mode.
  auto* errorActions = new QButtonGroup(reading);
  for (int action = 0; action < 3; ++action) {
    rip.optErrorAction[action] = r.option(named("optErrorAction", action),
                                          {360, 2970 + 330 * action, 3000, kRowHeight},
                                          QString::fromLatin1(kActions[action]));
    errorActions->addButton(rip.optErrorAction[action]);
  }

  // The ripped track list stands under the result list of the run step.
  const mainwindow::TaskPageControls& run = frame.controls();
  // A child of the run step's own area, so it is shown and deleted with it. It gets no position or
  // size here.
  rip.etTrack = new Panel(run.pbTub, named("etTrack", 2));
  rip.PBTrackList = new MenuButton(QStringLiteral("Ripped Audio Track List"), rip.etTrack);
  rip.PBTrackList->setObjectName(named("PBTrackList", 2));
  rip.PBTrackList->setGeometry(0, Px(180), Px(3645), Px(360));
  // These numbers come back through itemClicked and are passed on unchanged to
  // RunPageListMenuItem(), so they must be ones that it knows.
  rip.PBTrackList->addItem(mainwindow::kPagePrint, QStringLiteral("&Print"), true, false);
  rip.PBTrackList->addItem(mainwindow::kPageExport, QStringLiteral("&Export"), true, false);
  const QString blank;
  rip.vsTrackList = MakeGrid({named("vsTrackList", 2),
                              {{QStringLiteral("Track #"), Qt::AlignHCenter, 9},
                               {QStringLiteral("Audio file name"), Qt::AlignLeft, 43},
                               {QStringLiteral("Duration"), Qt::AlignLeft, 12},
                               {QStringLiteral("Note"), Qt::AlignLeft, 16},
                               {blank, Qt::AlignLeft, 4},
                               {blank, Qt::AlignLeft, 4},
                               {blank, Qt::AlignLeft, 4}},
                              1, 9.0, true},
                             rip.etTrack);
  // Directly under the menu button, which ends at 180 + 360 = 540. Only the position is set here,
  // not the size.
  rip.vsTrackList->move(0, Px(540));
  // The grid is looked up at the moment of the click, and the connection ends with the window
  // because `this` is its context.
  connect(rip.PBTrackList, &MenuButton::itemClicked, this, [this](int id) {
    mainwindow::RunPageListMenuItem(*services_.prompt, *pages_.rip.vsTrackList,
                                    TunemateTrackListPrint(), id);
  });
}

// The page has a single input step, 0; its second step is the run step.
void frmMain::buildErasePage(TaskPageFrame& frame) {
  ErasePageControls& erase = pages_.erase;
  erase.ETOption = optionPanel(frame.inputStep(0), 3, 11055, 4935);
  erase.IMG = PageBuilder(*erase.ETOption).devicePicture(named("IMG", 3));
  PageBuilder o(*erase.ETOption);
  o.label(named("DESC", 0), {kFrameLeft, 120, 9100, 600},
          QStringLiteral("Please put non-empty CD-RW discs into the disc input tank."), true);
  PageBuilder f = o.inside(*o.frame(named("FRM", 3), {kFrameLeft, 840, 9135, 2400},
                                    QStringLiteral("Erase Options")));
  // eraseOptions() looks at element 0 alone: checked means a quick erase, anything else a full
  // one. The two options must keep their places.
  erase.EraseMode[0] = f.option(named("EraseMode", 0), {300, 390, 8000, kRowHeight},
                                QStringLiteral("&Quick Erase (up to 2 minutes each disc)"));
  erase.EraseMode[1] = f.option(named("EraseMode", 1), {300, 750, 8000, kRowHeight},
                                QStringLiteral("&Full Erase (up to 20 minutes each disc)"));
  // Without a choice here eraseOptions() would report a full erase until the user picks an option.
  erase.EraseMode[0]->setChecked(true);
  erase.SkipBlank = f.check(QStringLiteral("SkipBlank"), {300, 1170, 8000, kRowHeight},
                            QStringLiteral("Skip &empty disc"));
  erase.DESC1 = f.label(named("DESC", 1), {300, 1680, 1700, kRowHeight},
                        QStringLiteral("Number of disc:"));
  // eraseOptions() takes the leading number of the chosen text as the disc count, so the texts of
  // the entries matter and not their positions.
  erase.DiscNum = f.list(named("DiscNum", 3), {2100, 1650, 1800, kListHeight});
}

}  // namespace tunemate
