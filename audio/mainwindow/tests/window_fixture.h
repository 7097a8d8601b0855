#pragma once
// A fresh audio-application state for each window test: settings in a private program folder,
// scripted dialogs, modal windows and engines, a recorder for opened links, and optionally a
// simulated loader whose system root is in force while the test runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QTest>
#include <functional>
#include <vector>

#include "audio/mainwindow/frm_main.h"
#include "audio/mainwindow/task_engines.h"
#include "audio/tasks/tunemate_state.h"
#include "framework/shell/testing/window_test.h"

namespace tunemate::testing {

/// Records the pages whose task ran; `work` runs as the engine when set.
class ScriptedEngines final : public TaskEngines {
 public:
  std::vector<int> pages;
  std::function<void(audio::TunemateHost&, int)> work;

  void runTask(audio::TunemateHost& host, int page) override {
    pages.push_back(page);
    if (work) work(host, page);
  }
};

/// A silent mono WAV file of `milliseconds` at 8,000 Hz, 8 bits.
inline void WriteSilentWav(const QString& path, int milliseconds) {
  const quint32 samples = static_cast<quint32>(milliseconds) * 8;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + samples);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
      << quint16(8);
  out.writeRawData("data", 4);
  out << samples;
  file.write(QByteArray(static_cast<int>(samples), '\x80'));
}

/// Where the tests leave their screenshots.
inline QString OutputFolder() {
  return mainwindow::testing::OutputFolder(QStringLiteral(AUDIO_WINDOW_TEST_OUTPUT_DIR));
}

using mainwindow::testing::ProgramFolder;
using mainwindow::testing::ScriptedWindows;

class WindowTest
    : public mainwindow::testing::WindowTestBase<audio::TunemateState, frmMain, MainWindowServices> {
 protected:
  WindowTest() : WindowTestBase(framework::tunemateProfile(), QStringLiteral("OptionsA.mbf")) {
    services.engines = &engines;
    services.chooseTracks = [this](const QString& cdTitle, const QString& selection) {
      return windowChooser ? windowChooser(cdTitle, selection) : selection;
    };
  }
  // The window goes before the engines and the chooser it was given.
  ~WindowTest() override { window.reset(); }

  ScriptedEngines engines;
  /// The track selection of the rip page; none keeps the selection.
  std::function<QString(const QString&, const QString&)> windowChooser;
};

}  // namespace tunemate::testing
