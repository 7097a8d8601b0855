#pragma once
// The program's own dialogs met as a person meets them, in window tests on the offscreen
// platform where Qt's own (non-native) dialogs run: the next file dialog is pointed at a folder,
// what it lists under the filter it opened with is read, and it is cancelled or given a name;
// the next message box is answered, noting the pointer it was shown under. Thread: UI; the
// dialog runs modally inside the caller's next command.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace framework::testing {

/// What the dialog showed.
struct FileDialogSeen {
  bool opened = false;
  QString nameFilter;  // the filter selected when it opened
  QStringList files;   // the files it listed (and left enabled), sorted
};

namespace detail {

struct FileDialogWatch {
  QString folder;
  QString typedName;
  std::shared_ptr<FileDialogSeen> seen;
  std::function<void(QFileDialog&)> look;
};

inline void ReadFileDialog(QFileDialog& dialog, const FileDialogWatch& watch) {
  FileDialogSeen& seen = *watch.seen;
  seen.opened = true;
  seen.nameFilter = dialog.selectedNameFilter();
  dialog.setDirectory(watch.folder);
  auto* model = dialog.findChild<QFileSystemModel*>();
  auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (model && list) {
    // The model reads the folder on its own thread: wait until the listing stands still.
    int lastCount = -1;
    for (int wait = 0; wait < 300; ++wait) {
      QTest::qWait(10);
      const int count = model->rowCount(list->rootIndex());
      if (count > 0 && count == lastCount && wait > 20) break;
      lastCount = count;
    }
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
      const QModelIndex index = model->index(row, 0, list->rootIndex());
      if (!model->isDir(index) && (model->flags(index) & Qt::ItemIsEnabled))
        seen.files << model->fileName(index);
    }
  }
  seen.files.sort();
  if (watch.look) watch.look(dialog);
  if (watch.typedName.isEmpty()) {
    dialog.reject();
    return;
  }
  if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    box->setText(watch.typedName);
  QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);  // its Open or Save button
}

inline void PollForFileDialog(const std::shared_ptr<FileDialogWatch>& watch, int round) {
  if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
    ReadFileDialog(*dialog, *watch);
    return;
  }
  if (round < 500) QTimer::singleShot(10, [watch, round] { PollForFileDialog(watch, round + 1); });
}

}  // namespace detail

/// Arms a watch for the next file dialog: it is pointed at `folder`, its files are read into
/// the returned record, `look` (when given) sees the dialog as it lists them, then it is
/// cancelled, or, when `typedName` is given, that name is typed and accepted. Call before the
/// command that opens the dialog.
inline std::shared_ptr<FileDialogSeen> WatchNextFileDialog(
    const QString& folder, const QString& typedName = {},
    std::function<void(QFileDialog&)> look = {}) {
  auto watch = std::make_shared<detail::FileDialogWatch>(detail::FileDialogWatch{
      folder, typedName, std::make_shared<FileDialogSeen>(), std::move(look)});
  QTimer::singleShot(0, [watch] { detail::PollForFileDialog(watch, 0); });
  return watch->seen;
}

/// What a file dialog proposed when it was accepted as it opened.
struct FileDialogAccepted {
  bool opened = false;
  QString proposed;  // the path it held, which accepting returns
};

namespace detail {

inline void PollToAcceptFileDialog(const std::shared_ptr<FileDialogAccepted>& seen, int round) {
  if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
    seen->opened = true;
    seen->proposed = dialog->selectedFiles().value(0);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    return;
  }
  if (round < 500) QTimer::singleShot(10, [seen, round] { PollToAcceptFileDialog(seen, round + 1); });
}

}  // namespace detail

/// Arms a watch for the next file dialog: it is accepted as it opened, as a person who only
/// presses its Save or Open button. Call before the command that opens the dialog.
inline std::shared_ptr<FileDialogAccepted> AcceptNextFileDialog() {
  auto seen = std::make_shared<FileDialogAccepted>();
  QTimer::singleShot(0, [seen] { detail::PollToAcceptFileDialog(seen, 0); });
  return seen;
}

/// What a message box showed.
struct MessageBoxSeen {
  bool opened = false;
  QString text;
  bool waitPointer = false;  // the wait pointer was on while it asked
};

namespace detail {

inline void PollForMessageBox(QMessageBox::StandardButton answer,
                              const std::shared_ptr<MessageBoxSeen>& seen,
                              const std::function<void()>& then, int round) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) {
    if (round < 500)
      QTimer::singleShot(10, [=] { PollForMessageBox(answer, seen, then, round + 1); });
    return;
  }
  seen->opened = true;
  seen->text = box->text();
  const QCursor* pointer = QGuiApplication::overrideCursor();
  seen->waitPointer = pointer && pointer->shape() == Qt::WaitCursor;
  if (then) then();
  if (QAbstractButton* button = box->button(answer)) button->click();
  else box->reject();
}

}  // namespace detail

/// Arms a watch for the next message box: it is answered with `answer` (closed when it has no
/// such button), `then` (when given) running just before, to arm the next watch. Call before
/// the command that shows it.
inline std::shared_ptr<MessageBoxSeen> AnswerNextMessageBox(
    QMessageBox::StandardButton answer, std::function<void()> then = {}) {
  auto seen = std::make_shared<MessageBoxSeen>();
  QTimer::singleShot(0, [answer, seen, then = std::move(then)] {
    detail::PollForMessageBox(answer, seen, then, 0);
  });
  return seen;
}

}  // namespace framework::testing
