#pragma once
// GoogleTest prints Qt's texts as text: a failed comparison of two QStrings shows both texts,
// not their bytes. Included by every test helper header that compares Qt texts; the printers
// live in the global namespace, beside QString, so that GoogleTest finds them.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i > 0) *out << ", ";
    PrintTo(texts[i], out);
  }
  *out << '}';
}
