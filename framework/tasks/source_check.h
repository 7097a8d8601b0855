#pragma once
// Whether the sources of a task can be read before it starts. A source that is gone or that
// this user may not read fails every disc alike, so the task must not start on it: the check
// names every such source at once, before the first disc is loaded.
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/app_profile.h"

namespace framework {
class Prompt;
}

namespace framework::tasks {

enum class SourceKinds {
  FilesOnly,        // each source must be a regular file
  FilesAndFolders,  // a source may be a folder too, whose whole tree is read
};

/// The sources among `sources` that a write could not read now, each named once, in order:
/// one that is missing or is neither a regular file nor (where `kinds` takes folders) a folder,
/// a file this user may not read, a folder this user may not list or enter. Inside a folder's
/// tree each such file or folder, and each link that leads nowhere, is named by its own path.
/// Thread: any; blocks while it walks the trees.
QStringList UnreadableSources(const QStringList& sources, SourceKinds kinds);

/// The text that names the unreadable sources (never none), each once, in order.
using UnreadableMessage = std::function<QString(const QStringList& unreadable)>;

/// The check before a run. True when every source can be read; otherwise one critical message,
/// `message` of them, names them under `title`, and false. The trees are walked off the window,
/// under the wait pointer, with gCommandBusy set so that no command acts meanwhile.
/// Thread: UI; pumps events.
bool SourcesReadableOrNamed(Prompt& prompt, const QStringList& sources, SourceKinds kinds,
                            const UnreadableMessage& message, const LangRef& title);
/// The same with one text for them all: `message`, whose "%" stands for their paths, each on
/// a line of its own, the text after them beginning a new line.
bool SourcesReadableOrNamed(Prompt& prompt, const QStringList& sources, SourceKinds kinds,
                            const LangRef& message, const LangRef& title);

}  // namespace framework::tasks
