// The shared windows show, in each disc application, the texts of its English language file:
// every text a window takes from the file is there, and it is the window's own English text.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include "framework/windows/frm_about.h"
#include "framework/windows/frm_add_files.h"
#include "framework/windows/frm_browse.h"
#include "framework/windows/frm_language.h"
#include "framework/windows/tests/windows_fixture.h"

namespace framework::windows {
namespace {

using testing::WindowsTest;

// Appended to every text of the marked copy of a file, so that a text taken from the file
// tells itself from a window's own.
const QString kMark = QStringLiteral("\u00A4");

/// Every text a person reads on `window`: its title, the captions and tips of its buttons and
/// labels, and its menu items, in the order the window made them.
QStringList shownTexts(const QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (const QWidget* child : window.findChildren<QWidget*>()) {
    if (auto* button = qobject_cast<const QAbstractButton*>(child)) texts << button->text();
    if (auto* label = qobject_cast<const QLabel*>(child)) texts << label->text();
    texts << child->toolTip();
  }
  for (const QAction* action : window.findChildren<QAction*>()) texts << action->text();
  return texts;
}

struct Application {
  const char* name;
  WindowsProfile (*profile)();
  const char* suffix;
  bool browses;  // carries the file browser and the add-files window
};

const Application kApplications[] = {
    {"burning", pressmateWindows, "", true},
    {"backup", stowmateWindows, "B", true},
    {"audio", tunemateWindows, "A", false},
};

class EnglishFiles : public WindowsTest {
 protected:
  /// A copy of the application's English file with kMark after every text.
  QString markedCopy(const Application& application) {
    QFile english(QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_English%1.ini")
                      .arg(QLatin1String(application.suffix)));
    EXPECT_TRUE(english.open(QIODevice::ReadOnly)) << english.fileName().toStdString();
    static const QRegularExpression text(QStringLiteral(R"(^(\d+=.*\S)\s*$)"),
                                         QRegularExpression::MultilineOption);
    const QString marked = QString::fromUtf8(english.readAll()).replace(text, QStringLiteral("\\1") + kMark);
    const QString path = folder.filePath(QStringLiteral("marked%1.ini").arg(QLatin1String(application.suffix)));
    QFile copy(path);
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(marked.toUtf8());
    return path;
  }

  /// The texts of the shared windows of `application`, read from `languageFile` (none: the
  /// windows' own English).
  QStringList windowTexts(const Application& application, const QString& languageFile) {
    state.gLangFile = languageFile;
    state.profile.languageSuffix = QLatin1String(application.suffix);
    const WindowsProfile profile = application.profile();
    QStringList texts = shownTexts(frmAbout(profile, QPixmap())) + shownTexts(frmLanguage());
    if (application.browses)
      texts += shownTexts(frmBrowse(profile, prompt)) + shownTexts(frmAddFiles(profile, prompt));
    return texts;
  }
};

TEST_F(EnglishFiles, holdEveryTextOfTheSharedWindowsAsTheWindowsShowIt) {
  // Texts that no language file changes: the browser's caption, the language chooser's names
  // and button, and what the about box says of the product.
  const QStringList untranslated = {QStringLiteral("Mirabant Browser"), QStringLiteral("&OK"),
                                    QStringLiteral("English"),
                                    QStringLiteral("French"), QStringLiteral("German"),
                                    QStringLiteral("Japanese"), QStringLiteral("Simplified Chinese"),
                                    QStringLiteral("Traditional Chinese")};
  for (const Application& application : kApplications) {
    const WindowsProfile profile = application.profile();
    const QStringList own = windowTexts(application, {});
    const QStringList fromFile = windowTexts(application, markedCopy(application));
    ASSERT_EQ(own.size(), fromFile.size()) << application.name;
    QStringList differences;
    for (qsizetype at = 0; at < own.size(); ++at) {
      if (own[at].isEmpty() || fromFile[at] == own[at] + kMark) continue;
      if (fromFile[at] == own[at] &&
          (untranslated.contains(own[at]) || own[at] == profile.productName ||
           own[at] == profile.ownershipNotice || own[at] == profile.webAddress))
        continue;
      differences << (fromFile[at] == own[at] ? QStringLiteral("not in the file: ") + own[at]
                                              : own[at] + QStringLiteral(" / the file: ") + fromFile[at]);
    }
    EXPECT_TRUE(differences.isEmpty())
        << application.name << ":\n" << differences.join(u'\n').toStdString();
  }
}

}  // namespace
}  // namespace framework::windows
