#pragma once
// What the engines that write data discs or images do alike with the disc in hand before they
// write, in the words of the application's WriteCheckTexts: the medium checks against the size to write, the emptiness rule of the automatic
// erase, the quick erase itself, the free-space check and the write options.
// Thread: UI. The erase pumps events while it waits; the rest blocks only on the drive.
#include <cstdint>

#include "framework/tasks/task_host.h"
#include "framework/tasks/task_run.h"
#include "framework/tasks/task_texts.h"

namespace framework::tasks {

/// Refuses a medium that cannot take `bytes`: not writable ("Disc not writable.", Disc type
/// the medium name), smaller than `bytes` ("Disc type mismatch:" and the capacity), or, with
/// sessions to import, beyond the import limits (2 GiB on DVD-R, DVD+R and DVD+R DL; exactly
/// 250 sessions except on DVD-RAM; not marked failed). Otherwise sets the Disc type cell to
/// the medium and its capacity class. True when the disc passed; false with the refusal
/// settled (type-error total).
bool passesMediumChecks(const WriteCheckTexts& texts, DiscPass& pass, std::int16_t medium,
                        std::int64_t bytes, bool importSession);

/// Whether the automatic erase sees the disc as holding data: any disc that is not empty, a
/// DVD+RW also without sessions or without free blocks, a DVD-RW also without free blocks.
bool countsAsNonEmpty(std::int16_t medium);

/// "Quick erase non-empty disc...", then the quick erase and the wait for its end (neither
/// the progress timer nor Stop takes part). gDoneCode holds the outcome; -1 when the erase
/// did not start.
void quickEraseDisc(TaskHost& host, const WriteCheckTexts& texts);

/// Refuses the disc when `bytes` exceed its free space ("Free space insufficient:" and the
/// free space; type error, failed). True when it fits.
bool passesFreeSpaceCheck(const WriteCheckTexts& texts, DiscPass& pass, std::int64_t bytes);

/// Empties the layout and sets the write options: burn-proof, OPC, Joliet, no UDF bridge and,
/// except on DVD-RAM and DVD+RW (never finalised, no call), the finalise choice. Sets
/// WillFinalize for the progress timer.
void setWriteOptions(TaskHost& host, std::int16_t medium, bool finalize);

/// Whether a burn that reported success left the disc without used space ("0 KB" used), so
/// that the disc counts as failed.
bool burnLeftNothing();

}  // namespace framework::tasks
