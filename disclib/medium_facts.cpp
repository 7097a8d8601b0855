/*
 * Describes the medium in a drive by one of two routes. A simulated drive is described from its
 * declaration and the size of its backing file, a real one by asking libburn and libisoburn while
 * the drive is grabbed. Both routes fill the same MediumFacts and count sessions with the same
 * helper. An empty result means that no medium could be described.
 */
#include "disclib/medium_facts.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "disclib/burn_libraries.h"
#include "disclib/medium_codes.h"

namespace disclib::detail {

namespace fs = std::filesystem;
using platform::DiscState;

// Example: 2,049 bytes give (2,049 + 2,047) / 2,048 = 2 blocks; 0 bytes give 0.
std::int64_t blocksOf(std::int64_t bytes) { return (bytes + 2047) / 2048; }

namespace {

int sessionsOnGrabbedDrive(burn_drive* drive) {
  isoburn_toc_disc* toc = isoburn_toc_drive_get_disc(drive);
  if (toc == nullptr) return 0;
  int count = 0;
  isoburn_toc_disc_get_sessions(toc, &count);
  // Only complete sessions count, so the incomplete ones come off; the clamp at the end keeps the
  // result from going negative.
  count -= isoburn_toc_disc_get_incmpl_sess(toc);
  // The table of contents belongs to this function once fetched and has to be freed on the way
  // out.
  isoburn_toc_disc_free(toc);
  return std::max(count, 0);
}

std::optional<MediumFacts> simulatedFacts(const DriveAddress& address) {
  if (!unitReady(address)) return std::nullopt;
  const auto declared = platform::readMediumDeclaration(address.node);
  if (!declared) return std::nullopt;
  MediumFacts facts;
  facts.code = mediumCodeForProfile(declared->profile);
  facts.state = declared->state;
  std::error_code ec;
  const auto fileBytes = static_cast<std::int64_t>(fs::file_size(address.node, ec));
  // On failure file_size returns the largest unsigned value, so `ec` has to be tested before the
  // size is used.
  facts.usedBlocks = declared->state == DiscState::Blank || ec ? 0 : blocksOf(fileBytes);
  facts.totalBlocks = isReadOnly(facts.code) ? facts.usedBlocks : declared->capacityBlocks;
  // A file larger than the declared capacity leaves 0, not a negative count; 50,000 declared with
  // 20,000 used leaves 30,000.
  const std::int64_t left = std::max<std::int64_t>(declared->capacityBlocks - facts.usedBlocks, 0);
  // A free count in the declaration takes precedence over the computed remainder, but not on a
  // closed or pressed disc, which takes nothing more.
  facts.freeBlocks = declared->state == DiscState::Closed || isReadOnly(facts.code)
                         ? 0
                         : declared->freeBlocks.value_or(left);
  if (declared->state != DiscState::Blank) {
    // If the grab fails, the count stays 0 until the check on used blocks below raises it to 1.
    if (auto grabbed = GrabbedDrive::acquire(address, kGrabPlain))
      facts.sessions = sessionsOnGrabbedDrive(grabbed->drive());
    // A written disc whose content holds no file system (an audio CD) still has its session.
    if (facts.usedBlocks > 0) facts.sessions = std::max(facts.sessions, 1);
  }
  facts.erasable = isRewritable(facts.code);
  facts.readSpeedsKBs = declared->readSpeedsKBs;
  facts.writeSpeedsKBs = declared->writeSpeedsKBs;
  return facts;
}

// The sets drop duplicates and sort; copying them in reverse puts the fastest first, so 4, 8, 4
// becomes 8, 4. A direction with no listed speed falls back to the one speed the drive reports, if
// above 0.
void readSpeedTables(burn_drive* drive, MediumFacts& facts) {
  burn::burn_speed_descriptor* list = nullptr;
  std::set<int> reads, writes;
  if (burn::burn_drive_get_speedlist(toBurn(drive), &list) > 0) {
    for (auto* d = list; d != nullptr; d = d->next) {
      if (d->read_speed > 0) reads.insert(d->read_speed);
      if (d->write_speed > 0) writes.insert(d->write_speed);
    }
    burn::burn_drive_free_speedlist(&list);
  }
  if (reads.empty() && burn::burn_drive_get_read_speed(toBurn(drive)) > 0)
    reads.insert(burn::burn_drive_get_read_speed(toBurn(drive)));
  if (writes.empty() && burn::burn_drive_get_write_speed(toBurn(drive)) > 0)
    writes.insert(burn::burn_drive_get_write_speed(toBurn(drive)));
  facts.readSpeedsKBs.assign(reads.rbegin(), reads.rend());
  facts.writeSpeedsKBs.assign(writes.rbegin(), writes.rend());
}

std::optional<MediumFacts> realFacts(const DriveAddress& address) {
  // Holds the drive for the whole query and gives it up at each return, early ones included.
  auto grabbed = GrabbedDrive::acquire(address, kGrabPlain);
  if (!grabbed) return std::nullopt;
  burn_drive* drive = grabbed->drive();
  MediumFacts facts;
  switch (isoburn_disc_get_status(drive)) {
    case burn::BURN_DISC_BLANK: facts.state = DiscState::Blank; break;
    case burn::BURN_DISC_APPENDABLE: facts.state = DiscState::Appendable; break;
    case burn::BURN_DISC_FULL: facts.state = DiscState::Closed; break;
    // Any other status, such as no medium, counts as no answer.
    default: return std::nullopt;
  }
  int profile = 0;
  char profileName[80] = {};
  burn::burn_disc_get_profile(toBurn(drive), &profile, profileName);
  facts.code = mediumCodeForProfile(profile);
  if (isoburn_toc_disc* toc = isoburn_toc_drive_get_disc(drive)) {
    facts.usedBlocks = facts.state == DiscState::Blank ? 0 : isoburn_toc_disc_get_sectors(toc);
    isoburn_toc_disc_free(toc);
  }
  // The space comes in bytes and is rounded down, since part of a block cannot be used: 5,000
  // bytes are 2 blocks.
  facts.freeBlocks = facts.state == DiscState::Closed
                         ? 0
                         : isoburn_disc_available_space(drive, nullptr) / 2048;
  facts.totalBlocks = facts.usedBlocks + facts.freeBlocks;
  facts.sessions = facts.state == DiscState::Blank ? 0 : sessionsOnGrabbedDrive(drive);
  facts.erasable = isoburn_disc_erasable(drive) > 0 || isRewritable(facts.code);
  readSpeedTables(drive, facts);
  return facts;
}

}  // namespace

std::optional<MediumFacts> readMediumFacts(const DriveAddress& address) {
  return address.simulated ? simulatedFacts(address) : realFacts(address);
}

}  // namespace disclib::detail
