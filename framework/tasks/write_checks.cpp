/*
 * Judges the disc in hand from the figures the disc library reports and prepares it for writing.
 * Each check that refuses a disc settles the pass with its texts and returns false, so a caller
 * must not settle it again. The erase and the options leave their results in shared state instead:
 * gDoneCode and WillFinalize.
 */
#include "framework/tasks/write_checks.h"

#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/disc_texts.h"
#include "framework/lang_text.h"
#include "framework/tasks/medium_kinds.h"
#include "framework/tasks/operation_starters.h"

namespace framework::tasks {
namespace {

using Field = TaskResultRow::Field;

// One more than a 32-bit signed integer can hold, hence the 64-bit type. The comparison is strict,
// so exactly this many bytes still pass.
constexpr std::int64_t kImportSizeLimit = 2'147'483'648;
constexpr std::int32_t kImportSessionLimit = 250;

bool hasImportSizeLimit(std::int16_t medium) {
  return medium == disclib::kMediumDvdR || medium == disclib::kMediumDvdPlusR ||
         medium == disclib::kMediumDvdPlusRDl;
}

}  // namespace

bool passesMediumChecks(const WriteCheckTexts& texts, DiscPass& pass, std::int16_t medium,
                        std::int64_t bytes, bool importSession) {
  const QString error = GetLangText(texts.error);
  if (!IsWritableMedia(medium)) {
    pass.row[Field::DiscType] = MediaTypeName(medium);
    pass.settle(error, GetLangText(texts.notWritable), ResultTotal::TypeError, true);
    return false;
  }
  pass.row[Field::DiscType] = discTypeText(medium);
  // Widened before multiplying, because a 32-bit product would overflow from 2 GiB up. This is the
  // whole capacity; the space still free is compared in passesFreeSpaceCheck.
  const std::int64_t total = std::int64_t{do_GetTotalBlocksOnDisc()} * kBlockBytes;
  if (bytes > total) {
    pass.settle(error,
                GetLangText(texts.discTypeMismatch) + ' ' +
                    FormatSize(kSizeFree, true, total),
                ResultTotal::TypeError, true);
    return false;
  }
  if (do_SessionsOnDisc() > 0 && importSession && hasImportSizeLimit(medium) &&
      bytes > kImportSizeLimit) {
    pass.settle(error, GetLangText(texts.importSizeLimit), ResultTotal::TypeError, false);
    return false;
  }
  if (do_SessionsOnDisc() == kImportSessionLimit && importSession &&
      medium != disclib::kMediumDvdRam) {
    pass.settle(error, GetLangText(texts.importNumberLimit), ResultTotal::TypeError, false);
    return false;
  }
  return true;
}

bool countsAsNonEmpty(std::int16_t medium) {
  // The tests below matter only for a disc that the library reports as empty.
  if (!IsDiscEmpty()) return true;
  if (medium == disclib::kMediumDvdPlusRw)
    return do_SessionsOnDisc() == 0 || do_GetFreeBlocksOnDisc() == 0;
  if (isDvdRw(medium)) return do_GetFreeBlocksOnDisc() == 0;
  return false;
}

void quickEraseDisc(TaskHost& host, const WriteCheckTexts& texts) {
  AppState& state = host.appState();
  host.doAddEvent(GetLangText(texts.quickEraseNonEmpty));
  // A result other than 0 means the erase has started, and only then is there an end to wait for.
  // Otherwise -1 is stored, so that the outcome of an earlier operation isn't taken for this one.
  if (doStartErase(true) != 0)
    host.waitUntil([&] { return state.gDone.load(std::memory_order_acquire); });
  else
    state.gDoneCode.store(-1, std::memory_order_relaxed);
}

bool passesFreeSpaceCheck(const WriteCheckTexts& texts, DiscPass& pass, std::int64_t bytes) {
  const std::int64_t freeBytes = std::int64_t{do_GetFreeBlocksOnDisc()} * kBlockBytes;
  if (bytes <= freeBytes) return true;
  pass.settle(GetLangText(texts.error),
              GetLangText(texts.freeSpaceShort) + ' ' +
                  FormatSize(kSizeFree, true, freeBytes),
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
  // A medium that is never finalised overrides the caller's choice: even with `finalize` true,
  // WillFinalize becomes false.
  if (neverFinalised(medium)) {
    vars.WillFinalize = false;
  } else {
    vars.WillFinalize = finalize;
    do_SetFinalizeDisc(finalize ? disclib::kOn : disclib::kOff);
  }
}

bool burnLeftNothing() {
  // Compares the formatted text, so any amount that FormatSize shows as "0 KB" counts as nothing,
  // and a change to that format would break the test.
  return FormatSize(kSizeUsed, true, 0) == QStringLiteral("0 KB");
}

}  // namespace framework::tasks
