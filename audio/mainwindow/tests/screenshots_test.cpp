// The window at its design size as a person sees it: no caption cut on any page, step or in
// the options dialog, and a screenshot of each for looking at.
#include <QTabWidget>

#include "audio/mainwindow/frm_options.h"
#include "audio/mainwindow/tests/window_fixture.h"
#include "framework/shell/task_page_frame.h"
#include "framework/testing/clipped_captions.h"
#include "framework/testing/screenshots.h"

namespace tunemate::testing {
namespace {

using framework::testing::ClippedCaptions;
using framework::testing::SaveScreenshot;

const QSize kDesignSize(943, 700);

TEST_F(WindowTest, AtTheDesignSizeNoCaptionIsCut) {
  frmMain& main = openSized(kDesignSize.width(), kDesignSize.height());
  const QString shots = OutputFolder() + QLatin1Char('/');
  QStringList clipped;
  for (int page = 0; page <= kTaskPages; ++page) {
    main.doTask(100 + page);
    if (page == 0) {
      QTest::qWait(20);
      clipped << ClippedCaptions(main);
      SaveScreenshot(main, shots + QStringLiteral("design_size_start_page.png"), kDesignSize);
      continue;
    }
    QTabWidget* steps = main.controls().page[page]->controls().CPageTab;
    for (int step = 0; step < steps->count(); ++step) {
      steps->setCurrentIndex(step);
      QTest::qWait(20);
      clipped << ClippedCaptions(main);
      SaveScreenshot(main, shots + QStringLiteral("design_size_page%1_step%2.png").arg(page).arg(step + 1),
                     kDesignSize);
    }
  }
  windows.options = [&](const mainwindow::OptionsWindowHost& host) {
    frmOptions dialog(host);
    dialog.show();
    QTest::qWait(20);
    clipped << ClippedCaptions(dialog);
    SaveScreenshot(dialog, shots + QStringLiteral("options_dialog.png"), dialog.size());
  };
  main.doTask(201);
  EXPECT_EQ(windows.optionDialogs, 1);
  clipped.removeDuplicates();
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
}

}  // namespace
}  // namespace tunemate::testing
