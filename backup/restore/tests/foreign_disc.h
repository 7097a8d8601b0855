#pragma once
// Backup discs that xorriso makes from a folder, rather than the backup burn: a backup log
// written line by line beside whatever files a test wants on the disc, with or without the
// Rock Ridge entries that record permissions and owners.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

#include "backup/engine/backup_log.h"
#include "backup/tasks/tests/burn_fixture.h"

namespace backup {

/// Files of a disc by their path from its root ('/' between parts), with their bytes.
using DiscFiles = std::map<std::string, std::string>;

/// Permissions that a disc records for some of its paths, whatever those of the folder it was
/// made from: a folder that keeps everyone out can be put on a disc that needs no root to make.
using DiscModes = std::map<std::string, mode_t>;

/// Makes `folder` hold the log `logLines` (each line's fields joined by TAB, CR LF after each
/// line) as "Mirabant_Backup.log" and `files`, and writes its image with xorriso to `image`,
/// labelled `label`, Joliet names always and Rock Ridge when `rockRidge`, where `modes` are the
/// permissions recorded.
inline void MakeForeignDisc(const fs::path& folder, const QList<QStringList>& logLines,
                            const DiscFiles& files, const QString& label, bool rockRidge,
                            const fs::path& image, const DiscModes& modes = {}) {
  QString log;
  for (const QStringList& line : logLines) log += line.join(u'\t') + QStringLiteral("\r\n");
  writeFile(folder / kBackupLogName.toStdString(), log.toStdString());
  for (const auto& [path, bytes] : files) writeFile(folder / path, bytes);
  QStringList arguments{QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
                        QStringLiteral("-J"),  QStringLiteral("-V"),      label};
  arguments << (rockRidge ? QStringLiteral("-R") : QStringLiteral("--norock"));
  arguments << QStringLiteral("-o") << QString::fromStdString(image.string())
            << QString::fromStdString(folder.string());
  // The image is written once the commands after the emulated one have run.
  for (const auto& [path, mode] : modes)
    arguments << QStringLiteral("--") << QStringLiteral("-chmod")
              << QStringLiteral("0%1").arg(mode, 0, 8) << QString::fromStdString("/" + path);
  if (!modes.empty()) arguments << QStringLiteral("--");
  QProcess xorriso;
  xorriso.start(QStringLiteral("xorriso"), arguments);
  ASSERT_TRUE(xorriso.waitForFinished(60000)) << "xorriso did not end within a minute";
  ASSERT_EQ(xorriso.exitCode(), 0) << xorriso.readAllStandardError().toStdString();
}

/// The summary line of a log of `items` item lines on `discs` discs.
inline QStringList SetSummary(std::int64_t files, std::int64_t bytes, std::int64_t splitFiles,
                              std::int64_t pieces, std::int64_t items, std::int64_t discs) {
  return {QStringLiteral("0"), QStringLiteral("Foreign"), QString::number(files),
          QString::number(bytes), QStringLiteral("0"), QStringLiteral("20240312100000"),
          QString::number(splitFiles), QString::number(pieces), QString::number(items),
          QString::number(discs)};
}

/// The summary line of a log of `items` item lines on one disc.
inline QStringList OneDiscSummary(std::int64_t files, std::int64_t bytes, std::int64_t splitFiles,
                                  std::int64_t pieces, std::int64_t items) {
  return SetSummary(files, bytes, splitFiles, pieces, items, 1);
}

}  // namespace backup
