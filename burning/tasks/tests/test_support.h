#pragma once
// What the engine tests share: a fresh application state per test, source trees on disk, an
// independent reader of ISO 9660 images (libisofs' own import) and a simulated machine whose
// loaders the real loader library and disc library drive.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "burning/tasks/data_disc_list.h"
#include "burning/tasks/pressmate_tasks.h"
#include "disclib/tests/iso_reader.h"
#include "framework/testing/qt_printers.h"
#include "burning/tasks/pressmate_state.h"
#include "sim/simulator.h"

namespace burning::testing {

/// MMC profiles of the simulated discs the tests use.
inline constexpr int kDvdRom = 0x10;
inline constexpr int kDvdR = 0x11;
inline constexpr int kDvdRwRestricted = 0x13;
inline constexpr int kDvdRwSequential = 0x14;
inline constexpr int kDvdPlusRw = 0x1A;

/// One simulated loader whose tank holds `discs`, top first.
sim::SystemSpec tankOf(std::vector<sim::Disc> discs);

/// The English language file the program ships.
QString englishFile();

/// What a blank single-layer DVD-R of the simulator shows as its type.
QString dvdRType();

/// Binds a fresh state of the burning application for the test's lifetime.
class TaskStateTest : public ::testing::Test {
 protected:
  TaskStateTest();
  ~TaskStateTest() override;
  PressmateState state;
};

/// Files ("/a/b" -> content) and folders of a tree, on disk or on a disc.
using Tree = disclib::test::IsoContents;

/// The newest session of an image file or simulated disc, read with libisofs; empty when it
/// holds no ISO 9660 file system.
using disclib::test::readIsoFile;

/// The tree a data disc of `discs` should carry: each content row's file, or folder with its
/// whole tree, under the row's name at the root.
Tree expectedTree(const DataDiscList& discs, int position);

/// The tree of a folder on disk as a disc holding its contents at the root would show it.
Tree folderTree(const std::filesystem::path& folder, const std::string& volumeId);

/// Builds an ISO 9660 image (Rock Ridge and Joliet) of `folder`'s contents labelled `volumeId`
/// with xorriso; false when it failed.
bool makeIsoImage(const std::filesystem::path& folder, const std::string& volumeId,
                  const std::filesystem::path& image);

/// Writes `content` to `path`, creating its folders.
void writeFile(const std::filesystem::path& path, const std::string& content);

/// Adds a file or a folder tree from disk to the disc with `discKey`, with the byte total of
/// its files plus the 4,096-byte allowance.
void addItem(DataDiscList& discs, int discKey, const std::filesystem::path& source,
             const QString& name = {});

/// A simulated machine that is the system root and the current folder while it lives, with its
/// loaders found and their burners ready in the disc library.
class Machine {
 public:
  explicit Machine(const sim::SystemSpec& spec);
  ~Machine();
  sim::SimulatedLoader& loader() { return system_->loader(0); }
  /// The file of a disc that went to the tub or the reject position, by its name.
  std::filesystem::path discFile(const std::string& bin, const std::string& discName) const;

 private:
  std::unique_ptr<sim::SimulatedSystem> system_;
  std::filesystem::path previousFolder_;
};

}  // namespace burning::testing
