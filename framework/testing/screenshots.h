#pragma once
// Screenshots of windows for people to look at, and the captions a window cuts on each step of
// its tabs. For screenshot tests at a window's design size. Header only, for test programs.
// Thread: UI.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include "framework/testing/clipped_captions.h"

namespace framework::testing {

/// The colours seen in `image` on a grid of 7 pixels: a painted window shows more than a few.
inline int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

/// Saves `window` as shown to `path`; it must be `size` and painted.
inline void SaveScreenshot(QWidget& window, const QString& path, QSize size) {
  const QImage shot = window.grab().toImage();
  EXPECT_EQ(shot.size(), size) << path.toStdString();
  EXPECT_GT(DistinctColours(shot), 8) << path.toStdString();
  ASSERT_TRUE(shot.save(path)) << path.toStdString();
}

/// The captions that `root` cuts with each tab of `tabs` shown in turn (ClippedCaptions).
inline QStringList ClippedCaptionsOnEveryTab(const QWidget& root, QTabWidget& tabs) {
  QStringList clipped;
  for (int tab = 0; tab < tabs.count(); ++tab) {
    tabs.setCurrentIndex(tab);
    QTest::qWait(5);
    clipped << ClippedCaptions(root);
  }
  return clipped;
}

}  // namespace framework::testing
