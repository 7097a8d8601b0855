#pragma once
// What a program says on stderr when it cannot do what it was asked: one line that begins with
// the program's name, so that a line in a session's log tells which program wrote it.
#include <QString>

namespace framework {

/// Writes "<program>: <text>" and a line end to stderr; the program's name is the
/// application's (its file name unless it set another). Thread: any, once the application
/// object exists.
void SayOnStderr(const QString& text);

}  // namespace framework
