// The Grab Image target list: the rules a name passes, the order of the rows and the folder.
#include "burning/tasks/grab_target_list.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace burning {
namespace {

using Added = GrabTargetList::AddResult;

// One typed name and what add() makes of it. For refused names fileName stays empty and is not
// looked at.
struct NameCase {
  const char* what;
  const char* typed;
  Added result;
  const char* fileName;  // the row added, when added
};

// GoogleTest finds this function through the namespace of NameCase and uses it in its messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

class TargetNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(TargetNameTest, TypedNamesBecomePlainFileNamesInTheFolder) {
  const NameCase& c = GetParam();
  GrabTargetList list;
  list.setOutputFolder("/srv/images");
  ASSERT_EQ(list.add(QString::fromUtf8(c.typed)), c.result);
  // A refused name must leave no row behind, and there is then no file name to compare.
  if (c.result != Added::Added) {
    EXPECT_EQ(list.count(), 0);
    return;
  }
  ASSERT_EQ(list.count(), 1);
  // Rows are numbered from 1, like the discs they belong to.
  EXPECT_EQ(list.fileName(1), QString::fromUtf8(c.fileName));
  EXPECT_EQ(list.imagePath(1), "/srv/images/" + QString::fromUtf8(c.fileName));
}

// Periods and slashes are dropped before the extension is added: "../../etc/passwd" shrinks to
// "etcpasswd" and becomes "etcpasswd.iso", "disc.iso" becomes "disciso.iso", and ".." has nothing
// left and counts as empty. The what texts become test names, so they must be unique and hold no
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Names, TargetNameTest,
    ::testing::Values(NameCase{"Plain", "Backup1", Added::Added, "Backup1.iso"},
                      NameCase{"BlanksAround", "  Disc A  ", Added::Added, "Disc A.iso"},
                      NameCase{"Nothing", "", Added::Empty, ""},
                      NameCase{"BlanksOnly", "   ", Added::Empty, ""},
                      // Pasted text gets what the key filter would have left of it.
                      NameCase{"PathUpwards", "../../etc/passwd", Added::Added, "etcpasswd.iso"},
                      NameCase{"ParentFolder", "..", Added::Empty, ""},
                      NameCase{"RefusedCharacters", "a\\b:c*d?e\"f<g>h|i", Added::Added, "abcdefghi.iso"},
                      NameCase{"OwnExtension", "disc.iso", Added::Added, "disciso.iso"},
                      NameCase{"ControlCharacters", "line\nbreak\ttab", Added::Added, "linebreaktab.iso"},
                      NameCase{"NonAscii", "Übersicht 2024", Added::Added, "Übersicht 2024.iso"}),
    [](const auto& info) { return std::string(info.param.what); });

// Names are compared after they are cleaned, so blanks and a period do not make a new name. The
// row keeps the spelling that was added first.
TEST(GrabTargetListTest, ADuplicateIsRefusedWithoutRegardToCase) {
  GrabTargetList list;
  ASSERT_EQ(list.add("Backup1"), Added::Added);
  EXPECT_EQ(list.add("backup1"), Added::Duplicate);
  EXPECT_EQ(list.add(" BACKUP1 "), Added::Duplicate);
  EXPECT_EQ(list.add("Backup1."), Added::Duplicate);  // the period never reaches the name
  EXPECT_EQ(list.fileNames(), QStringList{"Backup1.iso"});
}

// A name that is too long is shortened and still accepted. The limit covers the name alone; the
// four characters of ".iso" come on top.
TEST(GrabTargetListTest, ALongNameIsCutAtTheNameBoxLength) {
  GrabTargetList list;
  ASSERT_EQ(list.add(QString(70, 'n')), Added::Added);
  EXPECT_EQ(list.fileName(1), QString(kMaxImageNameLength, 'n') + ".iso");
}

// Row numbers run from 1 to 3 here, so 0 and 4 lie just outside on either side and must be refused
// without changing the list.
TEST(GrabTargetListTest, DeletingARowMovesTheLaterNamesUp) {
  GrabTargetList list;
  for (const char* name : {"one", "two", "three"}) list.add(name);
  EXPECT_FALSE(list.remove(0));
  EXPECT_FALSE(list.remove(4));
  ASSERT_TRUE(list.remove(2));
  EXPECT_EQ(list.fileNames(), (QStringList{"one.iso", "three.iso"}));
  EXPECT_EQ(list.fileName(2), "three.iso");  // the second disc now goes there
}

// Going on needs both a row and a folder, while deleting needs only a row. Clearing the list takes
// the rows away but keeps the folder, so adding a name is enough to go on again.
TEST(GrabTargetListTest, ButtonsFollowTheRowsAndTheFolder) {
  GrabTargetList list;
  EXPECT_FALSE(list.canDeleteOrClear());
  list.add("first");
  EXPECT_TRUE(list.canDeleteOrClear());
  EXPECT_FALSE(list.canGoNext());
  list.setOutputFolder("/srv/images");
  EXPECT_TRUE(list.canGoNext());
  list.setOutputFolder("");  // the folder dialog cancelled
  EXPECT_EQ(list.outputFolder(), "/srv/images");
  list.clear();
  EXPECT_FALSE(list.canDeleteOrClear());
  EXPECT_FALSE(list.canGoNext());
  EXPECT_EQ(list.outputFolder(), "/srv/images");
}

// Only '/' separates: a backslash at the end belongs to the folder's name.
TEST(GrabTargetListTest, AFolderEndingInASeparatorGetsNoSecondOne) {
  // The row is added before any folder is set, and the same row is used for every case: imagePath
  // joins the current folder and the name when it is asked.
  GrabTargetList list;
  list.add("disc");
  const struct {
    QString folder;
    QString image;
  } cases[] = {
      {"/", "/disc.iso"},
      {"/srv/images/", "/srv/images/disc.iso"},
      {"/srv/images", "/srv/images/disc.iso"},
      {"/srv/iso\\", "/srv/iso\\/disc.iso"},
  };
  for (const auto& c : cases) {
    list.setOutputFolder(c.folder);
    EXPECT_EQ(list.imagePath(1), c.image) << c.folder.toStdString();
  }
}

}  // namespace
}  // namespace burning
