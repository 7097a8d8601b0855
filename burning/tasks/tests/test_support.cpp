/*
 * Supplies what the task tests run on: source files, ISO images pressed with xorriso, a simulated
 * loader system, and trees that describe what a disc should hold. A test writes a folder, presses
 * it, puts the image into a tank and starts a Machine, then compares what was read back with the
 * tree of the folder. The application state, the environment and the working folder belong to the
 * whole process, so the fixture and the Machine each undo their changes when destroyed.
 */
#include "test_support.h"

#include <cstdlib>
#include <fstream>

#include "framework/disc_texts.h"
#include "framework/loader_control.h"
#include "platform/atomic_file.h"
#include "platform/medium_declaration.h"
#include "framework/testing/silent_loader_host.h"

namespace burning::testing {
namespace fs = std::filesystem;
namespace {

// Walks down from source and records each entry under its path on the disc: a file with its
// content, a folder by name alone, so that empty folders are compared too. For "/sub" holding
// data.bin it adds the folder "/sub" and the file "/sub/data.bin".
void addDiskTree(const fs::path& source, const std::string& at, Tree& tree) {
  if (!fs::is_directory(source)) {
    tree.files[at] = platform::readWholeFile(source).value_or("");
    return;
  }
  tree.folders.insert(at);
  for (const auto& entry : fs::directory_iterator(source))
    addDiskTree(entry.path(), at + "/" + entry.path().filename().string(), tree);
}

// Counts file contents only; folders add nothing to the sum.
std::int64_t bytesOf(const fs::path& source) {
  if (!fs::is_directory(source)) return static_cast<std::int64_t>(fs::file_size(source));
  std::int64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source))
    if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size());
  return total;
}

using framework::testing::SilentLoaderHost;

}  // namespace

// Binds the state last, when profile and title are set. As a base class this runs before the
// members of a derived fixture, so a host held there finds the state bound.
TaskStateTest::TaskStateTest() {
  state.profile = framework::pressmateProfile();
  state.gAppTitle = state.profile.title;
  framework::bindAppState(state);
}

TaskStateTest::~TaskStateTest() { framework::unbindAppState(); }

Tree expectedTree(const DataDiscList& discs, int position) {
  const DataDiscRow& disc = discs.disc(position);
  Tree tree;
  tree.volumeId = disc.title.toStdString();
  // The path on the disc uses the row's name and not that of the source, since an item can be
  // added under another name.
  for (const DiscContentRow& row : discs.contentOf(disc.discKey))
    addDiskTree(row.sourcePath.toStdString(), "/" + row.name.toStdString(), tree);
  return tree;
}

Tree folderTree(const fs::path& folder, const std::string& volumeId) {
  Tree tree;
  tree.volumeId = volumeId;
  // The content of the folder becomes the root of the disc: "first" itself does not appear, but
  // "/one.txt" and "/sub" do.
  for (const auto& entry : fs::directory_iterator(folder))
    addDiskTree(entry.path(), "/" + entry.path().filename().string(), tree);
  return tree;
}

// Rock Ridge and Joliet are both written, so long and mixed-case names survive. The tool's output
// is thrown away and only its exit status counts; if xorriso is not installed the shell's status
// makes this false.
bool makeIsoImage(const fs::path& folder, const std::string& volumeId, const fs::path& image) {
  const std::string command = "xorriso -as mkisofs -R -J -V '" + volumeId + "' -quiet -o '" +
                              image.string() + "' '" + folder.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the content can be read
  // as soon as this returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

void addItem(DataDiscList& discs, int discKey, const fs::path& source, const QString& name) {
  const bool folder = fs::is_directory(source);
  // A source that does not exist is entered as a file of 0 bytes, which lets a test list an item
  // that is missing. The row gets 4096 bytes on top, so 90000 becomes 94096.
  const std::int64_t bytes = fs::exists(source) ? bytesOf(source) : 0;
  discs.addContent({discKey, folder,
                    name.isEmpty() ? QString::fromStdString(source.filename().string()) : name,
                    QString::fromStdString(source.string()), bytes + 4096});
}

Machine::Machine(const sim::SystemSpec& spec)
    : system_(std::make_unique<sim::SimulatedSystem>(spec)),
      previousFolder_(fs::current_path()) {
  ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
  // The environment variable and the working folder must point into the simulated system before
  // ScanLoaders runs, for that is how its loaders are found.
  fs::current_path(system_->root());
  SilentLoaderHost host;
  framework::ScanLoaders(host, false);

}

Machine::~Machine() {
  // Leaves the simulated folder first; system_ is destroyed only after this body has run.
  fs::current_path(previousFolder_);
  ::unsetenv("MIRABANT_SYSROOT");
}

// Looks only in the first loader. A disc's file name ends with its name after a hyphen, so "first"
// finds a file ending in "-first.img". The result is empty when there is no such file, but the bin
// folder itself has to exist.
fs::path Machine::discFile(const std::string& bin, const std::string& discName) const {
  const fs::path folder = system_->root() / "sim" / "loader1" / bin;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.size() > 4 && file.ends_with("-" + discName + ".img")) return entry.path();
  }
  return {};
}

// One loader whose tank feeds the discs in the order given, so the first one listed is disc 1.
sim::SystemSpec tankOf(std::vector<sim::Disc> discs) {
  sim::SystemSpec spec;
  spec.loaders.emplace_back();
  spec.loaders[0].tank = std::move(discs);
  return spec;
}

QString englishFile() { return QStringLiteral(MIRABANT_RESOURCE_DIR "/Lang_English.ini"); }

QString dvdRType() { return QStringLiteral("DVD-R 4.7GB"); }

}  // namespace burning::testing
