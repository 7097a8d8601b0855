#pragma once
// The prompt of the programs: Qt's own message boxes and file, folder and printer dialogs, modal
// over their owner window. Texts are shown as plain text. Thread: UI.
#include <QString>

#include "framework/prompt.h"

class QWidget;

namespace framework {

/// Qt's own dialogs, owned by `owner` (may be null).
class DialogPrompt final : public Prompt {
 public:
  explicit DialogPrompt(QWidget* owner) : owner_(owner) {}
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

 private:
  QWidget* owner() const;
  QWidget* owner_;
};

}  // namespace framework
