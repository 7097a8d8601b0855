// The analysis run inside the add-files window: its result, and the question about a name that
// a disc cannot hold, answered OK (the entry left out) or Cancel (no analysis).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <fcntl.h>
#include <unistd.h>

#include "backup/mainwindow/analysis_window.h"
#include "backup/mainwindow/tests/window_fixture.h"
#include "framework/windows/dialog_prompt.h"
#include "framework/windows/frm_add_files.h"

namespace backup::testing {
namespace {

// A source folder with the single good file a.txt and a request for it. The tests add awkward
// names beside it, so a file count of 1 means that just the good file was taken.
class AnalysisWindowTest : public WindowTest {
 protected:
  AnalysisWindowTest() {
    QFile file(sources.filePath(QStringLiteral("a.txt")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\n");
    request.sources = {{sources.path(), true}};
    request.includeMask = QStringLiteral("*");
    request.projectName = QStringLiteral("Mail");
    request.workFolder = work.path() + u'/';
  }

  /// A file whose name is not UTF-8 (Latin-1 "é").
  void addUnreadableName() {
    // The byte 0xE9 followed by a dot is not valid UTF-8. The path is put together as bytes and
    // opened with the system call, because a QString would be encoded afresh on its way to the
    // disk.
    const QByteArray path = QFile::encodeName(sources.path()) + "/caf\xe9.txt";
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(fd, 0);
    ::close(fd);
  }

  QTemporaryDir sources;
  QTemporaryDir work;
  AnalysisRequest request;
};

TEST_F(AnalysisWindowTest, TheAnalysisRunsInTheWindowAndEndsWithIt) {
  const std::optional<BackupAnalysis> analysis = AnalyseInAddFilesWindow(request, prompt);
  ASSERT_TRUE(analysis);
  EXPECT_EQ(analysis->end, AnalysisEnd::Complete);
  EXPECT_EQ(analysis->summary.discCount, 1);
  EXPECT_EQ(analysis->summary.fileCount, 1);
  // The window has to clear its marks in the shared state before the call returns; no main window
  // is open in this test, so gMainForm must be null again too.
  EXPECT_EQ(state.gAddFilesMode, 0);
  EXPECT_TRUE(state.gAddFilesForm.isNull());
  EXPECT_TRUE(state.gMainForm.isNull()) << "the stand-in is gone again";
}

// The same request runs twice with the answer queued beforehand: OK gives a result without the
// entry, Cancel gives no result at all.
TEST_F(AnalysisWindowTest, ANameADiscCannotHoldIsLeftOutOrEndsTheAnalysis) {
  addUnreadableName();
  prompt.messageAnswers.push_back(framework::MessageAnswer::Ok);
  const std::optional<BackupAnalysis> kept = AnalyseInAddFilesWindow(request, prompt);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->summary.fileCount, 1) << "the entry is left out";
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_TRUE(prompt.asked[0].text.startsWith(
      QStringLiteral("Unsupported Unicode file name, Ignore?\n")));
  EXPECT_EQ(prompt.asked[0].title, QStringLiteral("Ignore File"));

  prompt.messageAnswers.push_back(framework::MessageAnswer::Cancel);
  EXPECT_FALSE(AnalyseInAddFilesWindow(request, prompt));
}

// The programs' own message box, answered as a person would once it shows.
TEST_F(AnalysisWindowTest, ANameWithATabIsAskedAboutInItsOwnWordsAboveTheAnalysisWindow) {
  // The analysis call blocks until the box is answered, so the timer has to be started first and
  // does its work from the event loop that runs inside the call.
  QFile tabbed(sources.filePath(QStringLiteral("tab\there.txt")));
  ASSERT_TRUE(tabbed.open(QIODevice::WriteOnly));
  tabbed.close();
  framework::DialogPrompt dialogs(nullptr);
  QString question;
  bool overTheWindow = false;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The timer fires every 10 ms; ticks before the message box is the active modal window do
    // nothing.
    if (!box) return;
    question = box->text();
    // Text and parent are read before the click, since the click ends the box.
    overTheWindow = qobject_cast<framework::windows::frmAddFiles*>(box->parentWidget()) != nullptr;
    box->button(QMessageBox::Ok)->click();
  });
  answer.start(10);
  const std::optional<BackupAnalysis> analysis = AnalyseInAddFilesWindow(request, dialogs);
  answer.stop();

  EXPECT_TRUE(question.startsWith(QStringLiteral(
      "File name with a TAB, line break, control character or backslash, which a backup disc "
      "cannot keep. Ignore?\n")))
      << question.toStdString();
  EXPECT_TRUE(question.endsWith(QStringLiteral("tab\there.txt")));
  EXPECT_TRUE(overTheWindow) << "the box belongs to the analysis window, which stays on top";
  ASSERT_TRUE(analysis);
  // Only the name with the tab is left out; a.txt is not in the list.
  ASSERT_EQ(analysis->leftOut.size(), 1u);
  EXPECT_EQ(analysis->leftOut[0].reason, LeftOutItem::Reason::NameRefused);
}

}  // namespace
}  // namespace backup::testing
