// The layout calls: options, folders, files, a source disc, an imported session, preparation.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "disclib/burn_libraries.h"
#include "disclib/disc_tree.h"
#include "disclib/disclib.h"
#include "disclib/image_composer.h"
#include "disclib/library_state.h"
#include "disclib/medium_facts.h"
#include "disclib/speed_choice.h"

namespace fs = std::filesystem;
using namespace disclib;
using namespace disclib::detail;

namespace {

// The pointer to member picks the option, and any nonzero value switches it on. Options are not
// layout items, so the layout's revision stays as it is.
std::int32_t setFlag(bool WriteOptions::*option, std::int16_t on) {
  state().options.*option = on != 0;
  return 1;
}

/// The contents of a local source folder into the known layout folder `target`.
std::int32_t insertLocalFolder(const LayoutPath& target, const std::string& sourcePath,
                               const std::string& mask, std::int16_t recurse) {
  std::error_code ec;
  // A path that does not exist gives kErrorSourceFile. One that exists but is relative or no
  // folder is refused by addFolderContents and gives kErrorBadArgument.
  if (!fs::exists(sourcePath, ec)) return fail(kErrorSourceFile);
  return state().layout.addFolderContents(target, sourcePath, mask, recurse != 0)
             ? 1
             : fail(kErrorBadArgument);
}

}  // namespace

std::int32_t do_ClearAll() {
  auto& s = state();
  // Tested before anything is touched, so a refused call leaves layout, options and prepared image
  // whole. The kept images are not cleared, so the same recipe described again can still be served
  // from them.
  if (s.runner.running()) return fail(kErrorBusy);
  s.layout.clear();
  s.options = WriteOptions{};
  s.prepared = false;
  s.preparedImage = nullptr;
  return 1;
}

std::int32_t do_SetJolietFS(std::int16_t on) { return setFlag(&WriteOptions::joliet, on); }
std::int32_t do_SetBurnProof(std::int16_t on) { return setFlag(&WriteOptions::burnProof, on); }
std::int32_t do_SetPerformOPC(std::int16_t on) { return setFlag(&WriteOptions::performOpc, on); }
std::int32_t do_SetUDFBridge(std::int16_t on) { return setFlag(&WriteOptions::udfBridge, on); }
std::int32_t do_SetFinalizeDisc(std::int16_t on) { return setFlag(&WriteOptions::finalize, on); }
std::int32_t do_SetTestWrite(std::int16_t on) { return setFlag(&WriteOptions::testWrite, on); }
std::int32_t do_SetSkipFileOnError(std::int16_t on) {
  return setFlag(&WriteOptions::skipFileOnError, on);
}
std::int32_t do_SetFileError_Skip(std::int16_t on) {
  return setFlag(&WriteOptions::fileErrorSkip, on);
}

std::int32_t do_ImportSession(std::int32_t session, const std::string& folder) {
  const auto target = parseLayoutPath(folder);
  // Only session 0 into the root is accepted; both "\" and an empty text parse to the root.
  if (session != 0 || !target || !target->empty()) return fail(kErrorBadArgument);
  const DriveAddress* drive = idleDrive();
  if (drive == nullptr) return 0;
  // The tree is read only to prove that the disc can be read, and is then discarded. The flag is
  // set after that, because it makes folderKnown() accept every folder.
  if (!DiscTree::read(*drive)) return fail(kErrorMedium);
  state().options.importSession = true;
  return 1;
}

std::int32_t do_CreateDir(const std::string& parent, const std::string& name) {
  return do_CreateDirLike(parent, name, {});
}

std::int32_t do_CreateDirLike(const std::string& parent, const std::string& name,
                              const std::string& sourceFolder) {
  auto& s = state();
  const auto parentPath = parseLayoutPath(parent);
  // Parents must come first: "\a\b" can take a new folder only once b was created in "\a", unless
  // a session is imported.
  if (!parentPath || !s.layout.folderKnown(*parentPath, s.options.importSession))
    return fail(kErrorBadArgument);
  return s.layout.createFolder(*parentPath, name, sourceFolder) ? 1 : fail(kErrorBadArgument);
}

std::int32_t do_InsertDir(const std::string& destination, const std::string& sourcePath,
                          const std::string& mask, std::int16_t recurse, std::int16_t wholeDisc) {
  auto& s = state();
  const auto target = parseLayoutPath(destination);
  if (!target || !s.layout.folderKnown(*target, s.options.importSession))
    return fail(kErrorBadArgument);
  // "D:", "D:\" and "D:/" can count as a drive root, while "D:x" and the longer "D:\x" cannot and
  // are taken as local folders unless `wholeDisc` is set.
  const bool driveRoot = sourcePath.size() <= 3 && driveLetterOf(sourcePath) != 0 &&
                         (sourcePath.size() < 3 || sourcePath[2] == '\\' || sourcePath[2] == '/');
  // On this path `mask` and `recurse` have no effect: the item holds the whole tree. Facts that
  // cannot be read merely leave the speed unset, but a tree that cannot be read ends the call.
  if (wholeDisc != 0 || driveRoot) {
    const auto drive = resolveDrive(sourcePath);
    if (!drive) return fail(kErrorNoDevice);
    // The disc is read at the speed that do_GetReadSpeed announced, from here on.
    if (const auto facts = readMediumFacts(*drive))
      setReadSpeed(*drive, chooseSpeed(facts->readSpeedsKBs, s.speeds.readKBs));
    auto tree = DiscTree::read(*drive);
    if (!tree) return fail(kErrorNotReady);
    return s.layout.addDiscContents(*target, std::move(tree)) ? 1 : fail(kErrorDevice);
  }
  return insertLocalFolder(*target, sourcePath, mask, recurse);
}

std::int32_t do_InsertDirWithName(const std::string& parent, const std::string& name,
                                  const std::string& sourcePath, const std::string& mask,
                                  std::int16_t recurse) {
  auto& s = state();
  auto target = parseLayoutPath(parent);
  if (!target || !isValidEntryName(name)) return fail(kErrorBadArgument);
  // The name is appended as one part instead of being parsed with the parent, since a "\" in it
  // would split it. The resulting folder must already be known; it is not created here.
  target->emplace_back(name);
  if (!s.layout.folderKnown(*target, s.options.importSession)) return fail(kErrorBadArgument);
  return insertLocalFolder(*target, sourcePath, mask, recurse);
}

std::int32_t do_InsertFileWithName(const std::string& folder, const std::string& sourcePath,
                                   const std::string& name, const std::string& /*reserved*/,
                                   std::int16_t isPiece, std::int32_t startBlock,
                                   std::int32_t restBytes, std::int32_t gibibytes) {
  auto& s = state();
  const auto target = parseLayoutPath(folder);
  if (!target || !s.layout.folderKnown(*target, s.options.importSession))
    return fail(kErrorBadArgument);
  std::error_code ec;
  if (!fs::is_regular_file(sourcePath, ec)) return fail(kErrorSourceFile);
  std::optional<std::int64_t> length;
  std::int64_t offset = 0;
  // For a whole file the offset stays 0 and the length empty, which takes everything.
  if (isPiece != 0) {
    if (startBlock < 0 || restBytes < 0 || gibibytes < 0) return fail(kErrorBadArgument);
    // Widened before multiplying: block 1,048,576 starts at byte 2,147,483,648, one more than 32
    // bits with sign can hold.
    offset = std::int64_t{startBlock} * 2048;
    // The length comes in two parts because each argument has 32 bits: 5,000,000,000 bytes are 4
    // gibibytes and 705,032,704 bytes.
    length = std::int64_t{gibibytes} * 1'073'741'824 + restBytes;
  }
  return s.layout.addFile(*target, sourcePath, name, offset, length) ? 1
                                                                     : fail(kErrorBadArgument);
}

// Takes a kept image of the same recipe or composes one, measures it, and stores it with the
// layout's revision. The stored state changes only at the end, so a failure on the way leaves the
// earlier preparation in place.
std::int32_t do_Prepare() {
  auto& s = state();
  if (s.runner.running()) return fail(kErrorBusy);
  std::int32_t error = kErrorNone;
  auto prepared = s.keptImages.find(s.layout.items());
  if (!prepared) {
    prepared = composeFreshImage(s.layout, std::make_shared<SourceProblems>(), error);
    if (!prepared) return fail(error);
  }
  // Folders missing at composition fail the call unless both skip options are on. With them on,
  // the image is used without those folders, but keep() will not hold it for later.
  if (!prepared->composeProblems.empty() && !s.options.skipsUnreadableFiles())
    return fail(kErrorSourceFile);
  // There is one size for each Joliet setting, as Joliet adds directory data of its own. A
  // negative value means not yet measured, so a kept image is measured once per setting.
  std::int64_t& bytes = prepared->bytes[s.options.joliet ? 1 : 0];
  if (bytes < 0) {
    auto opts = newImageWriteOptions(s.options);
    if (!opts) return fail(kErrorDevice);
    iso_write_opts_set_will_cancel(opts.get(), 1);  // only the size is wanted
    ::burn_source* raw = nullptr;
    if (iso_image_create_burn_source(prepared->image.get(), opts.get(), &raw) < 0 ||
        raw == nullptr)
      return fail(kErrorDevice);
    BurnSourcePtr source(toBurn(raw));
    bytes = source->get_size(source.get());
    // No byte is read; the source is cancelled before BurnSourcePtr releases it, so that libisofs'
    // writer thread is gone by then.
    source->cancel(source.get());
  }
  // keep() may refuse the image, yet `preparedImage` shares ownership and holds it either way.
  s.keptImages.keep(prepared);
  s.prepared = true;
  s.preparedImage = prepared;
  // Any later change of the layout raises its revision above this one, which shows that the image
  // no longer matches.
  s.preparedRevision = s.layout.revision();
  // At least 1, so a successful preparation never returns 0.
  return std::max<std::int32_t>(clampBlocks(blocksOf(bytes)), 1);
}

std::int32_t do_SetVolumeID(const std::string& volumeId) {
  // The volume descriptor holds 32 bytes; a character is never cut in half.
  std::size_t length = std::min<std::size_t>(volumeId.size(), 32);
  // The byte after the cut is tested: 31 ASCII letters and a two-byte letter make 33 bytes, byte
  // 32 is a continuation byte, so the cut moves back to 31 and the letter is dropped whole.
  while (length < volumeId.size() && length > 0 &&
         (static_cast<unsigned char>(volumeId[length]) & 0xC0) == 0x80)
    --length;
  state().options.volumeId = volumeId.substr(0, length);
  return 1;
}

std::int32_t do_SetVolumeSetID(const std::string& volumeSetId) {
  constexpr std::size_t kVolumeSetBytes = 128;
  state().options.volumeSetId = volumeSetId.substr(0, kVolumeSetBytes);
  return 1;
}
