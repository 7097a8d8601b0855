// The project window's rules for names, captions and new contents items.
#include <gtest/gtest.h>

#include "backup/engine/project_rules.h"
#include "backup/engine/stowmate_state.h"

namespace backup::testing {
namespace {

// Binds a fresh application state for each test. The binding lies outside the fixture, so it is
// undone in the destructor, whose body runs while the state member still exists.
class ProjectRulesTest : public ::testing::Test {
 protected:
  ProjectRulesTest() { framework::bindAppState(state); }
  ~ProjectRulesTest() override { framework::unbindAppState(); }
  StowmateState state;
};

// Typing and pasting are covered separately: AcceptsNameCharacter judges one character, while
// CleanProjectName drops the refused ones from a whole text and keeps the rest in order. The blank
// after the colon stays, which gives "Mail 2024old".
TEST(ProjectNames, RefusedCharactersNeverReachAName) {
  for (const QChar refused : QStringLiteral("./\\:*?\"<>|\r"))
    EXPECT_FALSE(AcceptsNameCharacter(refused)) << int{refused.unicode()};
  for (const QChar accepted : QStringLiteral("a Z0-_()\u00e9"))
    EXPECT_TRUE(AcceptsNameCharacter(accepted)) << int{accepted.unicode()};
  EXPECT_EQ(CleanProjectName(QStringLiteral("../Mail: \"2024\"|old*")),
            QStringLiteral("Mail 2024old"));
}

// The name is compared trimmed and without regard to letter case. The own index is the project's
// row in the list, and that row is not counted as a conflict.
TEST(ProjectNames, ANameIsSavedWhenNotBlankAndNoOtherProjectHasIt) {
  const QStringList list{"Mail", "Photos", "Accounts"};
  struct Case {
    const char* what;
    const char* name;
    // Empty for a project that has no row yet. Saving as a new project is such a case, so keeping
    // the old name is a duplicate there, while index 1 may keep "Photos".
    std::optional<int> own;
    NameVerdict verdict;
  };
  const Case cases[] = {
      {"a new name", "Music", std::nullopt, NameVerdict::Ok},
      {"blanks only", "   ", std::nullopt, NameVerdict::Blank},
      {"a new project with a taken name", "Photos", std::nullopt, NameVerdict::Duplicate},
      {"save as keeping the name", " Photos ", std::nullopt, NameVerdict::Duplicate},
      {"its own name", "Photos", 1, NameVerdict::Ok},
      {"another project's name in other letter case", "mail", 1, NameVerdict::Duplicate},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckProjectName(QString::fromUtf8(c.name), list, c.own), c.verdict) << c.what;
}

// The mode decides first: New ignores the name it is given. Edit shows the trimmed name, and falls
// back to the caption of a new project when nothing is left after trimming.
TEST_F(ProjectRulesTest, TheCaptionNamesTheModeOrTheSavedProject) {
  const QString title = QStringLiteral("Mirabant Stowmate");
  EXPECT_EQ(ProjectCaption(ProjectMode::SaveAs, "Mail", false, title),
            QStringLiteral("Save As - Mirabant Stowmate"));
  EXPECT_EQ(ProjectCaption(ProjectMode::Edit, " Mail ", true, title),
            QStringLiteral("Mail - Mirabant Stowmate"));
  EXPECT_EQ(ProjectCaption(ProjectMode::New, "Mail", false, title),
            QStringLiteral("New Project - Mirabant Stowmate"));
  EXPECT_EQ(ProjectCaption(ProjectMode::Edit, "  ", true, title),
            QStringLiteral("New Project - Mirabant Stowmate"));
}

TEST_F(ProjectRulesTest, TheSystemRootReservedAndDuplicateItemNamesAreRefused) {
  // "Docs" stands in the list twice, so that the lookup below has to choose between rows 0 and 2.
  ItemNames items({"Docs", "notes.txt", "Docs"});
  EXPECT_FALSE(RefusalOfNewItem(QStringLiteral("Music"), items));
  for (const char* reserved : {"mirabant_backup.LOG", "Kelto_Backup.log"}) {
    // Kept in a variable because the result is optional: it must be known to hold a refusal before
    // its fields are read.
    const auto refusal = RefusalOfNewItem(QString::fromUtf8(reserved), items);
    ASSERT_TRUE(refusal) << reserved;
    EXPECT_EQ(refusal->reason, ItemRefusal::Reason::ReservedName);
    EXPECT_EQ(refusal->message,
              QString::fromUtf8(reserved) +
                  QStringLiteral("\n\nFile/Folder name conflict with system reserved file name."));
  }
  const auto duplicate = RefusalOfNewItem(QStringLiteral("notes.txt"), items);
  ASSERT_TRUE(duplicate);
  EXPECT_EQ(duplicate->reason, ItemRefusal::Reason::Duplicate);
  EXPECT_EQ(duplicate->duplicateOf, 1);
  EXPECT_EQ(duplicate->message,
            QStringLiteral("notes.txt\nFile/Folder name duplicated. It will be excluded from "
                           "backup contents."));
  EXPECT_EQ(RefusalOfNewItem(QStringLiteral("Docs"), items)->duplicateOf, 0) << "the first row";
  EXPECT_FALSE(RefusalOfNewItem(QStringLiteral("NOTES.TXT"), items)) << "letter case counts";
  // ItemNames has to follow the list as it grows: the fourth name gets row 3, and the next lookup
  // must find it there.
  items.append(QStringLiteral("Music"));
  EXPECT_EQ(RefusalOfNewItem(QStringLiteral("Music"), items)->duplicateOf, 3);
  // Both spellings mean the root, and the message repeats the path as it was given.
  for (const char* root : {"/", "//"}) {
    const auto refusal = RefusalOfNewItem(QString::fromUtf8(root), items);
    ASSERT_TRUE(refusal) << root;
    EXPECT_EQ(refusal->reason, ItemRefusal::Reason::SystemRoot);
    EXPECT_TRUE(refusal->message.startsWith(QString::fromUtf8(root) + QStringLiteral("\n\n")));
    EXPECT_TRUE(refusal->message.endsWith(QStringLiteral("Add the folders under it instead.")));
  }
  EXPECT_FALSE(RefusalOfNewItem(QStringLiteral("/media/usb"), items)) << "a path with a name";
}

}  // namespace
}  // namespace backup::testing
