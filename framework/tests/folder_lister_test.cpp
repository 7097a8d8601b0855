/*
 * Checks the folder walk on a small real tree: which entries ListFolderTree reports, in what order
 * and with what sizes, and how the callback's answer steers it. Folders are reported with a
 * trailing slash and size 0, files with their length. Entries that cannot be listed go to the
 * passedOver callback instead of the main one. ListFolderFiles is the simpler form, which reports
 * files alone and takes a bool as the answer.
 */
#include "framework/folder_lister.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>

namespace framework {
namespace {

// Builds the same tree for each test. The five files have different lengths, so a size also shows
// which file it was read from.
class FolderListerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    makeFile("b.doc", 3);
    makeFile("A.XLS", 5);
    makeFile("notes.txt", 7);
    makeFile("sub/inner.doc", 11);
    makeFile("sub/deeper/last.exe", 13);
    QDir(root()).mkpath("empty");
  }
  QString root() const { return dir_.path(); }
  void makeFile(const QString& relative, qint64 size) {
    const QString path = root() + '/' + relative;
    // The parent folders are made first, as opening a file for writing does not create them.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing any content, since only the size is looked at.
    ASSERT_TRUE(file.resize(size));
  }
  // Relative path -> size, and the order of the relative paths as reported.
  QStringList list(const ListingOptions& options, std::map<QString, std::int64_t>* sizes = nullptr) {
    // Beside collecting the order, the helper checks for each caller that the full path is the
    // root plus the relative path and that the walk ran to its end.
    QStringList order;
    EXPECT_EQ(ListFolderTree(root(), options,
                             [&](const ListedEntry& entry) {
                               order << entry.relativePath;
                               EXPECT_EQ(entry.path, root() + '/' + entry.relativePath);
                               if (sizes) (*sizes)[entry.relativePath] = entry.size;
                               return EntryAnswer::Continue;
                             }),
              ListingEnd::Complete);
    return order;
  }

  QTemporaryDir dir_;
};

TEST_F(FolderListerTest, FoldersComeBeforeTheirContentsInNameOrder) {
  std::map<QString, std::int64_t> sizes;
  // Files and folders share one name order: empty/ stands between b.doc and notes.txt. What a
  // folder holds follows it directly, before the next name on its own level.
  EXPECT_EQ(list(ListingOptions(), &sizes),
            QStringList({"A.XLS", "b.doc", "empty/", "notes.txt", "sub/", "sub/deeper/",
                         "sub/deeper/last.exe", "sub/inner.doc"}));
  EXPECT_EQ(sizes["sub/deeper/last.exe"], 13);
  // Indexing a map adds a zero for an absent key, so this line relies on the order check above to
  // show that sub/ was reported.
  EXPECT_EQ(sizes["sub/"], 0);
}

TEST_F(FolderListerTest, MasksApplyToFilesOnly) {
  struct Case {
    QString include, exclude;
    QStringList expected;
  } cases[] = {
      {"*.doc;*.xls", "", {"A.XLS", "b.doc", "empty/", "sub/", "sub/deeper/", "sub/inner.doc"}},
      {" *.DOC , *.txt ", "", {"b.doc", "empty/", "notes.txt", "sub/", "sub/deeper/", "sub/inner.doc"}},
      {"*", "*.exe;*.com", {"A.XLS", "b.doc", "empty/", "notes.txt", "sub/", "sub/deeper/", "sub/inner.doc"}},
      {"?.doc", "", {"b.doc", "empty/", "sub/", "sub/deeper/"}},
      {"*.*", "*o*", {"A.XLS", "empty/", "sub/", "sub/deeper/", "sub/deeper/last.exe"}},
      {"", "", {"A.XLS", "b.doc", "empty/", "notes.txt", "sub/", "sub/deeper/", "sub/deeper/last.exe", "sub/inner.doc"}},
  };
  for (const Case& c : cases) {
    ListingOptions options;
    options.includeMask = c.include;
    options.excludeMask = c.exclude;
    EXPECT_EQ(list(options), c.expected) << c.include.toStdString() << " / " << c.exclude.toStdString();
  }
}

TEST_F(FolderListerTest, WithoutSubfoldersOnlyTheFilesInside) {
  ListingOptions options;
  // This drops the folder entries themselves too, not just their contents: neither empty/ nor sub/
  // is reported.
  options.subfolders = false;
  EXPECT_EQ(list(options), QStringList({"A.XLS", "b.doc", "notes.txt"}));
}

TEST_F(FolderListerTest, SkipFolderAndStop) {
  QStringList seen;
  EXPECT_EQ(ListFolderTree(root(), ListingOptions(),
                           [&](const ListedEntry& entry) {
                             seen << entry.relativePath;
                             // SkipFolder leaves out what is below sub/, but the walk goes on and
                             // still counts as complete.
                             return entry.relativePath == "sub/" ? EntryAnswer::SkipFolder
                                                                 : EntryAnswer::Continue;
                           }),
            ListingEnd::Complete);
  EXPECT_EQ(seen, QStringList({"A.XLS", "b.doc", "empty/", "notes.txt", "sub/"}));

  seen.clear();
  EXPECT_EQ(ListFolderTree(root(), ListingOptions(),
                           [&](const ListedEntry& entry) {
                             seen << entry.relativePath;
                             // Stop takes effect at once: the second entry is the last one the
                             // callback sees, and the result tells this end from a finished walk.
                             return seen.size() == 2 ? EntryAnswer::Stop : EntryAnswer::Continue;
                           }),
            ListingEnd::Stopped);
  EXPECT_EQ(seen.size(), 2);
}

TEST_F(FolderListerTest, LinksFifosSocketsAndUndecodableNames) {
  // A link to a folder inside the same tree: following it would list the contents of sub a second
  // time under loop/.
  ASSERT_EQ(::symlink((root() + "/sub").toLocal8Bit().constData(),
                      (root() + "/loop").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::symlink((root() + "/notes.txt").toLocal8Bit().constData(),
                      (root() + "/zlink.txt").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::symlink("/nonexistent/target", (root() + "/dangling").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::mkfifo((root() + "/pipe").toLocal8Bit().constData(), 0600), 0);
  // Binding a Unix socket to a path creates an entry of that name in the folder, which is neither
  // a file nor a folder.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketPath = (root() + "/sock").toLocal8Bit();
  // sun_path is a short fixed array, so a long temporary path must fail here before the copy runs
  // past it. Strictly less leaves room for the closing zero, which the zeroed address supplies.
  ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // The byte 0xff never occurs in UTF-8, so the name is put together as raw bytes and opened
  // through the system call; a QString could not carry it unchanged.
  const QByteArray badName = QFile::encodeName(root()) + "/bad\xff.bin";
  ASSERT_EQ(::close(::open(badName.constData(), O_CREAT | O_WRONLY, 0600)), 0);

  std::map<QString, std::int64_t> sizes;
  bool undecodableSeen = false;
  QStringList order;
  QStringList links;
  std::map<QString, PassedOver> passed;
  ListingOptions options;
  options.passedOver = [&](const QString& path, PassedOver why) {
    // Cuts off the root and the slash after it, so that the keys are bare names; loop has no
    // trailing slash here.
    passed[path.mid(root().size() + 1)] = why;
  };
  ListFolderTree(root(), options, [&](const ListedEntry& entry) {
    order << entry.relativePath;
    sizes[entry.relativePath] = entry.size;
    if (!entry.nameDecodes) undecodableSeen = true;
    if (entry.isLink) links << entry.relativePath;
    return EntryAnswer::Continue;
  });
  ::close(sock);
  ::unlink(badName.constData());  // a name that the temporary folder's clean-up cannot spell
  EXPECT_TRUE(undecodableSeen);
  // count is used because indexing would add the very key whose absence is being checked.
  EXPECT_EQ(sizes.count("loop/"), 0u);
  EXPECT_EQ(sizes.count("pipe"), 0u);
  EXPECT_EQ(sizes.count("sock"), 0u);
  EXPECT_EQ(sizes.count("dangling"), 0u);
  EXPECT_EQ(sizes["zlink.txt"], 7);  // a link to a file: the file's size
  EXPECT_EQ(links, QStringList{"zlink.txt"}) << "a link to a file says that it is one";
  // The eight entries of the fixture's tree, the link to a file and the undecodable name; the four
  // passed over are not among them.
  EXPECT_EQ(order.size(), 10);
  EXPECT_EQ(passed, (std::map<QString, PassedOver>{{"dangling", PassedOver::DanglingLink},
                                                   {"loop", PassedOver::LinkToFolder},
                                                   {"pipe", PassedOver::NotFileOrFolder},
                                                   {"sock", PassedOver::NotFileOrFolder}}));
}

TEST_F(FolderListerTest, FilesOnlyListingKeepsItsContract) {
  std::map<QString, std::int64_t> files;
  // The root is given with a trailing slash, yet the paths come back with a single one, as the
  // lookup of last.exe below needs.
  EXPECT_EQ(ListFolderFiles(root() + "/", [&](const QString& path, std::int64_t size) {
              files[path] = size;
              return true;
            }),
            ListingEnd::Complete);
  // Only the files are counted; the three folders of the tree are not reported.
  EXPECT_EQ(files.size(), 5u);
  EXPECT_EQ(files[root() + "/sub/deeper/last.exe"], 13);
  int calls = 0;
  // The first call gives 1 < 2 and goes on, the second gives 2 < 2 and stops the walk, so no third
  // call may follow.
  EXPECT_EQ(ListFolderFiles(root(), [&](const QString&, std::int64_t) { return ++calls < 2; }),
            ListingEnd::Stopped);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace framework
