/*
 * Shows one place at a time in a path box, a folder tree and a file list, and hands selected items
 * to the add-files window. Moves meet in goTo(), which sets the box, then the tree, then the list;
 * the list answers with folderChanged, and onFolderChanged() reads the new place back from the
 * box, so the box must be set first. RecordHistory_, followingList_ and HandleSelection_ mark
 * changes the window makes itself, so that its own handlers leave them alone. SelectedCount_
 * follows the list's selection and drives Add and the Select All box.
 */
#include "framework/windows/frm_browse.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStorageInfo>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <array>

#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/settings.h"
#include "framework/wait_pointer.h"
#include "framework/windows/file_list.h"
#include "framework/windows/folder_listing_model.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/path_combo.h"
#include "framework/windows/pictures.h"
#include "framework/windows/twips.h"
#include "platform/program_folder.h"

namespace framework::windows {
namespace {

const QString kSettingsSection = QStringLiteral("Browser");
const QString kSettingsKey = QStringLiteral("Default");

constexpr int kViewMenuItems = 5;
constexpr int kFirstViewMenuText = 9;  // texts 9 to 13 name the View menu's items 1 to 5

// View menu item (1 to 5) by its view mode, and the view mode of each item.
constexpr std::array<ViewMode, kViewMenuItems> kModeOfItem = {
    ViewMode::Thumbnails, ViewMode::SmallIcons, ViewMode::LargeIcons, ViewMode::List,
    ViewMode::Report};

// Searches kModeOfItem, whose first entry is item 1: List is at position 3, so it gives 4. A mode
// missing from the table counts as item 5, which keeps the result usable as a menu position.
int itemOfMode(ViewMode mode) {
  for (int item = 1; item <= kViewMenuItems; ++item)
    if (kModeOfItem[static_cast<std::size_t>(item - 1)] == mode) return item;
  return kViewMenuItems;
}

struct ToolbarLook {
  int number;  // text number of the tooltip
  const char* tooltip;
  const char* picture;
  QStyle::StandardPixmap fallback;
  int widthTwips;
};

// The position in this table is the button's number: it must match the Toolbar enum, since BT_,
// onToolbarClicked() and the test for kView all go by it.
constexpr std::array<ToolbarLook, 4> kToolbar = {{
    {5, "Previous folder", "Bin/Back.png", QStyle::SP_ArrowBack, 330},
    {6, "Up", "Bin/Up.png", QStyle::SP_FileDialogToParent, 330},
    {7, "New folder", "Bin/NewFolder.png", QStyle::SP_FileDialogNewFolder, 330},
    {8, "View", "Bin/View.png", QStyle::SP_FileDialogListView, 585},
}};

constexpr std::array<const char*, kViewMenuItems> kViewMenuTexts = {
    "T&humbnails", "&Small Icon", "Large Ico&n", "&List", "&Report"};

// A user's click on the box checks it unless it is checked: a grayed box becomes checked.
// Only the window itself sets the grayed state.
class SelectAllBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Once a check box has been set to partially checked, Qt makes it tristate, and its own cycle
  // would let a click stop at gray; going straight between the two user states prevents that.
  void nextCheckState() override {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
};

QFrame* toolbarSeparator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QString rootOfProgramDrive() {
  const QString programFolder = QString::fromStdString(platform::programFolder().string());
  const QStorageInfo volume(programFolder);
  return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

}  // namespace

// The order counts: the texts and the tick in the View menu need the controls, and the start
// folder comes after the signals are connected, so that its folder change reaches
// onFolderChanged().
frmBrowse::frmBrowse(const WindowsProfile& profile, Prompt& prompt, QWidget* parent)
    : QDialog(parent), profile_(profile), prompt_(prompt), LangSection_(profile.browserSection) {
  setObjectName(QStringLiteral("frmBrowse"));
  setWindowTitle(QStringLiteral("Mirabant Browser"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  if (profile_.browserMinimumSize) setMinimumSize(kMinimumWidth, kMinimumHeight);
  buildControls();
  applyTexts();
  doShowViewMode();  // the file list starts in Report, item 5
  showStartFolder();
  resize(Twips(13800), Twips(8400));
}

void frmBrowse::buildControls() {
  LB_ = new QLabel(this);
  LB_->setObjectName(QStringLiteral("LB"));
  shComboBox_ = new PathCombo(this);
  shComboBox_->setObjectName(QStringLiteral("shComboBox"));
  LB_->setBuddy(shComboBox_);

  auto* vsBT = new QWidget(this);
  vsBT->setObjectName(QStringLiteral("vsBT"));
  auto* toolbar = new QHBoxLayout(vsBT);
  toolbar->setContentsMargins(0, 0, 0, 0);
  toolbar->setSpacing(Twips(30));
  viewMenu_ = new QMenu(this);
  auto* viewModes = new QActionGroup(viewMenu_);
  // The actions are made without text, in item order; applyTexts() and doShowViewMode() later find
  // item n at position n - 1. The shared group keeps one of them ticked at a time.
  for (int item = 1; item <= kViewMenuItems; ++item) {
    QAction* action = viewMenu_->addAction(QString());
    action->setCheckable(true);
    action->setActionGroup(viewModes);
    connect(action, &QAction::triggered, this, [this, item] { chooseViewMenuItem(item); });
  }
  connect(viewMenu_, &QMenu::aboutToShow, this, &frmBrowse::doShowViewMode);
  for (int index = 0; index < static_cast<int>(kToolbar.size()); ++index) {
    const ToolbarLook& look = kToolbar[static_cast<std::size_t>(index)];
    auto* button = new QToolButton(vsBT);
    button->setObjectName(QStringLiteral("BT%1").arg(index));
    button->setIcon(ResourceIcon(QLatin1String(look.picture), look.fallback));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    button->setMinimumSize(Twips(look.widthTwips), Twips(345));
    if (index == kView) {
      button->setMenu(viewMenu_);
      button->setPopupMode(QToolButton::InstantPopup);
    } else {
      connect(button, &QToolButton::clicked, this, [this, index] { onToolbarClicked(index); });
    }
    if (index == kNewFolder || index == kView) toolbar->addWidget(toolbarSeparator(vsBT));
    toolbar->addWidget(button);
    BT_[index] = button;
  }

  folderModel_ = new QFileSystemModel(this);
  folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folderModel_->setRootPath(QDir::rootPath());
  folderView_ = new QTreeView(this);
  folderView_->setObjectName(QStringLiteral("folderView"));
  folderView_->setModel(folderModel_);
  folderView_->setHeaderHidden(true);
  for (int column = 1; column < folderModel_->columnCount(); ++column)
    folderView_->hideColumn(column);
  folderView_->setFixedWidth(Twips(4095));
  folderView_->setUniformRowHeights(true);
  folderView_->expand(folderModel_->index(QDir::rootPath()));
  // The tree fills in the background: keep the folder shown in sight as its branch arrives.
  connect(folderModel_, &QFileSystemModel::directoryLoaded, this,
          [this] { folderView_->scrollTo(folderView_->currentIndex()); });
  connect(folderView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onTreeCurrentChanged(current); });

  fileview_ = new FileList(this);
  fileview_->setObjectName(QStringLiteral("fileview"));
  connect(fileview_, &FileList::folderChanged, this, &frmBrowse::onFolderChanged);
  connect(fileview_, &FileList::userSelectionChanged, this, &frmBrowse::onUserSelection);
  connect(fileview_, &FileList::openRequested, this, [this](const QString& folder) { goTo(folder); });
  connect(shComboBox_, &PathCombo::placeChosen, this, &frmBrowse::onPlaceChosen);

  SelectAll_ = new SelectAllBox(this);
  SelectAll_->setObjectName(QStringLiteral("SelectAll"));
  connect(SelectAll_, &QCheckBox::stateChanged, this, &frmBrowse::onSelectAllChanged);
  CMD1_ = new QPushButton(this);
  CMD1_->setObjectName(QStringLiteral("CMD1"));
  CMD0_ = new QPushButton(this);
  CMD0_->setObjectName(QStringLiteral("CMD0"));
  // A dialog makes its buttons auto-default unless told otherwise, and Enter in the path box could
  // then press Add or Done.
  for (QPushButton* button : {CMD1_, CMD0_}) {
    button->setAutoDefault(false);
    button->setMinimumSize(Twips(1335), Twips(375));
  }
  CMD1_->setEnabled(false);
  connect(CMD1_, &QPushButton::clicked, this, &frmBrowse::doAdd);
  connect(CMD0_, &QPushButton::clicked, this, &QDialog::accept);

  auto* top = new QHBoxLayout;
  top->setSpacing(Twips(90));
  top->addWidget(LB_);
  top->addWidget(shComboBox_, 1);
  top->addSpacing(Twips(300));
  top->addWidget(vsBT);
  auto* panes = new QHBoxLayout;
  panes->setSpacing(Twips(75));
  panes->addWidget(folderView_);
  panes->addWidget(fileview_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(Twips(165));
  bottom->addStretch(1);
  bottom->addWidget(SelectAll_);
  bottom->addSpacing(Twips(300));
  bottom->addWidget(CMD1_);
  bottom->addWidget(CMD0_);
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(Twips(90), Twips(90), Twips(90), Twips(120));
  window->setSpacing(Twips(90));
  window->addLayout(top);
  window->addLayout(panes, 1);
  window->addLayout(bottom);
}

// Texts 1 to 4 belong to the single controls, 5 to 8 to the toolbar and 9 to 13 to the View menu;
// item 3 gets 9 + 3 - 1 = 11, with "Large Ico&n" as its English text.
void frmBrowse::applyTexts() {
  const auto text = [this](int number, const QString& english) {
    return GetLangText(LangSection_, number, english);
  };
  LB_->setText(text(1, QStringLiteral("Search:")));
  SelectAll_->setText(text(2, QStringLiteral("Select &All")));
  CMD1_->setText(text(3, QStringLiteral("A&dd")));
  CMD0_->setText(text(4, QStringLiteral("D&one")));
  for (std::size_t index = 0; index < kToolbar.size(); ++index)
    BT_[index]->setToolTip(
        text(kToolbar[index].number, QLatin1String(kToolbar[index].tooltip)));
  const QList<QAction*> items = viewMenu_->actions();
  for (int item = 1; item <= kViewMenuItems; ++item)
    items[item - 1]->setText(text(kFirstViewMenuText + item - 1,
                                  QLatin1String(kViewMenuTexts[static_cast<std::size_t>(item - 1)])));
}

void frmBrowse::showStartFolder() {
  // Never saved: the user's home folder, where the user's own files are.
  QString start =
      ReadIniValue(kSettingsSection, kSettingsKey, QDir::homePath(), G().gOptionsFile);
  if (!FolderListingModel::canShow(start)) start = rootOfProgramDrive();
  goTo(start);  // not recorded: the first folder change only arms the history
  BT_[kUp]->setEnabled(!fileview_->showsComputer());
  history_.clear();
  CurrentFolder_ = shComboBox_->selectedPath();
  BT_[kBack]->setEnabled(false);
  // The folder change normally sets this already; setting it here as well covers a start folder
  // that goTo() turned down, after which the first real move would otherwise go unrecorded.
  RecordHistory_ = true;
  HandleSelection_ = true;
  SelectAll_->setEnabled(fileview_->itemCount() > 0);
}

// The folder is checked before anything is touched, so a refusal leaves box, tree and list as they
// were.
bool frmBrowse::goTo(const QString& folder) {
  if (folder.isEmpty()) {
    shComboBox_->showPlace(QString());
    onComboSelectionChanged();
    followInTree(QString());
    fileview_->showComputer();
    return true;
  }
  if (!FolderListingModel::canShow(folder)) return false;
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  shComboBox_->showPlace(clean);
  onComboSelectionChanged();
  followInTree(clean);
  return fileview_->showFolder(clean);
}

void frmBrowse::followInTree(const QString& folder) {
  // The tree's own signals must flow, or it would not repaint the rows it leaves; only the
  // window's answer to them is held back.
  const QScopedValueRollback following(followingList_, true);
  const QModelIndex index = folder.isEmpty() ? QModelIndex() : folderModel_->index(folder);
  // An empty path, or one the tree's model has no index for, leaves the tree without a selection
  // while the other views still show the place.
  if (!index.isValid()) {
    folderView_->selectionModel()->clear();
    return;
  }
  for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
    folderView_->expand(parent);
  folderView_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  folderView_->scrollTo(index);
}

void frmBrowse::onFolderChanged() {
  const QString previous = CurrentFolder_;
  // Taken over even when the move is not recorded, so that the next recorded one stores the right
  // place: after going from A to B and Back to A, a move to C records A.
  CurrentFolder_ = shComboBox_->selectedPath();
  if (!RecordHistory_) {
    RecordHistory_ = true;
    return;
  }
  BT_[kBack]->setEnabled(true);
  BT_[kNewFolder]->setEnabled(!CurrentFolder_.isEmpty());
  history_.record(previous);
  CMD1_->setEnabled(false);
  SelectedCount_ = 0;
  // Set quietly, because unchecking the box as a user would makes onSelectAllChanged() deselect
  // items and move the focus to the list.
  setSelectAllQuietly(Qt::Unchecked);
  SelectAll_->setEnabled(fileview_->itemCount() > 0);
}

void frmBrowse::doGoBack() {
  if (!history_.canGoBack()) return;
  const QString target = history_.takeNewest();
  if (!history_.canGoBack()) BT_[kBack]->setEnabled(false);
  // Going back must not store the place being left, or Back would swing between two folders. The
  // flag is set again after goTo() because a folder that can no longer be shown causes no folder
  // change, and the next move would then be lost from the history.
  RecordHistory_ = false;
  goTo(target);  // an empty entry stands for the computer's places
  RecordHistory_ = true;
}

// An empty text stays empty and means the computer's places. With /home/a shown, a typed docs
// becomes /home/a/docs.
void frmBrowse::onPlaceChosen(const QString& folder) {
  // A typed path counts from the folder shown; one that is no folder leaves the box as it was.
  const QString target =
      folder.isEmpty() || QDir::isAbsolutePath(folder) ? folder : QDir(CurrentFolder_).filePath(folder);
  if (!goTo(target)) shComboBox_->showPlace(CurrentFolder_);
}

// followInTree() moves the current row too, and answering that would start a second goTo() inside
// the first.
void frmBrowse::onTreeCurrentChanged(const QModelIndex& index) {
  if (!followingList_ && index.isValid()) goTo(folderModel_->filePath(index));
}

void frmBrowse::onToolbarClicked(int index) {
  fileview_->setFocus();
  switch (index) {
    case kBack:
      doGoBack();
      break;
    case kUp:
      if (shComboBox_->currentIndex() >= 1) goTo(shComboBox_->parentPath());
      break;
    case kNewFolder:
      fileview_->createNewFolder();
      break;
    default:
      break;  // View works through its menu
  }
}

void frmBrowse::onComboSelectionChanged() {
  BT_[kUp]->setEnabled(shComboBox_->currentIndex() >= 1);
}

// Takes the mode from the list rather than from the last click, so the tick tells what is really
// shown; it also runs each time the menu opens. setChecked() does not send triggered, so no view
// change follows from it.
void frmBrowse::doShowViewMode() {
  ViewModeItem_ = itemOfMode(fileview_->viewMode());
  viewMenu_->actions()[ViewModeItem_ - 1]->setChecked(true);
}

void frmBrowse::chooseViewMenuItem(int item) {
  if (item < 1 || item > kViewMenuItems) return;
  const WaitPointer hourglass;
  // While checked or grayed, this acts as the user's unchecking: the selection goes.
  SelectAll_->setCheckState(Qt::Unchecked);
  QCoreApplication::processEvents();
  fileview_->setViewMode(kModeOfItem[static_cast<std::size_t>(item - 1)]);
  doShowViewMode();
}

// Each signal stands for one item that changed, so the count moves by one. In a folder of 3 items,
// counts 0, 1 and 3 give unchecked, grayed and checked; Add needs at least 1.
void frmBrowse::onUserSelection(int, bool selected) {
  SelectedCount_ += selected ? 1 : -1;
  CMD1_->setEnabled(SelectedCount_ >= 1);
  const Qt::CheckState state = SelectedCount_ == fileview_->itemCount() ? Qt::Checked
                               : SelectedCount_ < 1                     ? Qt::Unchecked
                                                                        : Qt::PartiallyChecked;
  setSelectAllQuietly(state);
}

// stateChanged is sent from inside setCheckState(), so the flag covers just this one change.
// Without it, deselecting the last item by hand or recounting in doAdd() would run
// onSelectAllChanged() as though the user had clicked the box.
void frmBrowse::setSelectAllQuietly(Qt::CheckState state) {
  HandleSelection_ = false;
  SelectAll_->setCheckState(state);
  HandleSelection_ = true;
}

void frmBrowse::onSelectAllChanged(int state) {
  if (!HandleSelection_) return;
  if (state == Qt::Checked) {
    // The result is added, not assigned, so it counts as the items newly selected: 2 selected
    // before and 3 more make 5.
    SelectedCount_ += fileview_->selectAvailable();
  } else if (state == Qt::Unchecked) {
    fileview_->deselectAvailable();
    SelectedCount_ = 0;
  }
  CMD1_->setEnabled(SelectedCount_ > 0);
  fileview_->setFocus();
}

void frmBrowse::doAdd() {
  if (SelectedCount_ <= 0) return;
  {
    // The browser stays where it is, under the add-files window: a desktop's window manager
    // keeps a corner of a window moved off the screen in sight, and the modal add-files window
    // takes the input meanwhile.
    const BrowseSelectionScope handedOver(*fileview_);
    // The mode and the handed-over selection must be in place before exec(), which starts the work
    // as the window shows; the scope was made before the dialog, so it also outlives it.
    G().gAddFilesMode = 0;
    frmAddFiles addFiles(profile_, prompt_, this);
    addFiles.exec();
  }
  // The add work may have changed which items are available, so the running count is replaced by a
  // fresh one. With 5 items, 2 of them now unavailable and none of the rest selected, the box is
  // unchecked, Add is off and Select All stays usable.
  int available = 0;
  int selected = 0;
  for (int item = 1; item <= fileview_->itemCount(); ++item) {
    if (!fileview_->isAvailable(item)) continue;
    ++available;
    if (fileview_->isSelected(item)) ++selected;
  }
  SelectedCount_ = selected;
  setSelectAllQuietly(SelectedCount_ == fileview_->itemCount() ? Qt::Checked
                      : SelectedCount_ > 0                     ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
  QCoreApplication::processEvents();
  fileview_->setFocus();
  CMD1_->setEnabled(SelectedCount_ > 0 && available > 0);
  SelectAll_->setEnabled(available > 0);
}

// Accepting, rejecting and closing the dialog all end here. unloaded_ lets the history be cleared
// and the folder saved once, even if done() is called again.
void frmBrowse::done(int result) {
  if (!unloaded_) {
    unloaded_ = true;
    history_.clear();
    saveLastFolder();
  }
  QDialog::done(result);
}

void frmBrowse::saveLastFolder() {
  // The computer's places have no path: an empty value makes the next start use the default.
  if (!G().gOptionsFile.isEmpty())
    WriteIniValue(kSettingsSection, kSettingsKey, shComboBox_->selectedPath(), G().gOptionsFile);
}

}  // namespace framework::windows
