// Burn Image end to end, in real time: the simulated loader feeds its discs to a pseudo-drive
// that the real disc library burns; each disc in the tub must hold its image byte for byte.
#include "burning/tasks/burn_image.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "framework/disc_texts.h"
#include "headless_host.h"
#include "platform/medium_declaration.h"
#include "test_support.h"

namespace burning {
namespace {
namespace fs = std::filesystem;
using testing::tankOf;
using testing::dvdRType;
using testing::kDvdR;
using testing::kDvdRwSequential;
using platform::DiscState;


// Runs doBurnImage() on simulated machines and compares the burned discs with their image files.
// The fixture builds three small ISO images, two to burn and one to serve as the old session of
// used discs. A test puts images on the list with list(), sets the options, builds a machine
// around its tank and calls burn(). Then it checks rows, events and discs, with bytesOf()
// comparing raw content and readIsoFile() the volume.
std::string bytesOf(const fs::path& path, std::uintmax_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string data(count, '\0');
  in.read(data.data(), static_cast<std::streamsize>(count));
  // The string is cut to what was really read. A disc file shorter than the image therefore gives
  // a shorter string and compares unequal, instead of being filled up with zeros.
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

DiscState stateOf(const fs::path& disc) {
  // An unreadable declaration falls back to a default one, so its state is compared instead of the
  // helper failing.
  return platform::readMediumDeclaration(disc).value_or(platform::MediumDeclaration{}).state;
}

class BurnImageTest : public testing::TaskStateTest {
 protected:
  // All images are made before the test body runs, and the volume IDs follow the names: "one"
  // becomes IMAGE_ONE. The tests build the expected ID from the name in this way.
  BurnImageTest() : root_(dir_.path().toStdString()) {
    testing::writeFile(root_ / "one" / "first.txt", "the first image\n");
    testing::writeFile(root_ / "two" / "second.bin", std::string(90000, '\x22'));
    testing::writeFile(root_ / "old" / "old.txt", "an earlier session\n");
    EXPECT_TRUE(testing::makeIsoImage(root_ / "one", "IMAGE_ONE", image("one")));
    EXPECT_TRUE(testing::makeIsoImage(root_ / "two", "IMAGE_TWO", image("two")));
    EXPECT_TRUE(testing::makeIsoImage(root_ / "old", "OLD", image("old")));
    host.options.copies = 1;
    host.options.plannedCount = 1;
    host.options.failureLimit = 5;
    host.options.playChime = true;
  }

  fs::path image(const std::string& name) const { return root_ / (name + ".iso"); }
  // The image is measured at this moment, so it must exist when it is listed. A test that needs a
  // missing image deletes it afterwards.
  void list(const std::string& name) {
    host.images.append(measureImage(QString::fromStdString(image(name).string())).row);
  }
  void burn(testing::Machine& machine) {
    // The task finds its drive by the letter of this machine, so it is set anew for each run.
    host.loader = {1, QChar(machine.loader().driveLetter())};
    doBurnImage(host);
  }
  // The old session is the ready-made "old" image, whose volume ID "OLD" later shows whether the
  // disc was left alone.
  sim::Disc used(const std::string& name, int profile) const {
    return {name, profile, DiscState::Appendable, image("old")};
  }

  QTemporaryDir dir_;
  fs::path root_;
  testing::HeadlessHost host;
};

TEST_F(BurnImageTest, TwoImagesTwiceGoOntoFourDiscsInListOrder) {
  list("one");
  list("two");
  host.options.copies = 2;
  host.options.plannedCount = 4;
  host.options.separateBadDisc = true;
  testing::Machine machine(tankOf({{"d1", kDvdR, DiscState::Blank, {}},
                                   {"d2", kDvdR, DiscState::Blank, {}},
                                   {"d3", kDvdR, DiscState::Blank, {}},
                                   {"d4", kDvdR, DiscState::Blank, {}}}));
  burn(machine);

  EXPECT_EQ(machine.loader().tubDiscs(), (std::vector<std::string>{"d1", "d2", "d3", "d4"}));
  EXPECT_FALSE(machine.loader().trayDisc().has_value());
  // The list is gone through as a whole for each copy: one, two, and then one, two again.
  const std::vector<std::string> burned = {"one", "two", "one", "two"};
  ASSERT_EQ(host.rows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const fs::path disc = machine.discFile("tub", "d" + std::to_string(i + 1));
    // The image's size sets how much is compared; whatever the disc file holds beyond it is not
    // looked at.
    const auto size = fs::file_size(image(burned[i]));
    EXPECT_EQ(bytesOf(disc, size), bytesOf(image(burned[i]), size));
    const auto burnedDisc = testing::readIsoFile(disc);
    ASSERT_TRUE(burnedDisc.has_value());
    EXPECT_EQ(burnedDisc->volumeId, "IMAGE_" + QString::fromStdString(burned[i]).toUpper().toStdString());
    const QString path = QString::fromStdString(image(burned[i]).string());
    // The number is filled in first and the three texts in a single call, so a "%" sign in the
    // path is not taken for another placeholder.
    EXPECT_EQ(host.rowSummaries()[i],
              QStringLiteral("%1|Success|%2|%3|%4")
                  .arg(i + 1)
                  .arg(dvdRType(), QString::fromStdString(burned[i]).toUpper().prepend("IMAGE_"), path));
    EXPECT_EQ(host.rows[i][TaskResultRow::TaskType], "Burn Image");
  }
  EXPECT_TRUE(host.hasEvent("Burn image: two.iso"));
  EXPECT_TRUE(host.hasEvent("Disc Volume ID: IMAGE_TWO"));
  // An image row has the image path as its note, so the durations are looked for in the event
  // lines, one for each disc.
  EXPECT_EQ(host.events.filter(QRegularExpression("^Elapsed: ")).size(), 4);
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Eject disc.", "Task complete.", "4 disc(s) burnt."}));
  EXPECT_TRUE(state.gPlayChime);
}

// An image gone while the task runs (here: before its first disc) fails every disc alike: it is
// named, its disc leaves unerased and unburned, and the task ends with the rest of the tank.
TEST_F(BurnImageTest, AMissingImageIsFoundBeforeTheDiscIsErasedAndEndsTheTask) {
  list("one");
  // The image is deleted after it was listed, so the task starts with a valid row and finds the
  // file gone when it gets to the disc.
  fs::remove(image("one"));
  // Auto erase is on and both discs are erasable, so the missing erase line can be put down to the
  // missing image.
  host.options.autoErase = true;
  host.options.failureLimit = 5;
  testing::Machine machine(tankOf({used("rw1", kDvdRwSequential), used("rw2", kDvdRwSequential)}));
  burn(machine);

  EXPECT_FALSE(host.hasEvent("Quick erase non-empty disc..."));
  const QString gone = QString::fromStdString(image("one").string());
  EXPECT_TRUE(host.hasEvent("ISO file not found. " + gone));
  // The limit of 5 is not reached by this one failure: the task ends because of the image, not
  // because of the count.
  EXPECT_EQ(host.rowSummaries(), (QStringList{"1|Error|Untouched||ISO file not found."}));
  EXPECT_EQ(stateOf(machine.discFile("tub", "rw1")), DiscState::Appendable);
  EXPECT_FALSE(machine.discFile("tank", "rw2").empty()) << "the next disc stays in the tank";
  EXPECT_EQ(host.events.mid(host.events.size() - 2),
            (QStringList{"Error: Task interrupted by read error.", "1 disc(s) failed."}));
}

TEST_F(BurnImageTest, AnImageGoesOnlyOntoABlankDisc) {
  list("two");
  host.options.autoErase = true;
  // The used DVD-R cannot be erased and is refused even with auto erase on. The image then goes to
  // the DVD-RW, which is erased first.
  testing::Machine machine(tankOf({used("dvdr", kDvdR), used("dvdrw", kDvdRwSequential)}));
  burn(machine);

  const QString dvdRwType = "DVD-RW 4.7GB";
  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 2);
  // The refused disc has its medium in the row but an empty volume field, as nothing was burned to
  // it.
  EXPECT_EQ(rows[0], "1|Error|" + dvdRType() + "||Disc not empty.");
  EXPECT_EQ(rows[1], "2|Success|" + dvdRwType + "|IMAGE_TWO|" +
                         QString::fromStdString(image("two").string()));
  EXPECT_TRUE(host.hasEvent("Quick erase non-empty disc..."));
  const auto untouched = testing::readIsoFile(machine.discFile("tub", "dvdr"));
  ASSERT_TRUE(untouched.has_value());
  EXPECT_EQ(untouched->volumeId, "OLD");
  const auto size = fs::file_size(image("two"));
  EXPECT_EQ(bytesOf(machine.discFile("tub", "dvdrw"), size), bytesOf(image("two"), size));
  // The refused disc counts as a type error, and the one planned disc is still delivered.
  EXPECT_EQ(host.events.mid(host.events.size() - 3),
            (QStringList{"Task complete.", "1 disc(s) burnt.", "1 disc(s) type error."}));
}

// One disc, blank or used, with one setting of auto erase and test write. The row is compared by
// its start, since the rest of the note is a path that differs from run to run.
struct ImageMediumCase {
  const char* name;
  bool usedRewritable;  // else a blank DVD-R
  bool autoErase;
  bool testWrite;
  const char* row;      // "disc#|result|type|volume id|" and the start of the note
  bool imageOnDisc;
};

// Without this function GoogleTest would print the parameter as raw bytes. It is found through the
// parameter's type, so it has to stay in the same namespace as the struct.
void PrintTo(const ImageMediumCase& c, std::ostream* out) { *out << c.name; }

class ImageMediumTest : public BurnImageTest, public ::testing::WithParamInterface<ImageMediumCase> {};

// A test write erases nothing, so a used disc stays used. The disc library is not asked to
// simulate (the pages pass no test-write flag to it): a test write writes a blank disc.
TEST_P(ImageMediumTest, TheDiscDecidesWhatAnImageBurnDoes) {
  const ImageMediumCase& c = GetParam();
  list("two");
  host.options.autoErase = c.autoErase;
  host.options.testWrite = c.testWrite;
  host.options.importSession = true;  // whatever the page says: an image never imports
  const sim::Disc disc = c.usedRewritable ? used("disc", kDvdRwSequential)
                                          : sim::Disc{"disc", kDvdR, DiscState::Blank, {}};
  testing::Machine machine(tankOf({disc}));
  burn(machine);

  const QStringList rows = host.rowSummaries();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_TRUE(rows[0].startsWith(QString::fromLatin1(c.row))) << rows[0].toStdString();
  EXPECT_FALSE(host.hasEvent("Import previous sessions..."));
  const auto size = fs::file_size(image("two"));
  const fs::path burned = machine.discFile("tub", "disc");
  // The comparison is checked in both directions: a refused disc must not hold the image, just as
  // a burned one must.
  EXPECT_EQ(bytesOf(burned, size) == bytesOf(image("two"), size), c.imageOnDisc);
  // A refused used disc must also still have its old volume, which rules out that it was erased
  // and then left blank.
  if (c.usedRewritable && !c.imageOnDisc) {
    const auto old = testing::readIsoFile(burned);
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->volumeId, "OLD");
  }
}

// Two media with both settings on and off make eight cases. A blank disc takes the image in all
// four of its cases. A used one takes it in a single case, with auto erase on and test write off,
// because with both on the test write wins and the disc is refused as not empty.
INSTANTIATE_TEST_SUITE_P(
    MediaEraseTest, ImageMediumTest,
    ::testing::Values(
        ImageMediumCase{"Blank", false, false, false, "1|Success|DVD-R 4.7GB|IMAGE_TWO|", true},
        ImageMediumCase{"BlankErase", false, true, false, "1|Success|DVD-R 4.7GB|IMAGE_TWO|", true},
        ImageMediumCase{"BlankTest", false, false, true, "1|Success|DVD-R 4.7GB|IMAGE_TWO|(Test) ", true},
        ImageMediumCase{"BlankEraseTest", false, true, true, "1|Success|DVD-R 4.7GB|IMAGE_TWO|(Test) ", true},
        ImageMediumCase{"Used", true, false, false, "1|Error|DVD-RW 4.7GB||Disc not empty.", false},
        ImageMediumCase{"UsedErase", true, true, false, "1|Success|DVD-RW 4.7GB|IMAGE_TWO|", true},
        ImageMediumCase{"UsedTest", true, false, true, "1|Error|DVD-RW 4.7GB||(Test) Disc not empty.", false},
        ImageMediumCase{"UsedEraseTest", true, true, true, "1|Error|DVD-RW 4.7GB||(Test) Disc not empty.", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace burning
