#pragma once
// Screenshots of windows in window tests: the window as shown, saved for a person to look at,
// after checks that it is the size it should be and was painted. Thread: UI.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

namespace framework::testing {

/// Saves `window` as shown to `path`. The test fails when the picture is not `size` or shows
/// hardly any colours (a window that was not painted).
inline void SaveScreenshot(QWidget& window, const QString& path, QSize size) {
  const QImage shot = window.grab().toImage();
  EXPECT_EQ(shot.size(), size) << path.toStdString();
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 7)
    for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 16) << path.toStdString();
  ASSERT_TRUE(shot.save(path)) << path.toStdString();
}

}  // namespace framework::testing
