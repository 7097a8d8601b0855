#include "framework/list_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace framework {
namespace {

TEST(ListFile, RoundTripKeepsEveryCell) {
  const ListRows rows = {
      {"Disc #", "Output time", "Task type", "Task result", "Disc type", "Volume ID", "Note"},
      {"1", "12:00:01", "Burn Data", "Success", "DVD-R 4.7GB", "Vol\tA", "C:\\Data\\x.iso"},
      {"2", "", "", "Error", "", "", "line one\r\nline two\nthree\\n"},
      {"3", "日本語", "Grüße", "\\", "\\\\t", "", ""},
      {"", "", "", "", "", "", ""},
  };
  const QByteArray bytes = EncodeListFile(rows);
  EXPECT_TRUE(bytes.startsWith("MirabantList\t1\n5\t7\n"));
  EXPECT_EQ(bytes.count('\n'), 7);  // no raw line break from a cell
  EXPECT_EQ(DecodeListFile(bytes), rows);

  QTemporaryDir folder;
  const QString path = folder.filePath("OutputLOG.mbf");
  ASSERT_TRUE(WriteListFile(path, rows));
  EXPECT_EQ(ReadListFile(path), rows);
  ASSERT_TRUE(WriteListFile(path, {}));
  EXPECT_EQ(ReadListFile(path), ListRows());
}

TEST(ListFile, ShortRowsArePaddedToTheWidestRow) {
  const ListRows rows = {{"a"}, {"b", "c", "d"}, {}};
  const ListRows padded = {{"a", "", ""}, {"b", "c", "d"}, {"", "", ""}};
  EXPECT_EQ(DecodeListFile(EncodeListFile(rows)), padded);
}

TEST(ListFile, DamagedFilesReadAsEmpty) {
  const QByteArray good = EncodeListFile({{"x", "y"}, {"z", "w"}});
  const QByteArray cases[] = {
      good.left(good.size() - 1),                 // last line cut
      good.left(good.size() / 2),                 // cut in the middle
      QByteArray(),                               // empty file
      QByteArray("\x00\xFF\xFE garbage\n", 12),   // not a list file
      "MirabantList\t2\n0\t0\n",                  // a later version
      "MirabantList\t1\n3\t2\nx\ty\nz\tw\n",      // fewer rows than counted
      "MirabantList\t1\n2\t2\nx\ty\nz\n",         // a row without its cells
      "MirabantList\t1\n1\t2\nx\\q\ty\n",         // unknown escape
      "MirabantList\t1\n1\t1\nx\\\n",             // escape cut off
      "MirabantList\t1\n1\t1\n\xC3\x28\n",        // not UTF-8
      "MirabantList\t1\n-1\t1\n",                 // negative count
      "MirabantList\t1\n99999999999\t1\nx\n",     // absurd count
      "MirabantList\t1\n1 1\nx\n",                // counts not TAB-separated
  };
  for (const QByteArray& bytes : cases)
    EXPECT_EQ(DecodeListFile(bytes), std::nullopt) << bytes.toStdString();

  QTemporaryDir folder;
  const QString path = folder.filePath("RecentPRJ.mbf");
  EXPECT_EQ(ReadListFile(path), ListRows());  // missing
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(good.left(good.size() - 3));
  file.close();
  EXPECT_EQ(ReadListFile(path), ListRows());
}

}  // namespace
}  // namespace framework
