/*
 * Rows go through WriteBackupLog into memory, are compared byte for byte with the expected text,
 * and come back through ParseBackupLog or, by way of a file, ReadBackupLog. sampleRows and encoded
 * feed the writer tests, while the three constant lines are cut, edited and lengthened into logs
 * for the reader tests. A finished log is tab-separated text: a summary line, then one line for
 * each item. The summary's item count must agree with the lines that follow, so a change to one
 * constant needs the others in step. The last tests cover the helpers for names, stamps and
 * numbers.
 */
#include "backup/engine/backup_log.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "test_support.h"

namespace backup {
namespace {

// Pieces get no time, which is why their stamp field is empty in the expected text. The source
// path and the used size hold values that the expected lines lack, so a writer that let either
// into the log would fail the comparison.
LayoutRow item(RowFlag flag, const QString& name, RowType type, std::int64_t size,
               std::int64_t disc) {
  LayoutRow row;
  row.flag = flag;
  row.nameOnDisc = name;
  row.type = type;
  row.size = size;
  row.disc = disc;
  if (type != RowType::Piece) row.modified = testing::kFileTime;
  row.sourcePath = QStringLiteral("/never/written");
  row.discSizeUsed = 123;
  return row;
}

// A file of 5000000000 bytes lies across two discs: 4294967296 bytes (2^32) in the first piece and
// the other 705032704 in the second. Its size and later positions thus pass the 32-bit range, and
// disc 2 begins with repeated folders.
Layout sampleRows() {
  Layout rows = {
      item(RowFlag::ProjectItem, "Data/", RowType::Folder, 0, 1),
      item(RowFlag::Listed, "Data/aaaaaaaaaaaaaaaaaa~$00001a.text", RowType::File, 5, 1),
      item(RowFlag::Listed, "Data/big.iso/", RowType::SplitFile, 5000000000, 1),
      item(RowFlag::Listed, "Data/big.iso/Split", RowType::Piece, 4294967296, 1),
      item(RowFlag::ProjectItem, "Data/", RowType::RepeatedFolder, 0, 2),
      item(RowFlag::Listed, "Data/big.iso/", RowType::RepeatedFolder, 0, 2),
      item(RowFlag::Listed, "Data/big.iso/Split", RowType::Piece, 705032704, 2),
  };
  rows[1].originName = "Data/" + QString(110, 'a') + ".text";
  // On a split file's row these three fields hold the number of pieces and the first and last
  // disc. On a piece's row they hold its number and its first and last byte, counted from 1 with
  // both ends included.
  rows[2].splitNumber = 2;
  rows[2].startPos = 1;
  rows[2].endPos = 2;
  rows[3].splitNumber = 1;
  rows[3].startPos = 1;
  rows[3].endPos = 4294967296;
  rows[6].splitNumber = 2;
  rows[6].startPos = 4294967297;
  rows[6].endPos = 5000000000;
  return rows;
}

QByteArray encoded(std::span<const LayoutRow> rows, const BackupSummary* summary) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(WriteBackupLog(buffer, rows, summary));
  return bytes;
}

// The totals match sampleRows: one whole file, one split file in two pieces, 5 + 5000000000 bytes
// and five items, as two of the seven rows are repeated folders. The tab in the name must come out
// as a blank, or it would open a new field.
const BackupSummary kSummary{"Nightly\tset", 1, 5000000005, "20240312080000", 1, 2, 5, 2};

TEST(BackupLog, WritesTheSummaryAndEveryItemButRepeatedFolders) {
  const QByteArray text = encoded(sampleRows(), &kSummary);
  EXPECT_EQ(text,
            "0\tNightly set\t1\t5000000005\t0\t20240312080000\t1\t2\t5\t2\r\n"
            "1\tData/\t\t0\t1\t20240312074501\t\t\t\t1\r\n"
            "2\tData/aaaaaaaaaaaaaaaaaa~$00001a.text\tData/" + QByteArray(110, 'a') +
                ".text\t5\t2\t20240312074501\t\t\t\t1\r\n"
            "2\tData/big.iso/\t\t5000000000\t3\t20240312074501\t2\t1\t2\t1\r\n"
            "2\tData/big.iso/Split\t\t4294967296\t4\t\t1\t1\t4294967296\t1\r\n"
            "2\tData/big.iso/Split\t\t705032704\t4\t\t2\t4294967297\t5000000000\t2\r\n");

  // The first version, before the discs are known: no summary, no disc numbers.
  Layout early = sampleRows();
  for (LayoutRow& row : early) row.disc = 0;
  const QByteArray first = encoded(early, nullptr);
  EXPECT_TRUE(first.startsWith("1\tData/\t\t0\t1\t20240312074501\t\t\t\t\r\n"));
  EXPECT_EQ(first.count('\n'), 5);

  // A device open for reading refuses the write, and the writer must pass that failure on.
  QBuffer readOnly;
  readOnly.open(QIODevice::ReadOnly);
  EXPECT_FALSE(WriteBackupLog(readOnly, sampleRows(), &kSummary));
}

// BackupLogSize has to match the real output to the byte, so the names hold text whose UTF-8
// length differs from its count of QChars: ä takes two bytes for one, the emoji four for two. The
// lone surrogate, the minus signs and the missing stamp are further cases where a separate count
// could drift from the writer.
TEST(BackupLog, ItsSizeIsKnownWithoutWritingIt) {
  Layout rows = sampleRows();
  rows[0].nameOnDisc = QString::fromUtf8("D\xC3\xA4ta \xF0\x9F\x98\x80/");
  rows[1].originName = QString(1, QChar(0xD800)) + "\tlone";
  rows[2].size = -12;
  rows[2].modified = std::int64_t{-86400};
  rows[3].modified = std::int64_t{300000000000};  // beyond the year 9999: no stamp
  for (const BackupSummary* summary : {&kSummary, static_cast<const BackupSummary*>(nullptr)})
    EXPECT_EQ(BackupLogSize(rows, summary), encoded(rows, summary).size());
  EXPECT_EQ(TimeStamp(testing::kFileTime), "20240312074501");
}

// Item 4 is row 6 of sampleRows, since rows 4 and 5 are repeated folders and were not written.
TEST(BackupLog, WhatItWritesReadsBack) {
  const std::optional<BackupLog> log = ParseBackupLog(encoded(sampleRows(), &kSummary), "CP1252");
  ASSERT_TRUE(log);
  BackupSummary expected = kSummary;
  expected.projectName = "Nightly set";
  EXPECT_EQ(log->summary, expected);
  ASSERT_EQ(log->items.size(), 5);
  EXPECT_EQ(log->items[4].startPos, 4294967297);
  EXPECT_EQ(log->items[4].endPos, 5000000000);
  EXPECT_EQ(log->items[2].name, "Data/big.iso/");
}

// The last two fields count the item lines (2) and the discs (1). The refusal cases below find
// their place by these fields, so with other values here their replacements would change nothing.
const QByteArray kSummaryLine = "0\tP\t1\t10\t0\t20240312080000\t0\t0\t2\t1";
const QByteArray kFolderLine = "1\tDocs\\\t\t0\t1\t20240312074501\t\t\t\t1";
const QByteArray kFileLine = "2\tDocs\\a.txt\tDocs\\old name.txt\t10\t2\t20240312074501\t\t\t\t1";

// The replacements that change the disc count match on into the next line, so they hit the summary
// alone. In the nine-field case all three lines lose their last field; a single short item line is
// padded instead, as a later test shows. The summary alone has its count set to 0, so it is
// refused although count and lines agree.
TEST(BackupLog, ReaderRefusesWhatIsNotAWholeLog) {
  const QByteArray good = kSummaryLine + "\r\n" + kFolderLine + "\r\n" + kFileLine;
  struct Case {
    const char* what;
    QByteArray text;
    bool valid;
  } cases[] = {
      {"final line break (an empty last line)", good + "\r\n", true},
      {"no final line break", good, true},
      {"LF line ends", QByteArray(good).replace("\r\n", "\n") + "\n", true},
      {"nine fields", QByteArray(good).replace("\t1\r\n", "\r\n").chopped(2) + "\r\n", false},
      {"eleven fields on one line", kSummaryLine + "\r\n" + kFolderLine + "\textra\r\n" + kFileLine, false},
      {"summary field 0 not 0", "1" + good.mid(1), false},
      {"no disc", QByteArray(good).replace("\t2\t1\r\n1\t", "\t2\t0\r\n1\t"), false},
      {"more discs than a count of discs holds",
       QByteArray(good).replace("\t2\t1\r\n1\t", "\t2\t4294967296\r\n1\t"), false},
      {"a line count one too high", QByteArray(good).replace("\t0\t2\t1", "\t0\t3\t1"), false},
      {"a line count one too low", QByteArray(good).replace("\t0\t2\t1", "\t0\t1\t1"), false},
      {"two empty lines at the end", good + "\r\n\r\n", false},
      {"the summary alone", kSummaryLine.chopped(4) + "\t0\t1", false},
      {"nothing", QByteArray(), false},
  };
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Mirabant_Backup.log"));
  for (const Case& c : cases) {
    EXPECT_EQ(ParseBackupLog(c.text, "CP1252").has_value(), c.valid) << c.what;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.text);
    file.close();
    const auto read = ReadBackupLog(path, "CP1252");
    EXPECT_EQ(read.has_value(), c.valid) << c.what << " (from the file)";
    if (read) {
      EXPECT_EQ(read->items.size(), 2u) << c.what;
    }
  }
}

/// `text` written to a file in `folder` and read back from there.
std::optional<BackupLog> readThroughFile(const QTemporaryDir& folder, const QByteArray& text) {
  const QString path = folder.filePath(QStringLiteral("Mirabant_Backup.log"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  EXPECT_EQ(file.write(text), text.size());
  file.close();
  return ReadBackupLog(path, "CP1252");
}

TEST(BackupLog, TheFileAndTheMemoryReadAlikeWhereverALineEnds) {
  // The file is read a MiB at a time: a line that ends at, just before or just after that
  // boundary, followed by the ends a hostile log may have.
  constexpr qsizetype kReadPiece = 1 << 20;
  // Item counts that the summary gives, so that each end makes a valid log in one of them.
  const QByteArray heads[] = {kSummaryLine + "\r\n" + kFolderLine + "\r\n",
                              kSummaryLine.chopped(3) + "3\t1\r\n" + kFolderLine + "\r\n"};
  const QByteArray tails[] = {"", "\n", "\r\n\r\n", "\n" + kFileLine + "\r\n"};
  QTemporaryDir folder;
  for (const QByteArray& head : heads) {
    // With shift 0 the LF is the last byte of the first piece read. With -1 the first byte of a
    // tail takes that place, and with 1 the CR ends the piece and the LF opens the next.
    for (const qsizetype shift : {-1, 0, 1}) {
      // A file line whose LF is the last byte of the first MiB, give or take `shift`.
      const qsizetype padding = kReadPiece + shift - head.size() - kFileLine.size() - 2;
      // Putting padding + 5 letters in place of the five characters of a.txt lengthens the line by
      // exactly the padding. The 2 subtracted above is for the CR LF that follows the line.
      const QByteArray line = QByteArray(kFileLine).replace("a.txt", QByteArray(padding + 5, 'a'));
      for (const QByteArray& tail : tails) {
        const QByteArray text = head + line + "\r\n" + tail;
        SCOPED_TRACE(::testing::Message() << "shift " << shift << ", tail "
                                        << tail.toPercentEncoding().constData());
        const auto inMemory = ParseBackupLog(text, "CP1252");
        const auto fromFile = readThroughFile(folder, text);
        // No verdict is fixed here: the reader in memory is the measure, and the one for files
        // must agree with it on taking or refusing the log.
        ASSERT_EQ(fromFile.has_value(), inMemory.has_value());
        if (inMemory) {
          EXPECT_EQ(fromFile->summary, inMemory->summary);
          EXPECT_EQ(fromFile->items, inMemory->items);
        }
      }
    }
  }
}

// The byte 0xE9 is é in CP1252, so the name comes out right only if the given code page is used.
// The backslashes in these logs come back as slashes.
TEST(BackupLog, ReaderTakesOlderLogsInTheirCodePage) {
  QByteArray text = kSummaryLine + "\r\n" + kFolderLine + "\r\n" + kFileLine + "\r\n";
  text.replace("old name", "caf\xE9");  // CP1252, not UTF-8
  const std::optional<BackupLog> log = ParseBackupLog(text, "CP1252");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->summary.projectName, "P");
  EXPECT_EQ(log->summary.itemCount, 2);
  EXPECT_EQ(log->items[0].name, "Docs/");
  EXPECT_EQ(log->items[1].name, "Docs/a.txt");
  EXPECT_EQ(log->items[1].originName, QString::fromUtf8("Docs/caf\xC3\xA9.txt"));

  // A short line counts as padded with empty fields.
  const std::optional<BackupLog> padded =
      ParseBackupLog(kSummaryLine + "\r\n" + kFolderLine + "\r\n2\tDocs\\b\r\n", "CP1252");
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->items[1].name, "Docs/b");
  EXPECT_EQ(padded->items[1].disc, 0);
  EXPECT_EQ(padded->items[1].size, 0);
}

// The older name is created first and found while it is alone, then gives way to the current one.
// The slash at the end of the disc path must not be doubled in the result.
TEST(BackupLog, TheCurrentNameIsFoundFirstThenTheOlderOne) {
  QTemporaryDir disc;
  EXPECT_TRUE(FindBackupLog(disc.path()).isEmpty());
  const auto touch = [&](const QString& name) {
    QFile file(disc.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  touch("Kelto_Backup.log");
  EXPECT_EQ(FindBackupLog(disc.path()), disc.filePath("Kelto_Backup.log"));
  touch("Mirabant_Backup.log");
  EXPECT_EQ(FindBackupLog(disc.path() + "/"), disc.filePath("Mirabant_Backup.log"));
  EXPECT_FALSE(ReadBackupLog(disc.filePath("Mirabant_Backup.log"), "CP1252"));  // empty
  EXPECT_FALSE(ReadBackupLog(disc.filePath("missing.log"), "CP1252"));
}

/// Sets the process's time zone for the life of the object, then puts the old one back.
class ZoneInForce {
 public:
  // The old value is copied at once, because setenv may overwrite the memory that getenv points
  // to. tzset then makes the C library take up the new zone.
  explicit ZoneInForce(const char* zone) {
    const char* old = std::getenv("TZ");
    if (old) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // An unset TZ and an empty one can mean different zones, so a variable that was not set before
  // is removed and not set to empty text.
  ~ZoneInForce() {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  ZoneInForce(const ZoneInForce&) = delete;
  ZoneInForce& operator=(const ZoneInForce&) = delete;

 private:
  std::optional<std::string> old_;
};

// Qt reads the stamp as local time here, which gives an independent result to hold
// SecondsOfTimeStamp against.
std::optional<std::int64_t> secondsAsQtReadsThem(const QString& stamp) {
  const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
  if (!time.isValid()) return std::nullopt;
  return time.toSecsSinceEpoch();
}

TEST(BackupLog, StampsReadBackAsTheLocalTimesTheyWere) {
  // Zones with changes of an hour, of half an hour, a negative summer time, a day left out
  // (Apia, 30 December 2011) and an offset of 5:45; every 131 minutes of 2011 and 2012 (the
  // odd step meets every hour and minute), and texts that are no times.
  const char* zones[] = {"UTC",           "Europe/Berlin", "America/New_York", "Australia/Lord_Howe",
                         "Europe/Dublin", "Pacific/Apia",  "Asia/Kathmandu"};
  // Several of these have the right length of fourteen characters and must fail on their content:
  // a 13th month, 29 February 2023, hour 25, minute 60, year 0, a plus sign, full-width digits.
  const QString noTimes[] = {"not a time",     "20241332000000", "20230229120000", "2024031210000",
                             "202403121000011", "20240312250000", "20240312106000", "00000101000000",
                             "+2024031210000",  "２０２４０３１２１０００００", ""};
  constexpr std::int64_t kFrom = 1293840000;  // 2011-01-01 UTC
  constexpr std::int64_t kTo = 1357084800;    // 2013-01-02 UTC
  constexpr std::int64_t kStep = 131 * 60;
  for (const char* zone : zones) {
    SCOPED_TRACE(zone);
    const ZoneInForce inForce(zone);
    for (const QString& text : noTimes) EXPECT_FALSE(SecondsOfTimeStamp(text)) << text.toStdString();
    for (std::int64_t moment = kFrom; moment < kTo; moment += kStep) {
      const QString stamp = TimeStamp(moment);
      const auto seconds = SecondsOfTimeStamp(stamp);
      ASSERT_EQ(seconds, secondsAsQtReadsThem(stamp)) << stamp.toStdString();
      // The moment itself, unless another moment has the same local time (the zones turn back
      // by an hour or by half an hour).
      const auto twice = [&](std::int64_t apart) {
        // When clocks go back an hour, a time such as 02:30 comes twice, 3600 seconds apart, and
        // both moments give the same stamp. It can lead back to just one of them, so there only
        // the agreement with Qt is checked.
        return TimeStamp(moment - apart) == stamp || TimeStamp(moment + apart) == stamp;
      };
      if (!twice(1800) && !twice(3600)) {
        EXPECT_EQ(seconds, moment) << stamp.toStdString();
      }
    }
  }
}

// Blanks and a sign may come before the digits, and reading stops at the first character that is
// no digit, so 3.9 gives 3. Without leading digits the result is 0, and a number too large for 64
// bits is held at INT64_MAX.
TEST(BackupLog, LeadingWholeNumbers) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"42", 42}, {"  7x", 7}, {"-3", -3}, {"+5", 5}, {"", 0}, {"abc", 0}, {"3.9", 3},
      {"5000000000", 5000000000}, {"99999999999999999999999", INT64_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingWholeNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

}  // namespace
}  // namespace backup
