// The data-disc list: keys, positions, byte totals and the disc each total needs.
#include "burning/tasks/data_disc_list.h"

#include <gtest/gtest.h>

#include "burning/tasks/build_iso.h"
#include "test_support.h"

namespace burning {
namespace {

// Adds nothing to its base: a test that needs a list builds its own, so keys start again from 1.
class DataDiscListTest : public testing::TaskStateTest {};

TEST_F(DataDiscListTest, DiscRequiredAtTheClassBounds) {
  // Upper bounds are inclusive, so the pairs step from the last byte of a class to the first of
  // the next. The CD class ends at 713,162,752, which is 23 MiB below 737,280,000; totals around
  // the larger number therefore already need a DVD. INT64_MAX checks that a huge total does not
  // wrap round into a smaller class.
  const std::vector<std::pair<std::int64_t, QString>> cases = {
      {0, "CD 700MB"},
      {713'162'752, "CD 700MB"},
      {713'162'753, "DVD 4.7GB"},
      {737'280'000, "DVD 4.7GB"},
      {737'280'001, "DVD 4.7GB"},
      {4'705'031'424, "DVD 4.7GB"},
      {4'705'031'425, "DVD 8.5GB"},
      {8'498'951'424, "DVD 8.5GB"},
      {8'498'951'425, "Not supported"},
      {INT64_MAX, "Not supported"},
  };
  for (const auto& [bytes, required] : cases) {
    const DiscRequirement requirement = discRequirementFor(bytes);
    EXPECT_EQ(requirement.discRequired, required) << bytes;
    EXPECT_EQ(requirement.notSupported, required == "Not supported") << bytes;
  }
  EXPECT_EQ(doGetDiscCapacity(0, 700'000'000), 737'280'000);
  EXPECT_EQ(doGetDiscCapacity(1, 737'280'001), 1'048'576);
  EXPECT_EQ(doGetDiscCapacity(2, 1), 0);
}

// A position is a disc's place in the list and shifts when an earlier disc goes; a key is what
// content rows refer to and stays. removeDisc() and disc() take positions, addContent() takes a
// key, and doNewDisc() returns a position.
TEST_F(DataDiscListTest, KeysStayWithTheirDiscsWhilePositionsCloseUp) {
  DataDiscList list;
  for (const char* title : {"one", "two", "three"}) list.doNewDisc(title);
  ASSERT_TRUE(list.addContent({3, false, "f.txt", "/tmp/f.txt", 5000}));
  // No disc has key 9, so the row is refused and cannot become an orphan.
  EXPECT_FALSE(list.addContent({9, false, "g.txt", "/tmp/g.txt", 5000}));

  // Removes key 2. Key 3 moves up to position 2 with its 5000 bytes, and the next new disc gets
  // key 4, because a gap in the middle is not filled.
  list.removeDisc(2);
  ASSERT_EQ(list.discCount(), 2);
  EXPECT_EQ(list.disc(2).discKey, 3);
  EXPECT_EQ(list.disc(2).byteTotal, 5000);
  EXPECT_EQ(list.disc(2).dataSizeText, "5 KB");
  EXPECT_EQ(list.lastDiscKey(), 3);
  EXPECT_EQ(list.disc(list.doNewDisc("four")).discKey, 4);

  list.removeDisc(3);  // the newest key goes back
  EXPECT_EQ(list.lastDiscKey(), 3);
  list.removeDisc(2);  // key 3 and its content
  EXPECT_TRUE(list.contentRows().empty());
  // Giving back key 3 steps the last key down to 2, although the only disc left has key 1.
  EXPECT_EQ(list.lastDiscKey(), 2);
  EXPECT_EQ(list.disc(list.doNewDisc("again")).discKey, 3);

  list.removeDisc(1);
  // This removes key 3, and stepping down by one would leave 2; the emptied list starts again at
  // 0.
  list.removeDisc(1);
  EXPECT_EQ(list.discCount(), 0);
  EXPECT_EQ(list.lastDiscKey(), 0);
}

TEST_F(DataDiscListTest, NewDiscIsEmptyWithAShortTitle) {
  DataDiscList list;
  const DataDiscRow& disc = list.disc(list.doNewDisc("A title longer than sixteen"));
  EXPECT_EQ(disc.title, "A title longer t");
  EXPECT_EQ(disc.dataSizeText, "0 KB");
  EXPECT_EQ(disc.requirement.discRequired, "CD 700MB");
}

// Slashes, the backslash and the control character become underscores, while dots and the colon
// stay. Without a separator, the dots no longer lead to a parent folder.
TEST_F(DataDiscListTest, ImageNamesCannotLeaveTheirFolder) {
  EXPECT_EQ(imageFileNameOf("../../etc/x"), ".._.._etc_x");
  EXPECT_EQ(imageFileNameOf("a\\b:c"), "a_b:c");
  EXPECT_EQ(imageFileNameOf(QString("x") + QChar(1) + "y"), "x_y");
}

TEST_F(DataDiscListTest, ContentEditsKeepEachDiscTotalTheSumOfItsRows) {
  DataDiscList list;
  list.doNewDisc("one");
  list.doNewDisc("two");
  ASSERT_TRUE(list.addContent({1, false, "a.txt", "/tmp/a.txt", 5000}));
  ASSERT_TRUE(list.addContent({2, false, "a.txt", "/tmp/b/a.txt", 7000}));
  ASSERT_TRUE(list.addContent({1, true, "pics", "/tmp/pics", 9000}));

  EXPECT_TRUE(list.hasContentNamed(1, "a.txt"));
  EXPECT_FALSE(list.hasContentNamed(1, "A.TXT")) << "letter case counts";
  // The optional third argument is the index of a content row to ignore, so a rename is not
  // blocked by the row's own present name.
  EXPECT_FALSE(list.hasContentNamed(1, "a.txt", 0)) << "the row being renamed is no duplicate";
  // Renaming changes the name on the disc only; the source path must still point to the real file.
  list.renameContent(0, "b.txt");
  EXPECT_EQ(list.contentRows()[0].name, "b.txt");
  EXPECT_EQ(list.contentRows()[0].sourcePath, "/tmp/a.txt");

  list.removeContent(0);
  EXPECT_EQ(list.disc(1).byteTotal, 9000);
  EXPECT_EQ(list.disc(1).dataSizeText, "9 KB");
  // An index past the end is ignored: the totals checked below are unaffected.
  list.removeContent(99);
  list.clearContentOf(1);
  EXPECT_EQ(list.disc(1).byteTotal, 0);
  EXPECT_EQ(list.disc(2).byteTotal, 7000);
  ASSERT_EQ(list.contentRows().size(), 1u);

  list.setTitle(2, "a title longer than sixteen");
  EXPECT_EQ(list.disc(2).title, "a title longer t");
}

// Two rows of disc 1 share a name here, so the name must stay taken until the last of them is
// renamed or removed. A plain set of names would free it too early.
TEST_F(DataDiscListTest, ANameIsTakenWhileARowOfItsDiscCarriesIt) {
  DataDiscList list;
  list.doNewDisc("one");
  list.doNewDisc("two");
  ASSERT_TRUE(list.addContent({1, false, "a.txt", "/x/a.txt", 1}));
  ASSERT_TRUE(list.addContent({1, false, "a.txt", "/y/a.txt", 1}));  // a list filled directly
  ASSERT_TRUE(list.addContent({2, false, "b.txt", "/x/b.txt", 1}));
  // Tries nine pairs of key and name, so a name filed under the wrong disc shows up as well as a
  // missing one.
  const auto takenNames = [&list] {
    QStringList taken;
    for (int key : {1, 2, 3})
      for (const char* name : {"a.txt", "b.txt", "c.txt"})
        if (list.hasContentNamed(key, name)) taken << QStringLiteral("%1:%2").arg(key).arg(name);
    return taken;
  };
  EXPECT_EQ(takenNames(), (QStringList{"1:a.txt", "2:b.txt"}));
  EXPECT_TRUE(list.hasContentNamed(1, "a.txt", 0)) << "its twin still carries the name";

  list.renameContent(0, "c.txt");
  EXPECT_EQ(takenNames(), (QStringList{"1:a.txt", "1:c.txt", "2:b.txt"}));
  EXPECT_FALSE(list.hasContentNamed(1, "a.txt", 1)) << "only the row being renamed has it";
  list.renameContent(0, "c.txt");
  EXPECT_EQ(takenNames(), (QStringList{"1:a.txt", "1:c.txt", "2:b.txt"})) << "the same name";

  list.removeContent(1);
  EXPECT_EQ(takenNames(), (QStringList{"1:c.txt", "2:b.txt"}));
  list.clearContentOf(2);
  EXPECT_EQ(takenNames(), (QStringList{"1:c.txt"}));
  ASSERT_TRUE(list.addContent({2, false, "a.txt", "/x/a.txt", 1}));
  // Key 2 is given back and handed out again at once; the new disc must not inherit the names of
  // the old one.
  list.removeDisc(2);
  ASSERT_EQ(list.disc(list.doNewDisc("again")).discKey, 2);
  EXPECT_EQ(takenNames(), (QStringList{"1:c.txt"})) << "a disc under a key given back";

  list.clear();
  list.doNewDisc("new");
  EXPECT_EQ(takenNames(), QStringList{});
}

}  // namespace
}  // namespace burning
