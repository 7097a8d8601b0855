/*
 * Builds and reads Qt file-dialog filters, and answers prompts from queues in place of a user. A
 * scripted question is first appended to asked, then takes its answer from the front of its own
 * queue. Save names also pass through WithFilterSuffix, which uses the patterns that
 * FilterPatterns cuts out of the filter text.
 */
#include "framework/prompt.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

namespace framework {
namespace {

// Uses up one answer per question, in the order they were queued. The value is moved out before
// the pop, which destroys the front element.
template <typename T>
T takeFront(std::deque<T>& queue, T whenEmpty) {
  if (queue.empty()) return whenEmpty;
  T value = std::move(queue.front());
  queue.pop_front();
  return value;
}


}  // namespace

QString NameFilter(const QString& description, const QStringList& patterns) {
  return description.trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString NameFilters(const QStringList& entries) { return entries.join(QStringLiteral(";;")); }

QStringList FilterPatterns(const QString& filter) {
  const QString first = filter.section(QStringLiteral(";;"), 0, 0);
  // Searching from the end lets the description hold parentheses itself: "Disc (old) (*.a *.b)"
  // still gives *.a and *.b.
  const qsizetype open = first.lastIndexOf(u'(');
  const qsizetype close = first.lastIndexOf(u')');
  if (open < 0 || close < open) return {};
  return first.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
}

QString WithFilterSuffix(const QString& path, const QString& filter) {
  if (path.isEmpty()) return path;
  const QStringList patterns = FilterPatterns(filter);
  // Patterns are tried on the file name alone, so a folder called "x.bcp" does not count as a
  // suffix. Case is ignored: "PARTY.BCP" passes "*.bcp" unchanged.
  const QString name = QFileInfo(path).fileName();
  for (const QString& pattern : patterns) {
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    if (match.match(name).hasMatch()) return path;
  }
  if (patterns.isEmpty() || !patterns.first().startsWith(QStringLiteral("*."))) return path;
  const QString suffix = patterns.first().mid(1);
  // "*.*" leaves ".*", which is no usable suffix, so the path stays as typed.
  if (suffix.contains(u'*') || suffix.contains(u'?')) return path;
  return path + suffix;
}

MessageAnswer ScriptedPrompt::showMessage(const QString& text, const QString& title,
                                          MessageButtons, MessageIcon,
                                          std::optional<MessageAnswer> defaultButton) {
  asked.push_back({QStringLiteral("message"), title, text, {}, defaultButton});
  // The buttons are ignored here: with an empty queue even a YesNo question is answered with
  // Cancel.
  return takeFront(messageAnswers, MessageAnswer::Cancel);
}

QString ScriptedPrompt::askSaveFileName(const QString& title, const QString& filter, bool,
                                        const QString& proposedName) {
  asked.push_back({QStringLiteral("save"), title, filter, proposedName});
  return WithFilterSuffix(takeFront(saveFileNames, QString()), filter);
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
  // An empty queue gives an empty function, and calling that would throw, so it is tested first.
  return setup && setup(printer);
}

QString ScriptedPrompt::askText(const QString& label, const QString& title) {
  asked.push_back({QStringLiteral("text"), title, label});
  return takeFront(texts, QString());
}

}  // namespace framework
