/*
 * Decides whether the disc in hand can take a job of a given size and prepares the disc library
 * for writing it. A failed check settles the pass with an error row and returns false, so the
 * caller has only to stop there. Session and block counts are asked of the library at each call,
 * so an erase or burn in between can change the result.
 */
#include "burning/tasks/write_checks.h"

#include "burning/tasks/medium_kinds.h"
#include "burning/tasks/operation_starters.h"
#include "burning/tasks/task_texts.h"
#include "disclib/disclib.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"

namespace burning {
namespace {

using framework::GetLangText;
using Cell = TaskResultRow::Cell;

// 2^31 bytes, or 2 GiB. The comparison is strict, so a job of exactly this size still passes.
constexpr std::int64_t kImportSizeLimit = 2'147'483'648;
constexpr std::int32_t kImportSessionLimit = 250;

bool hasImportSizeLimit(std::int16_t medium) {
  return medium == disclib::kMediumDvdR || medium == disclib::kMediumDvdPlusR ||
         medium == disclib::kMediumDvdPlusRDl;
}

}  // namespace

// The medium's type comes first: a disc that cannot be written ends the checks before its size or
// sessions are asked for.
bool passesMediumChecks(DiscPass& pass, std::int16_t medium, std::int64_t bytes,
                        bool importSession) {
  const QString error = GetLangText(texts::kError);
  if (!framework::IsWritableMedia(medium)) {
    pass.row[Cell::DiscType] = framework::MediaTypeName(medium);
    pass.settle(error, GetLangText(texts::kNotWritable), ResultTotal::TypeError, true);
    return false;
  }
  pass.row[Cell::DiscType] = discTypeText(medium);
  // Widened before the multiplication, because a DVD's byte total does not fit in 32 bits.
  const std::int64_t total = std::int64_t{do_GetTotalBlocksOnDisc()} * framework::kBlockBytes;
  if (bytes > total) {
    pass.settle(error,
                GetLangText(texts::kDiscTypeMismatch) + ' ' +
                    framework::FormatSize(framework::kSizeFree, true, total),
                ResultTotal::TypeError, true);
    return false;
  }
  if (do_SessionsOnDisc() > 0 && importSession && hasImportSizeLimit(medium) &&
      bytes > kImportSizeLimit) {
    pass.settle(error, GetLangText(texts::kImportSizeLimit), ResultTotal::TypeError, false);
    return false;
  }
  // An import onto a disc with 249 sessions passes, one with 250 is refused; DVD-RAM is exempt.
  if (do_SessionsOnDisc() == kImportSessionLimit && importSession &&
      medium != disclib::kMediumDvdRam) {
    pass.settle(error, GetLangText(texts::kImportNumberLimit), ResultTotal::TypeError, false);
    return false;
  }
  return true;
}

// A disc reported as empty still counts as non-empty when it is a DVD+RW with no session or no
// free block, or a DVD-RW with no free block.
bool countsAsNonEmpty(std::int16_t medium) {
  if (!framework::IsDiscEmpty()) return true;
  if (medium == disclib::kMediumDvdPlusRw)
    return do_SessionsOnDisc() == 0 || do_GetFreeBlocksOnDisc() == 0;
  if (isDvdRw(medium)) return do_GetFreeBlocksOnDisc() == 0;
  return false;
}

void quickEraseDisc(TaskHost& host) {
  framework::AppState& state = host.appState();
  host.doAddEvent(GetLangText(texts::kQuickEraseNonEmpty));
  // A start that fails leaves nothing to wait for, so gDoneCode gets -1 and the caller finds the
  // failure there.
  if (doStartErase(true) != 0)
    host.waitUntil([&] { return state.gDone.load(std::memory_order_acquire); });
  else
    state.gDoneCode.store(-1, std::memory_order_relaxed);
}

bool passesFreeSpaceCheck(DiscPass& pass, std::int64_t bytes) {
  const std::int64_t freeBytes = std::int64_t{do_GetFreeBlocksOnDisc()} * framework::kBlockBytes;
  if (bytes <= freeBytes) return true;
  pass.settle(GetLangText(texts::kError),
              GetLangText(texts::kFreeSpaceShort) + ' ' +
                  framework::FormatSize(framework::kSizeFree, true, freeBytes),
              ResultTotal::TypeError, true);
  return false;
}

void setWriteOptions(TaskHost& host, std::int16_t medium, bool finalize) {
  do_ClearAll();
  do_SetBurnProof(disclib::kOn);
  do_SetPerformOPC(disclib::kOn);
  do_SetJolietFS(disclib::kOn);
  do_SetUDFBridge(disclib::kOff);
  TaskWindowVariables& vars = host.vars();
  // Such media skip the finalize option whatever the caller asked for, and WillFinalize records
  // that.
  if (neverFinalised(medium)) {
    vars.WillFinalize = false;
  } else {
    vars.WillFinalize = finalize;
    do_SetFinalizeDisc(finalize ? disclib::kOn : disclib::kOff);
  }
}

// Compares formatted text, so the test holds only while FormatSize writes a used size of nothing
// as exactly "0 KB".
bool burnLeftNothing() {
  return framework::FormatSize(framework::kSizeUsed, true, 0) == QStringLiteral("0 KB");
}

}  // namespace burning
