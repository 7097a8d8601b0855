// Opening a Burn Audio CD project takes time that grows with the project alone: projects of N
// and 8N tracks, each naming another file that is gone, open whole and name every file once.
// Both times are printed for the reader to compare; none is asserted. An opening whose time
// grows faster than the project (each file looked for among all those named before it) runs
// into the test's own limit.
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <iostream>

#include "audio/mainwindow/tests/window_fixture.h"
#include "audio/tasks/title_lists.h"
#include "framework/list_file.h"

namespace tunemate::testing {
namespace {

class ProjectGrowthTest : public WindowTest {
 protected:
  /// A project of `titles` full titles whose tracks' files are all gone, each another file.
  QString writeProject(int titles) {
    framework::ListRows rows{{"", "CD #", "Title", "Total duration", "Files"},
                             {"Mirabant Burn Audio CD Project"}};
    for (int title = 1; title <= titles; ++title) {
      QString tracks;
      for (int track = 1; track <= audio::kMostTracks; ++track)
        tracks += QStringLiteral("1*%1/gone/%2-%3.wav|").arg(folder.path()).arg(title).arg(track);
      rows.append({QString::number(audio::kMostTracks), QString::number(title),
                   QStringLiteral("Title %1").arg(title), audio::FormatMMSS(audio::kMostTracks),
                   tracks});
    }
    const QString path = folder.filePath(QStringLiteral("%1.bcp").arg(titles));
    EXPECT_TRUE(framework::WriteListFile(path, rows));
    return path;
  }
  QTemporaryDir folder;
};

TEST_F(ProjectGrowthTest, ProjectsOfNAndEightNMissingTracksOpenWhole) {
  frmMain& main = open();
  constexpr int kTitlesOfN = 320;  // 31,680 tracks
  for (const int titles : {kTitlesOfN, 8 * kTitlesOfN}) {
    const QString path = writeProject(titles);
    const int tracks = titles * audio::kMostTracks;
    prompt.asked.clear();
    QElapsedTimer clock;
    clock.start();
    main.doOpenAudioProject(path);
    const qint64 elapsed = clock.elapsed();
    std::cout << "[   TIME   ] a project of " << tracks << " missing tracks opened in " << elapsed
              << " ms" << std::endl;
    ASSERT_EQ(prompt.asked.size(), 1u) << "one message names the files";
    EXPECT_EQ(prompt.asked[0].text.count(QStringLiteral("\r\n")), tracks)
        << "each file on a line of its own";
    EXPECT_EQ(main.pages().burn.vsDisc->rowCount(), titles);
    EXPECT_EQ(main.pages().burn.vsContents->rowCount(), audio::kMostTracks);
  }
}

}  // namespace
}  // namespace tunemate::testing
