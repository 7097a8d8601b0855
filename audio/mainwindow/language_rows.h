#pragma once
// One lookup of a window's language table: a text of the language file (section and text
// number) written to a place of the window. The default, used when the file lacks the text, is
// what the place shows before the lookup, or for some rows an English literal; a few rows
// append a fixed suffix to whatever they found ("Sample Rate" + " (Hz)").
// Thread: UI.
#include <QList>
#include <QString>
#include <optional>

#include "framework/shell/text_targets.h"

class QWidget;

namespace tunemate {

struct LanguageRow {
  QString section;
  int number = 0;
  mainwindow::TextTarget target;
  std::optional<QString> literal{};  // the default instead of the shown text
  QString suffix{};
};

/// Applies `rows` in their order; a row whose target `window` lacks is passed over.
void ApplyLanguageRows(QWidget& window, const QList<LanguageRow>& rows);

/// A row that writes a caption.
LanguageRow CaptionRow(const QString& section, int number, const QString& control);

}  // namespace tunemate
