#include "framework/windows/dialog_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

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

}  // namespace

// A dialog opened while a modal window is up (a progress window that stays on top, which asks
// about an entry it met) belongs over that window: under it, its buttons could not be seen.
QWidget* DialogPrompt::owner() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : owner_;
}

QString QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    // Qt takes the patterns from the last parentheses of each entry.
    filters << (description.endsWith(u')') ? description
                                           : description + QStringLiteral(" (") + parts[i + 1] +
                                                 u')');
  }
  return filters.join(QStringLiteral(";;"));
}

MessageAnswer DialogPrompt::showMessage(const QString& text, const QString& title,
                                        MessageButtons buttons, MessageIcon icon,
                                        std::optional<MessageAnswer> defaultButton) {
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
  const QFileDialog::Options options =
      confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
  return QFileDialog::getSaveFileName(owner(), title, proposedName, QtNameFilters(filter), nullptr,
                                      options);
}

QStringList DialogPrompt::askOpenFileNames(const QString& title, const QString& filter,
                                           bool multiple) {
  if (multiple) return QFileDialog::getOpenFileNames(owner(), title, QString(), QtNameFilters(filter));
  const QString one = QFileDialog::getOpenFileName(owner(), title, QString(), QtNameFilters(filter));
  return one.isEmpty() ? QStringList() : QStringList{one};
}

QString DialogPrompt::askFolder(const QString& title) {
  return QFileDialog::getExistingDirectory(owner(), title);
}

QString DialogPrompt::askText(const QString& label, const QString& title) {
  return QInputDialog::getText(owner(), title, label);
}

bool DialogPrompt::askPrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, owner());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace framework
