#include "test_support.h"

#include <libisofs/libisofs.h>

#include <cstdlib>
#include <fstream>

#include "framework/disc_texts.h"
#include "framework/loader_control.h"
#include "platform/medium_declaration.h"

namespace burning::testing {
namespace fs = std::filesystem;
namespace {

framework::AppState& idleState() {
  static framework::AppState idle;
  return idle;
}

void collect(IsoDir* dir, const std::string& prefix, Tree& tree) {
  IsoDirIter* iter = nullptr;
  if (iso_dir_get_children(dir, &iter) < 0) return;
  IsoNode* node = nullptr;
  while (iso_dir_iter_next(iter, &node) == 1) {
    const std::string path = prefix + "/" + iso_node_get_name(node);
    if (iso_node_get_type(node) == LIBISO_DIR) {
      tree.folders.insert(path);
      collect(reinterpret_cast<IsoDir*>(node), path, tree);
    } else if (iso_node_get_type(node) == LIBISO_FILE) {
      IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
      std::string data;
      if (iso_stream_open(stream) >= 0) {
        char buffer[65536];
        int n = 0;
        while ((n = iso_stream_read(stream, buffer, sizeof buffer)) > 0) data.append(buffer, n);
        iso_stream_close(stream);
      }
      tree.files[path] = std::move(data);
    }
  }
  iso_dir_iter_free(iter);
}

std::string readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void addDiskTree(const fs::path& source, const std::string& at, Tree& tree) {
  if (!fs::is_directory(source)) {
    tree.files[at] = readWhole(source);
    return;
  }
  tree.folders.insert(at);
  for (const auto& entry : fs::directory_iterator(source))
    addDiskTree(entry.path(), at + "/" + entry.path().filename().string(), tree);
}

std::int64_t bytesOf(const fs::path& source) {
  if (!fs::is_directory(source)) return static_cast<std::int64_t>(fs::file_size(source));
  std::int64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(source))
    if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size());
  return total;
}

class SilentLoaderHost final : public framework::LoaderHost {
 public:
  void setDriveList(const QStringList&) override {}
  void doSetLight(int) override {}
  void doSetcmdItems(int) override {}
};

}  // namespace

TaskStateTest::TaskStateTest() {
  state.profile = framework::pressmateProfile();
  state.gAppTitle = state.profile.title;
  framework::bindAppState(state);
}

TaskStateTest::~TaskStateTest() { framework::bindAppState(idleState()); }

std::optional<Tree> readIsoImage(const fs::path& image) {
  static const int initialised = iso_init();
  if (initialised < 0) return std::nullopt;
  IsoDataSource* source = nullptr;
  if (iso_data_source_new_from_file(image.c_str(), &source) < 0) return std::nullopt;
  IsoReadOpts* opts = nullptr;
  iso_read_opts_new(&opts, 0);
  IsoImage* iso = nullptr;
  iso_image_new("", &iso);
  IsoReadImageFeatures* features = nullptr;
  std::optional<Tree> tree;
  if (iso_image_import(iso, source, opts, &features) >= 0) {
    tree.emplace();
    const char* id = iso_image_get_volume_id(iso);
    tree->volumeId = id ? id : "";
    collect(iso_image_get_root(iso), "", *tree);
    iso_read_image_features_destroy(features);
  }
  iso_image_unref(iso);
  iso_read_opts_free(opts);
  iso_data_source_unref(source);
  return tree;
}

Tree expectedTree(const DataDiscList& discs, int position) {
  const DataDiscRow& disc = discs.disc(position);
  Tree tree;
  tree.volumeId = disc.title.toStdString();
  for (const DiscContentRow& row : discs.contentOf(disc.discKey))
    addDiskTree(row.sourcePath.toStdString(), "/" + row.name.toStdString(), tree);
  return tree;
}

Tree folderTree(const fs::path& folder, const std::string& volumeId) {
  Tree tree;
  tree.volumeId = volumeId;
  for (const auto& entry : fs::directory_iterator(folder))
    addDiskTree(entry.path(), "/" + entry.path().filename().string(), tree);
  return tree;
}

bool makeIsoImage(const fs::path& folder, const std::string& volumeId, const fs::path& image) {
  const std::string command = "xorriso -as mkisofs -R -J -V '" + volumeId + "' -quiet -o '" +
                              image.string() + "' '" + folder.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

void addItem(DataDiscList& discs, int discKey, const fs::path& source, const QString& name) {
  const bool folder = fs::is_directory(source);
  const std::int64_t bytes = fs::exists(source) ? bytesOf(source) : 0;
  discs.addContent({discKey, folder,
                    name.isEmpty() ? QString::fromStdString(source.filename().string()) : name,
                    QString::fromStdString(source.string()), bytes + 4096});
}

Machine::Machine(const sim::SystemSpec& spec)
    : system_(std::make_unique<sim::SimulatedSystem>(spec)),
      previousFolder_(fs::current_path()) {
  ::setenv("MIRABANT_SYSROOT", system_->root().c_str(), 1);
  fs::current_path(system_->root());
  SilentLoaderHost host;
  framework::ScanLoaders(host, false);

}

Machine::~Machine() {
  fs::current_path(previousFolder_);
  ::unsetenv("MIRABANT_SYSROOT");
}

fs::path Machine::discFile(const std::string& bin, const std::string& discName) const {
  const fs::path folder = system_->root() / "sim" / "loader1" / bin;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.size() > 4 && file.ends_with("-" + discName + ".img")) return entry.path();
  }
  return {};
}

sim::SystemSpec tankOf(std::vector<sim::Disc> discs) {
  sim::SystemSpec spec;
  spec.loaders.emplace_back();
  spec.loaders[0].tank = std::move(discs);
  return spec;
}

QString dvdRType() {
  const auto medium = platform::typicalMedium(kDvdR, platform::DiscState::Blank);
  return "DVD-R " + framework::DiscTypeBySize(medium.capacityBlocks * 2048).section(' ', 1);
}

}  // namespace burning::testing
