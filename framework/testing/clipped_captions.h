#pragma once
// Finding the captions that a window cuts: every shown button, label, progress bar caption and
// grid column title whose text needs more room than its control has; and the cells a list
// cuts. For screenshot tests at a window's design size. Thread: UI.
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QWidget>
#include <algorithm>

namespace framework::testing {

/// The captions of the controls shown in `root` that their control cuts:
/// "name: text (needs N px, has M)".
inline QStringList ClippedCaptions(const QWidget& root) {
  QStringList clipped;
  const auto note = [&clipped](const QWidget& control, const QString& text, int needs, int has) {
    clipped << QStringLiteral("%1: %2 (needs %3 px, has %4)")
                   .arg(control.objectName(), text)
                   .arg(needs)
                   .arg(has);
  };
  for (const QWidget* control : root.findChildren<QWidget*>()) {
    if (!control->isVisible() || control->width() <= 0) continue;
    if (const auto* push = qobject_cast<const QPushButton*>(control)) {
      // A push button asks for a minimum width beyond its text: only the text must fit.
      const QStyle& style = *push->style();
      const int room = push->width() - 2 * style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) -
                       2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push) -
                       (push->icon().isNull() ? 0 : push->iconSize().width());
      const QString plain = QString(push->text()).remove(u'&');
      const int needs = push->fontMetrics().horizontalAdvance(plain);
      if (!plain.isEmpty() && needs > room) note(*push, push->text(), needs, room);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
      if (!button->text().isEmpty() && button->sizeHint().width() > button->width())
        note(*button, button->text(), button->sizeHint().width(), button->width());
    } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
      if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
      if (!label->wordWrap() && label->sizeHint().width() > label->width())
        note(*label, label->text(), label->sizeHint().width(), label->width());
      // A wrapped caption is cut at the bottom: its last lines go unseen (a closing line break
      // shows nothing and may be cut).
      if (label->wordWrap()) {
        QLabel shown(label->text().trimmed());
        shown.setFont(label->font());
        shown.setWordWrap(true);
        shown.setMargin(label->margin());
        shown.setIndent(label->indent());
        const int needs = shown.heightForWidth(label->width());
        if (needs > label->height())
          clipped << QStringLiteral("%1: %2 (needs %3 px high, has %4)")
                         .arg(label->objectName(), label->text())
                         .arg(needs)
                         .arg(label->height());
      }
    } else if (const auto* bar = qobject_cast<const QProgressBar*>(control)) {
      // The bar draws its caption on one line across its whole width.
      const int needs = bar->fontMetrics().horizontalAdvance(bar->text());
      const int has = bar->contentsRect().width();
      if (bar->isTextVisible() && needs > has) note(*bar, bar->text(), needs, has);
    } else if (const auto* header = qobject_cast<const QHeaderView*>(control)) {
      if (header->orientation() != Qt::Horizontal || !header->model()) continue;
      const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        // The title is cut by its column, or by the grid's edge when the column runs past it
        // (a column scrolled wholly out of sight is the grid's to show).
        const int needs = header->fontMetrics().horizontalAdvance(text) + margins;
        const int shown = std::min(header->sectionSize(section),
                                   header->width() - header->sectionViewportPosition(section));
        if (!text.trimmed().isEmpty() && shown > 0 && needs > shown)
          note(*header->parentWidget(), text, needs, shown);
      }
    }
  }
  return clipped;
}

/// The cells of `list` in sight that their column cuts, by its width or by the list's edge:
/// "name row R column C: text (needs N px, has M)".
inline QStringList ClippedCells(const QTableView& list) {
  QStringList clipped;
  const QAbstractItemModel* model = list.model();
  if (!model) return clipped;
  // The room a cell keeps on either side of its text.
  const int margins =
      2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
  const int viewWidth = list.viewport()->width();
  const int gridLine = list.showGrid() ? 1 : 0;  // drawn inside the column, beside the cell
  for (int row = 0; row < model->rowCount(); ++row) {
    if (list.isRowHidden(row)) continue;
    const int top = list.rowViewportPosition(row);
    if (top < 0 || top >= list.viewport()->height()) continue;
    for (int column = 0; column < model->columnCount(); ++column) {
      if (list.isColumnHidden(column)) continue;
      const QModelIndex index = model->index(row, column);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      const QVariant font = index.data(Qt::FontRole);
      const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list.font());
      const int needs = metrics.horizontalAdvance(text) + margins;
      const int shown = std::min(list.columnWidth(column) - gridLine,
                                 viewWidth - list.columnViewportPosition(column));
      if (shown > 0 && needs > shown)
        clipped << QStringLiteral("%1 row %2 column %3: %4 (needs %5 px, has %6)")
                       .arg(list.objectName())
                       .arg(row)
                       .arg(column)
                       .arg(text)
                       .arg(needs)
                       .arg(shown);
    }
  }
  return clipped;
}

}  // namespace framework::testing
