#include "framework/prompt.h"

#include <utility>

namespace framework {
namespace {

template <typename T>
T takeFront(std::deque<T>& queue, T whenEmpty) {
  if (queue.empty()) return whenEmpty;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}


}  // namespace

MessageAnswer ScriptedPrompt::showMessage(const QString& text, const QString& title,
                                          MessageButtons, MessageIcon,
                                          std::optional<MessageAnswer> defaultButton) {
  asked.push_back({QStringLiteral("message"), title, text, {}, defaultButton});
  return takeFront(messageAnswers, MessageAnswer::Cancel);
}

QString ScriptedPrompt::askSaveFileName(const QString& title, const QString& filter, bool,
                                        const QString& proposedName) {
  asked.push_back({QStringLiteral("save"), title, filter, proposedName});
  return takeFront(saveFileNames, QString());
}

QStringList ScriptedPrompt::askOpenFileNames(const QString& title, const QString& filter, bool) {
  asked.push_back({QStringLiteral("open"), title, filter});
  return takeFront(openFileNames, QStringList());
}

QString ScriptedPrompt::askFolder(const QString& title) {
  asked.push_back({QStringLiteral("folder"), title, QString()});
  return takeFront(folders, QString());
}

bool ScriptedPrompt::askPrinter(QPrinter& printer) {
  asked.push_back({QStringLiteral("printer"), QString(), QString()});
  const auto setup = takeFront(printerSetups, std::function<bool(QPrinter&)>());
  return setup && setup(printer);
}

QString ScriptedPrompt::askText(const QString& label, const QString& title) {
  asked.push_back({QStringLiteral("text"), title, label});
  return takeFront(texts, QString());
}

}  // namespace framework
