#pragma once
// A main window whose task engine and watched operation are scripted: the engine appends
// result rows, writes events, watches a burn through the window's progress timer and honours
// Stop, as the real engines do; the operation advances by a scripted step per progress tick
// and ends through the completion flags, or when aborted.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "framework/tasks/task_timers.h"
#include "framework/shell/grid.h"
#include "burning/mainwindow/task_engines.h"
#include "burning/mainwindow/tests/window_fixture.h"

namespace mainwindow::testing {

/// A burn that writes `step` blocks more at each look of the progress timer and ends
/// successfully at `size`; aborting ends it with the failure result.
class ScriptedBurn final : public framework::tasks::OperationProgress {
 public:
  std::int32_t size = 1000;
  std::int32_t step = 500;
  std::int32_t written = 0;
  int aborts = 0;

  void begin() { written = -step; }
  std::int32_t blocksWritten() override {
    written = std::min(size, written + step);
    if (written >= size) end(0);
    return std::max(0, written);
  }
  std::int32_t imageSize() override { return size; }
  void abort() override {
    ++aborts;
    end(1);
  }

 private:
  static void end(std::int16_t result) {
    framework::G().gDoneCode.store(result, std::memory_order_relaxed);
    framework::G().gDone.store(true, std::memory_order_release);
  }
};

/// Puts out `discs` discs, each burned through the progress timer when `watchBurn`; stops at
/// the first disc after Stop, with a "Stop" row for the disc in hand.
class ScriptedEngine final : public TaskEngines {
 public:
  struct Call {
    int page;
    bool buildIso;
  };
  std::vector<Call> calls;
  int discs = 2;
  bool watchBurn = false;
  ScriptedBurn* burn = nullptr;
  std::function<void()> whileRunning;  // once per task, after the first event line

  void runTask(burning::PressmateHost& host, int page, bool buildIso) override {
    calls.push_back({page, buildIso});
    framework::AppState& state = host.appState();
    host.vars().TaskPage = static_cast<std::int16_t>(page);
    host.doAddEvent(QStringLiteral("Engine starts."));
    if (whileRunning) whileRunning();
    for (int disc = 1; disc <= discs; ++disc) {
      host.doAddEvent(QStringLiteral("Load disc #%1").arg(disc));
      if (watchBurn) {
        state.gDone = false;
        state.gDoneCode = 0;
        host.vars().WritingDisc = true;
        host.vars().WillFinalize = false;
        burn->begin();
        host.setProgressTimerEnabled(true);
        host.waitUntil([&state] { return state.gDone.load(std::memory_order_acquire); });
        host.setProgressTimerEnabled(false);
      }
      const bool stopped = state.gCancel;
      framework::tasks::TaskResultRow row;
      row[framework::tasks::TaskResultRow::DiscNumber] = QString::number(disc);
      row[framework::tasks::TaskResultRow::OutputTime] = QStringLiteral("10:00:00 12/16/26");
      row[framework::tasks::TaskResultRow::TaskType] = QStringLiteral("Burn Data");
      row[framework::tasks::TaskResultRow::TaskResult] =
          stopped ? QStringLiteral("Stop") : QStringLiteral("Success");
      row[framework::tasks::TaskResultRow::DiscType] = QStringLiteral("CD-R");
      row[framework::tasks::TaskResultRow::VolumeId] = QStringLiteral("VOL%1").arg(disc);
      host.appendResultRow(static_cast<std::int16_t>(page), row);
      if (stopped) break;
    }
    host.doAddEvent(state.gCancel ? QStringLiteral("Task stop by user.")
                                  : QStringLiteral("Task complete."));
    state.gPlayChime = !state.gCancel && discs > 0;
  }
};

class TaskFrameTest : public WindowTest {
 protected:
  TaskFrameTest() {
    engine.burn = &burn;
    services.engines = &engine;
    services.operation = &burn;
  }

  /// A window that was shown and activated (so its tab bars have their places), with
  /// `loaders` taken as the last scan's count.
  frmMain& openShown(int loaders = 1) {
    ::setenv("MIRABANT_SYSROOT", emptyRoot.path().toLocal8Bit().constData(), 1);
    frmMain& main = open();
    activate();
    state.gLoaderCount = loaders;
    return main;
  }
  ~TaskFrameTest() override { ::unsetenv("MIRABANT_SYSROOT"); }

  const TaskPageControls& page(int number) const {
    return window->controls().page[number]->controls();
  }
  int step(int number) const { return page(number).CPageTab->currentIndex(); }
  template <typename T>
  T* named(const char* name, int index) const {
    return control<T>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
  }

  /// Adds a data disc with one file counted as `bytes` (none when 0) to the Burn Data page;
  /// the file exists, empty, so that a run finds its source.
  void addDataDisc(const QString& title, std::int64_t bytes) {
    burning::DataDiscList& discs = window->dataDiscList();
    discs.doNewDisc(title);
    if (bytes > 0) {
      const QString source = dataFiles.filePath(title);
      QFile file(source);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << source.toStdString();
      discs.addContent({discs.lastDiscKey(), false, title + QStringLiteral(".txt"), source, bytes});
    }
    window->doShowDataDiscs();
  }

  static QStringList column(const QTableWidget& grid, int column) {
    QStringList cells;
    for (int row = 0; row < grid.rowCount(); ++row) cells << CellText(grid, row, column);
    return cells;
  }
  QStringList events(int number) const { return column(*page(number).vsEventLOG, 1); }

  static void clickTab(QTabWidget& tabs, int tab) {
    QTabBar& bar = *tabs.tabBar();
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.tabRect(tab).center());
  }

  QTemporaryDir emptyRoot;
  QTemporaryDir dataFiles;
  ScriptedBurn burn;
  ScriptedEngine engine;
};

}  // namespace mainwindow::testing
