// The long operations and what the caller may ask while they run.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "disclib/disclib.h"
#include "disclib/library_state.h"

namespace fs = std::filesystem;
using namespace disclib;
using namespace disclib::detail;

namespace {

/// Reports source files that could not be read: the file-error routine once per file and a
/// line in the error log. Runs on the worker thread.
void reportSourceProblems(const SourceProblems& problems, FileErrorRoutine fileError,
                          std::int32_t userValue, const std::string& errorLogPath) {
  const auto list = problems.list();
  if (list.empty()) return;
  if (!errorLogPath.empty()) {
    std::ofstream log(errorLogPath, std::ios::binary | std::ios::trunc);
    for (const auto& problem : list) log << problem.fileErrorNumber << '\t' << problem.path << '\n';
  }
  if (fileError != nullptr)
    for (const auto& problem : list) fileError(problem.fileErrorNumber, userValue);
}

/// Starts a write of the layout; shared by the burn and the image build.
using LayoutJob = std::function<std::int32_t(const LayoutSnapshot&,
                                             const std::shared_ptr<SourceProblems>&,
                                             OperationControl&)>;

std::int32_t startLayoutJob(LayoutJob job, DoneRoutine done, FileErrorRoutine fileError,
                            std::int32_t userValue, const std::string& errorLogPath) {
  auto& s = state();
  if (!s.prepared) return fail(kErrorNotPrepared);
  LayoutSnapshot snapshot{s.layout, s.options, nullptr};
  // The prepared image serves one write, and only the layout it was composed from; a later
  // write lists the sources afresh (a later preparation may find the image kept).
  if (s.preparedRevision == s.layout.revision()) snapshot.prepared = std::move(s.preparedImage);
  s.preparedImage = nullptr;
  auto work = [job = std::move(job), snapshot = std::move(snapshot), fileError, userValue,
               errorLogPath](OperationControl& control) {
    std::shared_ptr<SourceProblems> problems = std::make_shared<SourceProblems>();
    if (snapshot.prepared) {
      // A kept image's streams report into its own list; this write starts it afresh.
      problems = snapshot.prepared->problems;
      problems->reset(snapshot.prepared->composeProblems);
    }
    std::int32_t error = job(snapshot, problems, control);
    reportSourceProblems(*problems, fileError, userValue, errorLogPath);
    // A skipped file still leaves its mark for whoever asks why a disc lacks it.
    if (error == kErrorNone && !problems->empty()) state().lastError.store(kErrorSourceFile);
    return error;
  };
  if (!s.runner.start(std::move(work), done, userValue)) return fail(kErrorBusy);
  return 1;
}

/// An ISO 9660 image has its primary volume descriptor ("\1CD001") at block 16.
bool looksLikeIsoImage(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char descriptor[6] = {};
  in.seekg(16 * 2048);
  in.read(descriptor, sizeof descriptor);
  return in && descriptor[0] == 1 && std::string_view(descriptor + 1, 5) == "CD001";
}

}  // namespace

std::int32_t do_Burn(DoneRoutine done, FileErrorRoutine fileError, std::int32_t userValue,
                     const std::string& errorLogPath) {
  const DriveAddress* drive = idleDrive();
  if (drive == nullptr) return 0;
  auto job = [drive = *drive, speeds = state().speeds](
                 const LayoutSnapshot& snapshot, const std::shared_ptr<SourceProblems>& problems,
                 OperationControl& control) {
    return burnLayoutJob(drive, speeds, snapshot, problems, control);
  };
  return startLayoutJob(std::move(job), done, fileError, userValue, errorLogPath);
}

std::int32_t do_BuildISOImage(const std::string& imagePath, DoneRoutine done,
                              FileErrorRoutine fileError, std::int32_t userValue,
                              const std::string& errorLogPath) {
  if (state().runner.running()) return fail(kErrorBusy);
  const fs::path target(imagePath);
  std::error_code ec;
  if (imagePath.empty() || fs::is_directory(target, ec) ||
      !fs::is_directory(target.has_parent_path() ? target.parent_path() : fs::path("."), ec))
    return fail(kErrorTargetFile);
  auto job = [target](const LayoutSnapshot& snapshot,
                      const std::shared_ptr<SourceProblems>& problems, OperationControl& control) {
    return buildImageFileJob(snapshot, target, problems, control);
  };
  return startLayoutJob(std::move(job), done, fileError, userValue, errorLogPath);
}

std::int32_t do_BurnISOImage(const std::string& imagePath, DoneRoutine done,
                             std::int32_t userValue) {
  const DriveAddress* drive = idleDrive();
  if (drive == nullptr) return 0;
  std::error_code ec;
  if (!fs::is_regular_file(imagePath, ec)) return fail(kErrorSourceFile);
  if (!looksLikeIsoImage(imagePath)) return fail(kErrorNotAnImage);
  auto work = [drive = *drive, speeds = state().speeds, options = state().options,
               image = fs::path(imagePath)](OperationControl& control) {
    return burnImageFileJob(drive, speeds, options, image, control);
  };
  return state().runner.start(std::move(work), done, userValue) ? 1 : fail(kErrorBusy);
}

std::int32_t do_EraseDisc(std::int16_t quick, DoneRoutine done, std::int32_t userValue) {
  const DriveAddress* drive = idleDrive();
  if (drive == nullptr) return 0;
  auto work = [drive = *drive, quick = quick != 0](OperationControl& control) {
    return eraseDiscJob(drive, quick, control);
  };
  return state().runner.start(std::move(work), done, userValue) ? 1 : fail(kErrorBusy);
}

std::int32_t do_GetBlocksWritten() { return state().runner.control().blocksWritten.load(); }
std::int32_t do_GetImageSize() { return state().runner.control().imageBlocks.load(); }
std::int32_t do_AbortBurn() { return state().runner.requestAbort() ? 1 : 0; }
std::int32_t do_GetState() { return state().runner.running() ? 1 : 0; }
std::int32_t do_GetErrorNumber() { return state().lastError.exchange(kErrorNone); }
