/*
 * Turns each row into one read, lookup and write. The place's present text is read first, since it
 * is the default unless the row has a literal, and the suffix is joined on after the lookup.
 */
#include "audio/mainwindow/language_rows.h"

#include "framework/lang_text.h"

namespace tunemate {

void ApplyLanguageRows(QWidget& window, const QList<LanguageRow>& rows) {
  for (const LanguageRow& row : rows) {
    bool found = false;
    const QString shown = mainwindow::TargetText(window, row.target, &found);
    if (!found) continue;
    const QString text =
        framework::GetLangText(row.section, row.number, row.literal.value_or(shown)) + row.suffix;
    mainwindow::SetTargetText(window, row.target, text);
  }
}

LanguageRow CaptionRow(const QString& section, int number, const QString& control) {
  return {section, number, {mainwindow::TextTarget::Kind::Caption, control}};
}

}  // namespace tunemate
