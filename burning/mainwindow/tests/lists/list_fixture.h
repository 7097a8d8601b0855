#pragma once
// A fresh application state, a private folder, scripted dialogs and grids shaped like the main
// window's for each test of the saved lists.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "framework/shell/saved_list.h"
#include "framework/prompt.h"
#include "framework/tests/app_state_fixture.h"

namespace mainwindow::testing {

inline const QStringList kRecentTitles = {"Project name", "Task type", "File path"};
inline const QStringList kResultTitles = {"Disc #",    "Output time", "Task type", "Task result",
                                          "Disc type", "Volume ID",   "Note"};

class ListTest : public framework::testing::AppStateTest {
 protected:
  QString path(const QString& name) const { return folder_.filePath(name); }

  ListWindow window() {
    return {&prompt_, [this] { ++menuRefreshes_; }};
  }

  /// A grid whose horizontal header is the title row, as the main window makes them.
  static std::unique_ptr<QTableWidget> makeGrid(const QStringList& titles, int rows = 0) {
    auto grid = std::make_unique<QTableWidget>(rows, static_cast<int>(titles.size()));
    grid->setHorizontalHeaderLabels(titles);
    return grid;
  }

  static void addRow(QTableWidget& grid, const QStringList& cells) {
    const int row = grid.rowCount();
    grid.insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
      grid.setItem(row, column, new QTableWidgetItem(cells[column]));
  }

  static QStringList rowTexts(const QTableWidget& grid, int row) {
    QStringList cells;
    for (int column = 0; column < grid.columnCount(); ++column)
      cells << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
    return cells;
  }

  static QList<QStringList> allRows(const QTableWidget& grid) {
    QList<QStringList> rows;
    for (int row = 0; row < grid.rowCount(); ++row) rows << rowTexts(grid, row);
    return rows;
  }

  /// The rows of a list file, read by hand from its lines (cells without escapes): the title
  /// row first. Empty when the file is missing.
  static QList<QStringList> fileRows(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = in.readAll().split('\n');
    EXPECT_EQ(lines.value(0), "MirabantList\t1");
    lines.removeLast();  // after the last line end
    QList<QStringList> rows;
    for (qsizetype line = 2; line < lines.size(); ++line)
      rows << QString::fromUtf8(lines[line]).split(QLatin1Char('\t'));
    return rows;
  }

  static QByteArray fileBytes(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  /// A language file with `lines` ("[Section]", "02=Text") made the current one.
  void useLanguageFile(const QStringList& lines) {
    const QString file = path("Lang_Test.ini");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lines.join("\r\n").toUtf8() + "\r\n");
    state.gLangFile = file;
  }

  QTemporaryDir folder_;
  framework::ScriptedPrompt prompt_;
  int menuRefreshes_ = 0;
};

}  // namespace mainwindow::testing
