/*
 * Finds the task sources that cannot be read and reports them in one message.
 * SourcesReadableOrNamed runs UnreadableSources away from the window; that tests each source with
 * stat and access and hands readable folders to checkTree. Bad paths from both levels go into one
 * Findings object, so overlapping sources name a path once.
 */
#include "framework/tasks/source_check.h"

#include <QFile>
#include <QScopedValueRollback>
#include <QSet>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/app_state.h"
#include "framework/folder_lister.h"
#include "framework/lang_text.h"
#include "framework/off_thread.h"
#include "framework/prompt.h"
#include "framework/wait_pointer.h"

namespace framework::tasks {
namespace {

/// A folder is read by listing it and entering it; a file by reading it.
bool mayRead(const QString& path, bool folder) {
  // access() follows links, so a link is judged by its target.
  return ::access(QFile::encodeName(path).constData(), folder ? R_OK | X_OK : R_OK) == 0;
}

// Keeps paths in the order they were first found; the set only tells whether a path was named
// before.
class Findings {
 public:
  void name(const QString& path) {
    if (!seen_.contains(path)) {
      seen_.insert(path);
      paths_.append(path);
    }
  }
  const QStringList& paths() const { return paths_; }

 private:
  QSet<QString> seen_;
  QStringList paths_;
};

void checkTree(const QString& folder, Findings& findings) {
  ListingOptions options;
  options.passedOver = [&findings](const QString& path, PassedOver why) {
    // A dangling link is read as the file it names, which is not there.
    if (why == PassedOver::Unreadable || why == PassedOver::DanglingLink) findings.name(path);
  };
  ListFolderTree(folder, options, [&findings](const ListedEntry& entry) {
    // A name that is no valid text cannot be asked for by its path; the write reads it anyway.
    if (!entry.nameDecodes) return EntryAnswer::SkipFolder;
    QString path = entry.path;
    // A folder's path loses its last character, so "/a/b/" is tested and named as "/a/b".
    if (entry.isFolder) path.chop(1);
    if (mayRead(path, entry.isFolder)) return EntryAnswer::Continue;
    findings.name(path);
    return EntryAnswer::SkipFolder;
  });
}

}  // namespace

QStringList UnreadableSources(const QStringList& sources, SourceKinds kinds) {
  Findings findings;
  for (const QString& source : sources) {
    // stat follows links too. An empty or missing source leaves `found` false, so st_mode is not
    // consulted and the source is named.
    struct stat facts {};
    const bool found =
        !source.isEmpty() && ::stat(QFile::encodeName(source).constData(), &facts) == 0;
    const bool isFile = found && S_ISREG(facts.st_mode);
    const bool isFolder = found && S_ISDIR(facts.st_mode) && kinds == SourceKinds::FilesAndFolders;
    if ((!isFile && !isFolder) || !mayRead(source, isFolder)) {
      findings.name(source);
    } else if (isFolder) {
      checkTree(source, findings);
    }
  }
  return findings.paths();
}

bool SourcesReadableOrNamed(Prompt& prompt, const QStringList& sources, SourceKinds kinds,
                            const UnreadableMessage& message, const LangRef& title) {
  QStringList unreadable;
  {
    // Both guards end with this block, so gCommandBusy has its former value again before the
    // message box opens.
    const WaitPointer wait;
    const QScopedValueRollback busy(G().gCommandBusy, true);
    unreadable = RunOffTheWindow([&] { return UnreadableSources(sources, kinds); });
  }
  if (unreadable.isEmpty()) return true;
  prompt.showMessage(message(unreadable), GetLangText(title), MessageButtons::Ok,
                     MessageIcon::Critical);
  return false;
}

bool SourcesReadableOrNamed(Prompt& prompt, const QStringList& sources, SourceKinds kinds,
                            const LangRef& message, const LangRef& title) {
  return SourcesReadableOrNamed(
      prompt, sources, kinds,
      [&message](const QStringList& unreadable) { return GetLangTextWithPaths(message, unreadable); },
      title);
}

}  // namespace framework::tasks
