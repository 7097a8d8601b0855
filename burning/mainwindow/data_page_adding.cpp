// The adding of files and folders to the current data disc: from the browser's marked items
// (doGetFiles) or from a drop on the content grid (doGetFiles2). Each item is tested (missing,
// duplicate name, a file above the size limit or with a name too long, a folder holding such
// a file), measured with a 4,096-byte allowance per file, and becomes one content row. An add
// may take tens of thousands of items: the window catches up with the work (the newest row
// current and in view, the disc's size and required disc type) each time the events run, at
// the paced pump's interval, before every question and at the end, not after every item.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>

#include "burning/mainwindow/data_page.h"
#include "framework/folder_lister.h"
#include "burning/mainwindow/frm_main.h"
#include "framework/shell/grid.h"
#include "burning/tasks/data_disc_list.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/file_helpers.h"
#include "framework/lang_text.h"
#include "framework/prompt.h"
#include "framework/wait.h"
#include "framework/windows/browse_selection.h"
#include "framework/windows/file_icon.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/windows_profile.h"

namespace mainwindow {
namespace {

constexpr std::int64_t kItemAllowance = 4096;
constexpr qsizetype kMaxNameBytes = 128;
enum ContentColumn { kKind = 0, kIcon = 1, kName = 2, kSize = 3, kType = 4, kModified = 5 };
enum MessageRow { kItemRow = 0, kDetailRow = 1 };

const QString kBurnData = QStringLiteral("Burn_Data");

QString text(int number, const char* english) {
  return framework::GetLangText(kBurnData, number, QString::fromUtf8(english));
}

bool cancelled() { return framework::G().gCancel; }

bool nameTooLong(const QString& name) { return QFile::encodeName(name).size() > kMaxNameBytes; }

QString lastPart(const QString& path) {
  const QString name = framework::FileNameOfPath(path);
  return name.isEmpty() ? path : name;
}

/// What an item is: a folder, a regular file (with its size), or neither (missing, or a special
/// file that no disc can hold and that could block whoever reads it).
struct ItemKind {
  bool exists = false;
  bool isFolder = false;
  std::int64_t size = 0;
};

ItemKind kindOf(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return {true, true, 0};
  if (info.isFile()) return {true, false, info.size()};
  return {};
}

}  // namespace

/// Where the items come from and how the two entries differ.
struct DataPage::AddSource {
  framework::windows::BrowseItems* browser = nullptr;  // the browser's marked items, or
  QStringList dropped;                                 // the dropped files
};

/// One add: the disc that takes the items (read once at the start), the pace of the pumps and
/// whether the window has yet to show rows added since it last caught up.
struct DataPage::AddRun {
  int discKey = 0;
  int position = 0;
  framework::PacedPump pump;
  framework::FileIconLookup icons;
  bool rowsUnshown = false;
};

void DataPage::doGetFiles() {
  AddSource source;
  source.browser = framework::windows::CurrentBrowseSelection();
  addItems(source);
}

void DataPage::doGetFiles2() {
  AddSource source;
  source.dropped = framework::G().gDropData;
  addItems(source);
}

void DataPage::dropFiles(const QStringList& paths) {
  if (discs_.discCount() == 0 || paths.isEmpty()) return;
  framework::AppState& state = framework::G();
  state.gDropData = paths;
  state.gAddFilesMode = 1;
  {
    framework::windows::frmAddFiles addFiles(framework::windows::pressmateWindows(),
                                             window_.prompt(), &window_);
    addFiles.exec();
  }
  state.gDropData.clear();
}

void DataPage::addItems(const AddSource& source) {
  AddRun run;
  run.position = currentDisc();
  run.discKey = currentDiscKey();
  if (run.position > 0) {
    if (source.browser) {
      for (int item = 1; item <= source.browser->itemCount(); ++item) {
        if (!source.browser->isSelected(item)) continue;
        source.browser->setSelected(item, false);
        source.browser->clearAvailable(item);
        if (!addOneItem(source, source.browser->itemPath(item), run)) break;
      }
    } else {
      for (const QString& path : source.dropped)
        if (!addOneItem(source, path, run)) break;
    }
    catchUp(run);
  }
  doSetFileButtons();
  framework::G().gDone.store(true, std::memory_order_release);
}

void DataPage::catchUp(AddRun& run) {
  if (!run.rowsUnshown) return;
  run.rowsUnshown = false;
  const int newest = vsContents_->rowCount() - 1;
  vsContents_->setCurrentCell(newest, kName);
  vsContents_->scrollToItem(vsContents_->item(newest, kName));
  showDiscRow(run.position);
}

// False when the adding stops (Cancel in a box or in the add-files window).
bool DataPage::addOneItem(const AddSource& source, const QString& path, AddRun& run) {
  const bool fromBrowser = source.browser != nullptr;
  const QString name = lastPart(path);
  const ItemKind kind = kindOf(path);
  if (!kind.exists && !fromBrowser) return true;  // a dropped item that is gone: passed over
  showMessage(kItemRow, path);
  showMessage(kDetailRow, name);
  run.pump.pumpWhenDue([&] { catchUp(run); });
  if (!kind.exists) {
    catchUp(run);
    window_.prompt().showMessage(text(53, "Open error.") + u'\n' + path, text(38, "Error"),
                                 framework::MessageButtons::Ok, framework::MessageIcon::Critical);
    return true;
  }
  if (cancelled()) return false;

  if (discs_.hasContentNamed(run.discKey, name)) {
    catchUp(run);
    for (int row = 0; row < vsContents_->rowCount(); ++row)
      if (!vsContents_->isRowHidden(row) && CellText(*vsContents_, row, kName) == name) {
        vsContents_->scrollToItem(vsContents_->item(row, kName));
        break;
      }
    if (cancelled()) return false;
    const QString message =
        fromBrowser
            ? name + u'\n' +
                  text(46, "File or folder name duplicated. It will be excluded from disc content.")
            : name + u'\n' + text(45, "File or folder name duplicated!");
    return window_.prompt().showMessage(
               message, fromBrowser ? text(47, "Warning") : text(38, "Error"),
               framework::MessageButtons::OkCancel,
               fromBrowser ? framework::MessageIcon::Warning : framework::MessageIcon::Critical) !=
           framework::MessageAnswer::Cancel;
  }
  if (cancelled()) return false;

  std::int64_t size = kind.size;
  const QString refusal =
      kind.isFolder ? refusalOfFolder(path, size, run) : refusalOfFile(path, name, size);
  if (!refusal.isEmpty()) {
    catchUp(run);
    return tellRefusal(refusal);
  }
  if (cancelled()) return false;

  const std::int64_t total = size + kItemAllowance;
  discs_.addContent({run.discKey, kind.isFolder, name, path, total});
  appendContentRow(discs_.contentRows().size() - 1, run.icons);
  run.rowsUnshown = true;
  return true;
}

QString DataPage::refusalOfFolder(const QString& path, std::int64_t& size, AddRun& run) {
  FolderTotal_ = 0;
  FileTooBig_ = false;
  NameTooLong_ = false;
  framework::ListFolderFiles(path, [&](const QString& file, std::int64_t bytes) {
    showMessage(kDetailRow, file);
    FolderTotal_ += bytes + kItemAllowance;
    if (bytes > window_.FileSizeLimit) {
      FileTooBig_ = true;
    } else if (nameTooLong(framework::FileNameOfPath(file))) {
      NameTooLong_ = true;
    }
    run.pump.pumpWhenDue([&] { catchUp(run); });
    return !cancelled();
  });
  size = FolderTotal_;
  if (FileTooBig_) return path + u'\n' + text(48, "Folder contains file size exceed 2GB.");
  if (NameTooLong_)
    return path + u'\n' + text(49, "Folder contains file name length exceed 128 bytes.");
  return {};
}

QString DataPage::refusalOfFile(const QString& path, const QString& name,
                                std::int64_t size) const {
  if (size > window_.FileSizeLimit) return path + u'\n' + text(50, "File size exceed 2GB.");
  if (nameTooLong(name)) return name + u'\n' + text(51, "File name length exceed 128 bytes.");
  return {};
}

bool DataPage::tellRefusal(const QString& refusal) {
  return window_.prompt().showMessage(
             refusal + u'\n' + text(52, "It will be excluded from disc content."),
             text(47, "Warning"), framework::MessageButtons::OkCancel,
             framework::MessageIcon::Warning) != framework::MessageAnswer::Cancel;
}

void DataPage::showMessage(int row, const QString& message) {
  if (auto* addFiles =
          qobject_cast<framework::windows::frmAddFiles*>(framework::G().gAddFilesForm.data()))
    addFiles->setMessage(row, message);
}

void DataPage::appendContentRow(std::size_t index, framework::FileIconLookup& icons) {
  const burning::DiscContentRow& item = discs_.contentRows()[index];
  const int row = static_cast<int>(index);
  vsContents_->insertRow(row);
  QString displayName;
  QString typeName;
  icons.lookUp(item.sourcePath, PIC_, displayName, typeName);
  const auto cell = [&](int column, const QString& value, bool editable = false) {
    QTableWidgetItem* entry = NewCell(value, editable);
    vsContents_->setItem(row, column, entry);
    return entry;
  };
  cell(kKind, {})->setData(Qt::UserRole, item.isFolder ? 0 : 1);
  QTableWidgetItem* icon = cell(kIcon, {});
  icon->setData(Qt::DecorationRole, PIC_->pixmap());
  icon->setTextAlignment(Qt::AlignCenter);
  cell(kName, item.name, true)->setData(Qt::UserRole, item.sourcePath);
  QTableWidgetItem* size = cell(
      kSize, item.isFolder ? QString()
                           : framework::FormatSize(3, true, item.byteTotal - kItemAllowance));
  size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  size->setData(Qt::UserRole, static_cast<qlonglong>(item.byteTotal));
  cell(kType, typeName);
  cell(kModified,
       QLocale::system().toString(QFileInfo(item.sourcePath).lastModified(), QLocale::ShortFormat));
}

}  // namespace mainwindow
