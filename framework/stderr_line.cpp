/*
 * Prints one line to stderr, with both strings converted to the local 8-bit encoding.
 */
#include "framework/stderr_line.h"

#include <QCoreApplication>
#include <cstdio>

namespace framework {

void SayOnStderr(const QString& text) {
  std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
               qPrintable(text));
}

}  // namespace framework
