#include "framework/windows/dialog_prompt.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTreeView>
#include <algorithm>

namespace framework {
namespace {

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton buttonOf(MessageAnswer answer) {
  switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Retry: return QMessageBox::Retry;
    case MessageAnswer::Abort: return QMessageBox::Abort;
    case MessageAnswer::Ignore: return QMessageBox::Ignore;
  }
  return QMessageBox::NoButton;
}

MessageAnswer answerOf(int button) {
  switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    case QMessageBox::Abort: return MessageAnswer::Abort;
    case QMessageBox::Ignore: return MessageAnswer::Ignore;
    default: return MessageAnswer::Cancel;
  }
}

// A box or dialog asks the user something: the pointer must not tell them to wait while it
// does, whatever work around it keeps a wait pointer. The normal pointer goes on top of any
// override for as long as the question stands.
class NormalPointerWhileAsking {
 public:
  NormalPointerWhileAsking() : covering_(QGuiApplication::overrideCursor() != nullptr) {
    if (covering_) QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
  }
  ~NormalPointerWhileAsking() {
    if (covering_) QGuiApplication::restoreOverrideCursor();
  }
  NormalPointerWhileAsking(const NormalPointerWhileAsking&) = delete;
  NormalPointerWhileAsking& operator=(const NormalPointerWhileAsking&) = delete;

 private:
  const bool covering_;
};

// Qt's own file dialog opens small, its detail columns cut ("626...KiB"): it opens at a share
// of the screen, and each column is as wide as what it lists (the view scrolls sideways when
// they do not fit).
void openAtReadableSize(QFileDialog& dialog) {
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
  }
  const QScreen* screen = dialog.screen();
  const QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
  dialog.resize(std::min(room.width() * 3 / 4, 1100), std::min(room.height() * 3 / 4, 700));
}

// Qt's dialog returns the files of its list that the names typed into its name box select,
// so a name that its filter hides is lost when another typed name is listed ("t4.flac"
// "song.wav" gives song.wav alone). Each existing file that the name box names, in the folder
// shown, comes after them: the caller says what it makes of a file it does not take.
QStringList withNamesTyped(const QFileDialog& dialog) {
  QStringList files = dialog.selectedFiles();
  const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!box) return files;
  const QString typed = box->text();
  QStringList names;
  if (typed.contains(u'"')) {
    // "a" "b": the names stand between the quotes.
    const QStringList parts = typed.split(u'"');
    for (qsizetype part = 1; part < parts.size(); part += 2) names << parts[part];
  } else {
    names << typed;
  }
  // A selection of thousands of files puts every name into the box: a set keeps this linear.
  QSet<QString> listed(files.begin(), files.end());
  const QDir folder = dialog.directory();
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    const QFileInfo file(path);
    if (file.exists() && !file.isDir() && !listed.contains(path)) {
      listed.insert(path);
      files << path;
    }
  }
  return files;
}

}  // namespace

// A dialog opened while a modal window is up (a progress window that stays on top, which asks
// about an entry it met) belongs over that window: under it, its buttons could not be seen.
QWidget* DialogPrompt::owner() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : owner_;
}

MessageAnswer DialogPrompt::showMessage(const QString& text, const QString& title,
                                        MessageButtons buttons, MessageIcon icon,
                                        std::optional<MessageAnswer> defaultButton) {
  const NormalPointerWhileAsking pointer;
  QMessageBox box(boxIcon(icon), title, text, standardButtons(buttons), owner());
  box.setTextFormat(Qt::PlainText);
  // A button the box does not have leaves the box's own default.
  if (defaultButton)
    if (auto* chosen = qobject_cast<QPushButton*>(box.button(buttonOf(*defaultButton))))
      box.setDefaultButton(chosen);
  return answerOf(box.exec());
}

QString DialogPrompt::askSaveFileName(const QString& title, const QString& filter,
                                      bool confirmOverwrite, const QString& proposedName) {
  const NormalPointerWhileAsking pointer;
  QFileDialog dialog(owner(), title, QString(), filter);
  openAtReadableSize(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
  // The question is asked here, about the name with its suffix, not the name as typed.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  while (dialog.exec() == QDialog::Accepted) {
    const QString path = WithFilterSuffix(dialog.selectedFiles().value(0),
                                          dialog.selectedNameFilter());
    if (!confirmOverwrite || !QFileInfo::exists(path)) return path;
    const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName());
    if (QMessageBox::warning(&dialog, title, question, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) == QMessageBox::Yes)
      return path;
  }
  return {};
}

QStringList DialogPrompt::askOpenFileNames(const QString& title, const QString& filter,
                                           bool multiple) {
  const NormalPointerWhileAsking pointer;
  QFileDialog dialog(owner(), title, QString(), filter);
  openAtReadableSize(dialog);
  dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return withNamesTyped(dialog);
}

QString DialogPrompt::askFolder(const QString& title) {
  const NormalPointerWhileAsking pointer;
  return QFileDialog::getExistingDirectory(owner(), title);
}

QString DialogPrompt::askText(const QString& label, const QString& title) {
  const NormalPointerWhileAsking pointer;
  return QInputDialog::getText(owner(), title, label);
}

bool DialogPrompt::askPrinter(QPrinter& printer) {
  const NormalPointerWhileAsking pointer;
  QPrintDialog dialog(&printer, owner());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace framework
