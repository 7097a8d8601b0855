/*
 * Lays out the options dialog in code at fixed twip positions, ties four check boxes to flags of
 * the application state and shows the temporary folder in a one-cell table. buildControls must run
 * before Form_Load, which binds, fills and translates the controls it created. Button clicks meet
 * in CMD_Click. A folder picked with Browse stays in the cell until storeOwnValues copies it to
 * the state.
 */
#include "burning/mainwindow/frm_options.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <utility>

#include "framework/app_state.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/windows/twips.h"

namespace mainwindow {
namespace {

using framework::windows::Twips;

const QString kSection = QStringLiteral("Options");
constexpr int kBrowseTitleKey = 8;  // also the caption of the folder frame


struct Place {
  int left, top, width, height;  // twips, relative to the container
};

void place(QWidget* widget, const Place& at) {
  widget->setGeometry(Twips(at.left), Twips(at.top), Twips(at.width), Twips(at.height));
}

QString text(int key, const QString& shown) { return framework::GetLangText(kSection, key, shown); }

}  // namespace

// The prompt is kept by reference for the folder search, so it must outlive the dialog; the host
// is moved on to the base class.
frmOptions::frmOptions(framework::Prompt& prompt, OptionsWindowHost host, QWidget* parent)
    : OptionsDialog(std::move(host), parent), prompt_(prompt) {
  buildControls();
  Form_Load();
}

void frmOptions::buildControls() {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(QStringLiteral("Options"));
  setFixedSize(Twips(8445), Twips(5805));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  // The frames must be made before the options, label, table and Browse button, which take FRM_
  // entries as parents and are placed relative to them.
  const auto frame = [this](int index, const QString& caption, const Place& at) {
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(QStringLiteral("FRM(%1)").arg(index));
    place(box, at);
    FRM_[index] = box;
  };
  // The places form one column with gaps of 165 twips: the first frame ends at 240 + 1575 = 1815
  // and the next starts at 1980. The right edges meet too: 240 + 7995 and the Cancel button's 6900
  // + 1335 both give 8235.
  frame(0, QStringLiteral("Task"), {240, 240, 7995, 1575});
  frame(1, QStringLiteral("Burn Disc"), {240, 1980, 7995, 1575});
  frame(2, QStringLiteral("Folder for Temporary Files"), {240, 3720, 7995, 1335});

  // The index given here is the slot by which Form_Load binds the box to its flag and
  // applyLanguageTexts finds its text, so the three must change together.
  const auto option = [this](int index, QGroupBox* container, const QString& caption,
                              const Place& at) {
    auto* box = new QCheckBox(caption, container);
    box->setObjectName(QStringLiteral("OPT(%1)").arg(index));
    place(box, at);
    OPT_[index] = box;
  };
  option(0, FRM_[0], QStringLiteral("Play sound when task done/abort"), {420, 420, 6495, 315});
  option(1, FRM_[0], QStringLiteral("Separate bad disc from output tub"), {420, 840, 6495, 315});
  option(2, FRM_[1], QStringLiteral("Finalize disc (No further writing possible)"),
         {420, 420, 6555, 315});
  option(3, FRM_[1],
         QStringLiteral("Automatically erase non-empty rewritable disc (CD-RW, DVD-RW, DVD+RW)"),
         {420, 780, 7395, 435});

  LB_ = new QLabel(QStringLiteral("Folder path:"), FRM_[2]);
  LB_->setObjectName(QStringLiteral("LB(0)"));
  place(LB_, {420, 300, 885, 195});

  // A table of one cell serves as a read-only text field: headers, scroll bars, grid, editing and
  // selection are all off, so the user can change the folder only through Browse.
  vsPH_ = new QTableWidget(1, 1, FRM_[2]);
  vsPH_->setObjectName(QStringLiteral("vsPH(0)"));
  place(vsPH_, {360, 540, 5595, 315});
  vsPH_->horizontalHeader()->hide();
  vsPH_->verticalHeader()->hide();
  vsPH_->horizontalHeader()->setStretchLastSection(true);
  vsPH_->verticalHeader()->setDefaultSectionSize(Twips(315) - 2);
  vsPH_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  vsPH_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  vsPH_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vsPH_->setSelectionMode(QAbstractItemView::NoSelection);
  vsPH_->setShowGrid(false);
  // A new QTableWidget has no items and item(0, 0) would be null; folderCell and setFolderCell
  // dereference it without a check.
  vsPH_->setItem(0, 0, new QTableWidgetItem());

  const auto button = [this](int index, QWidget* container, const QString& caption,
                             const Place& at) {
    auto* command = new QPushButton(caption, container);
    command->setObjectName(QStringLiteral("CMD(%1)").arg(index));
    // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
    // then take the Enter key from OK, the default button set below.
    command->setAutoDefault(false);
    place(command, at);
    connect(command, &QPushButton::clicked, this, [this, index] { CMD_Click(index); });
    CMD_[index] = command;
  };
  button(kBrowse, FRM_[2], QStringLiteral("&Browse..."), {6000, 480, 1695, 420});
  button(kOk, this, QStringLiteral("&OK"), {5460, 5220, 1335, 405});
  button(kCancel, this, QStringLiteral("&Cancel"), {6900, 5220, 1335, 405});
  CMD_[kOk]->setDefault(true);
}

// The first two flags belong to the general state, the other two to its BurnFlags part, so the
// bound state must have that part.
void frmOptions::Form_Load() {
  framework::AppState& state = framework::G();
  auto& burn = framework::StateAs<framework::BurnFlags>(state);
  bindFlag(OPT_[0], state.gPlaySound);
  bindFlag(OPT_[1], state.gSeparateBadDisc);
  bindFlag(OPT_[2], burn.gFinalize);
  bindFlag(OPT_[3], burn.gAutoErase);
  setFolderCell(state.gTempFolder);
  applyLanguageTexts();
}

void frmOptions::applyLanguageTexts() {
  struct Keyed {
    int index, key;
  };
  // The window title comes from the Start_Page section, unlike the other texts, which `text` looks
  // up in the Options section.
  setWindowTitle(framework::GetLangText(QStringLiteral("Start_Page"), 20, windowTitle()));
  // Each pair is a control's index and its text key: Keyed{1, 5} gives FRM_[1] the text of key 5.
  for (const Keyed& frame : {Keyed{0, 2}, Keyed{1, 5}, Keyed{2, kBrowseTitleKey}})
    FRM_[frame.index]->setTitle(text(frame.key, FRM_[frame.index]->title()));
  for (const Keyed& box : {Keyed{0, 3}, Keyed{1, 4}, Keyed{2, 6}, Keyed{3, 7}})
    OPT_[box.index]->setText(text(box.key, OPT_[box.index]->text()));
  LB_->setText(text(9, LB_->text()));
  LB_->adjustSize();  // a translated label may be longer than its design width
  for (const Keyed& button : {Keyed{kBrowse, 10}, Keyed{kOk, 11}, Keyed{kCancel, 12}})
    CMD_[button.index]->setText(text(button.key, CMD_[button.index]->text()));
}

void frmOptions::CMD_Click(int index) {
  switch (index) {
    case kOk: onOk(); break;
    case kCancel: reject(); break;
    case kBrowse: onBrowse(); break;
    default: break;
  }
}

// Takes the cell as it stands: a folder loaded from the state and not browsed again goes back
// unchanged, with or without a final slash.
void frmOptions::storeOwnValues() { framework::G().gTempFolder = folderCell(); }

void frmOptions::onBrowse() {
  // The colon is added after the lookup because the same text, without it, is the caption of the
  // folder frame.
  const QString title =
      text(kBrowseTitleKey, QStringLiteral("Select folder for temporary files")) +
      QLatin1Char(':');
  QString folder = framework::BrowseForFolder(prompt_, title);
  // An empty result means no folder was chosen, and the cell keeps its old one.
  if (folder.isEmpty()) return;
  // A chosen folder is shown with one slash at its end: "/data/tmp" becomes "/data/tmp/", while
  // the root "/" stays as it is.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  setFolderCell(folder);
}

QString frmOptions::folderCell() const { return vsPH_->item(0, 0)->text(); }

void frmOptions::setFolderCell(const QString& folder) { vsPH_->item(0, 0)->setText(folder); }

}  // namespace mainwindow
