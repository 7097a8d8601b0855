#pragma once
// Every message box and file, folder and printer dialog goes through this interface: real Qt
// dialogs in the programs (windows/dialog_prompt.h), scripted answers in tests (ScriptedPrompt). Texts
// are shown as plain text, never as rich text. Thread: UI; the real dialogs are modal.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QPrinter;

namespace framework {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Prompt {
 public:
  virtual ~Prompt() = default;
  /// The button the user pressed; closing the box counts as its Cancel (or No, or Ok).
  /// `defaultButton` is the button that Enter presses (none: the first of `buttons`), so a
  /// question whose Yes cannot be undone can make No the safe default.
  virtual MessageAnswer showMessage(const QString& text, const QString& title,
                                    MessageButtons buttons, MessageIcon icon,
                                    std::optional<MessageAnswer> defaultButton) = 0;
  MessageAnswer showMessage(const QString& text, const QString& title, MessageButtons buttons,
                            MessageIcon icon) {
    return showMessage(text, title, buttons, icon, std::nullopt);
  }
  /// `filter` in Qt's form, made by NameFilters: "Description (*.a *.b);;Other (*.c)".
  /// The dialog starts with `proposedName` (a file name or path; may be empty) in its name box.
  /// The chosen path, or empty on cancel; a name typed without a suffix of the chosen filter
  /// gets that filter's suffix (WithFilterSuffix). With `confirmOverwrite` an existing file is
  /// only returned after the user agreed to replace it.
  virtual QString askSaveFileName(const QString& title, const QString& filter,
                                  bool confirmOverwrite, const QString& proposedName = {}) = 0;
  /// The chosen existing files (one unless `multiple`), or none on cancel. A file named in
  /// the name box comes back even where the filter does not list it.
  virtual QStringList askOpenFileNames(const QString& title, const QString& filter,
                                       bool multiple) = 0;
  /// The chosen folder, or empty on cancel.
  virtual QString askFolder(const QString& title) = 0;
  /// Lets the user set up `printer`; false on cancel.
  virtual bool askPrinter(QPrinter& printer) = 0;
  /// An input box: the text typed under `label`, starting empty; empty on cancel.
  virtual QString askText(const QString& label, const QString& title) = 0;
};

/// One entry of a file dialog's filter: "description (*.a *.b)". Qt takes the patterns from
/// the last parentheses, separated by spaces (a ';' would become part of one pattern).
QString NameFilter(const QString& description, const QStringList& patterns);

/// The entries joined into one filter, the first being the dialog's default.
QString NameFilters(const QStringList& entries);

/// The patterns of the first entry of `filter` ("A (*.a *.b);;B (*.c)" gives *.a and *.b).
QStringList FilterPatterns(const QString& filter);

/// `path` as a save dialog with `filter` returns it: when its file name matches none of the
/// patterns of the filter's first entry, the suffix of that entry's first pattern is added
/// ("Party" under "*.bcp" gives "Party.bcp"). Empty stays empty.
QString WithFilterSuffix(const QString& path, const QString& filter);

/// Answers from queues that a test fills beforehand; an empty queue answers as a cancel
/// (MessageAnswer::Cancel, empty path, false). Every question is recorded in `asked`. A save
/// answer is taken as the name the user typed: it gets the filter's suffix as in the real dialog.
class ScriptedPrompt final : public Prompt {
 public:
  struct Question {
    QString kind;   // "message", "save", "open", "folder", "printer", "text"
    QString title;
    QString text;   // the message text, the label of an input box, or the filter of a file
                    // dialog
    QString proposed = {};  // the name a save dialog proposed
    std::optional<MessageAnswer> defaultButton = {};  // a message box's, when named
  };

  std::deque<MessageAnswer> messageAnswers;
  std::deque<QString> saveFileNames;
  std::deque<QStringList> openFileNames;
  std::deque<QString> folders;
  std::deque<std::function<bool(QPrinter&)>> printerSetups;
  std::deque<QString> texts;
  std::vector<Question> asked;

  using Prompt::showMessage;
  MessageAnswer showMessage(const QString& text, const QString& title, MessageButtons buttons,
                            MessageIcon icon, std::optional<MessageAnswer> defaultButton) override;
  QString askSaveFileName(const QString& title, const QString& filter, bool confirmOverwrite,
                          const QString& proposedName = {}) override;
  QStringList askOpenFileNames(const QString& title, const QString& filter,
                               bool multiple) override;
  QString askFolder(const QString& title) override;
  bool askPrinter(QPrinter& printer) override;
  QString askText(const QString& label, const QString& title) override;
};

}  // namespace framework
