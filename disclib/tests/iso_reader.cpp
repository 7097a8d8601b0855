/*
 * Reads an ISO image back into plain strings, so that a test can compare names and contents with
 * what it put in. The image is imported through libisofs into a fresh tree, which is then walked
 * from the root down while the data source is still held, because file contents are read only
 * during the walk. A second route runs the xorriso program and returns its file list as text.
 */
#include "iso_reader.h"

#include <stdint.h>
#include <sys/types.h>

#include <libisofs/libisofs.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace disclib::test {

namespace {

// Paths grow from the prefix, which is empty for the root, so a file "b" in folder "a" gets the
// key "/a/b" and the root itself is not entered. Nodes that are neither folder nor file, such as
// symbolic links, are passed over.
void collect(IsoDir* dir, const std::string& prefix, IsoContents& contents) {
  IsoDirIter* iter = nullptr;
  if (iso_dir_get_children(dir, &iter) < 0) return;
  IsoNode* node = nullptr;
  while (iso_dir_iter_next(iter, &node) == 1) {
    const std::string path = prefix + "/" + iso_node_get_name(node);
    if (iso_node_get_type(node) == LIBISO_DIR) {
      contents.folders.insert(path);
      collect(reinterpret_cast<IsoDir*>(node), path, contents);
    } else if (iso_node_get_type(node) == LIBISO_FILE) {
      IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
      std::string data;
      // A stream that cannot be opened still gets an entry, with empty content.
      if (iso_stream_open(stream) >= 0) {
        char buffer[65536];
        int n = 0;
        while ((n = iso_stream_read(stream, buffer, sizeof buffer)) > 0) data.append(buffer, n);
        iso_stream_close(stream);
      }
      contents.files[path] = std::move(data);
    }
  }
  iso_dir_iter_free(iter);
}

}  // namespace

std::optional<IsoContents> readIsoFile(const std::filesystem::path& image, bool joliet) {
  static const int initialised = iso_init();
  if (initialised < 0) return std::nullopt;
  IsoDataSource* source = nullptr;
  if (iso_data_source_new_from_file(image.c_str(), &source) < 0) return std::nullopt;
  IsoReadOpts* opts = nullptr;
  iso_read_opts_new(&opts, 0);
  if (joliet) {
    iso_read_opts_set_no_rockridge(opts, 1);
    iso_read_opts_set_preferjoliet(opts, 1);
  }
  IsoImage* iso = nullptr;
  iso_image_new("", &iso);
  IsoReadImageFeatures* features = nullptr;
  const int result = iso_image_import(iso, source, opts, &features);
  std::optional<IsoContents> contents;
  if (result >= 0) {
    contents.emplace();
    const char* id = iso_image_get_volume_id(iso);
    contents->volumeId = id ? id : "";
    collect(iso_image_get_root(iso), "", *contents);
    iso_read_image_features_destroy(features);
  }
  // Reached after a failed import too. The result holds its own copies of names and data, so it
  // outlives the image.
  iso_image_unref(iso);
  iso_read_opts_free(opts);
  iso_data_source_unref(source);
  return contents;
}

std::string xorrisoFindFiles(const std::filesystem::path& image) {
  const std::string command = "xorriso -abort_on NEVER -return_with SORRY 0 -indev 'stdio:" +
                              image.string() + "' -find / -type f 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  std::array<char, 4096> buffer{};
  // One call takes at most 4,095 characters; a longer path arrives in pieces that the appending
  // joins again.
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    output += buffer.data();
  ::pclose(pipe);
  return output;
}

}  // namespace disclib::test
