/*
 * Converts between speed factors and kB/s, and finds out what a drive accepts by setting a speed
 * and reading back the one it reports. Both the description and the lists first set speed 0, which
 * stands for the maximum, so that the first reading is the upper limit. The calls change the
 * drive's speed, so their order matters and the setting outlasts them.
 */
#include "framework/drive_speed.h"

#include <cstdlib>

#include "disclib/disclib.h"
#include "framework/app_state.h"
#include "framework/lang_text.h"
#include "framework/number_format.h"

namespace framework {
namespace {

constexpr std::int16_t kWriteSpeed = 1;
constexpr std::int32_t kDvdFirstFactor = 22;
/// Below this many kB/s past a whole factor the speed shows as a whole factor.
constexpr std::int32_t kWholeFactorSlack = 32;

// Relies on the DVD codes forming one unbroken range in the disc library.
bool isDvd(std::int16_t mediumCode) {
  return mediumCode >= disclib::kMediumDvdRom && mediumCode <= disclib::kMediumDvdPlusRDl;
}

using SpeedReader = std::int32_t (*)();

QString speedList(std::int16_t mediumCode, SpeedReader readSpeed) {
  const std::int32_t unit = SingleSpeedOf(mediumCode);
  do_SetDeviceSpeed(0, 0);
  const std::int32_t maximum = readSpeed();
  QString list = FormatWholeOrEmpty(maximum, unit) + u'x';
  QString last;
  // Starts one factor below the maximum, which is already in the list, and tries each whole factor
  // down to 1x.
  for (std::int32_t factor = maximum / unit - 1; factor >= 1; --factor) {
    do_SetDeviceSpeed(factor * unit, factor * unit);
    const std::int32_t speed = readSpeed();
    // A report a full unit or more away means the drive chose another speed. On a CD, 47x asks for
    // 8,272 kB/s; an answer of 7,040 (40x) is skipped, and 40x is listed when its own turn comes.
    if (std::abs(speed - factor * unit) >= unit) continue;
    const QString text = FormatWholeOrEmpty(speed, unit);
    if (text == last) continue;
    list += text + u'x';
    last = text;
  }
  return list;
}

}  // namespace

std::int32_t SingleSpeedOf(std::int16_t mediumCode) {
  return isDvd(mediumCode) ? kDvdSingleSpeedKBs : kCdSingleSpeedKBs;
}

QString SetSpeedAndDescribe(std::int16_t& mediumCode, std::int16_t dvdIndex, std::int16_t cdIndex,
                            std::int16_t write) {
  const AppProfile& profile = G().profile;
  const QString label =
      GetLangText(write == kWriteSpeed ? profile.writeSpeedLabel : profile.readSpeedLabel) + u' ';
  // Must come before the unit and the index are chosen, as both depend on the medium; the caller
  // gets the code back through the reference.
  if (mediumCode == 0) mediumCode = static_cast<std::int16_t>(do_DiscIs());

  const std::int32_t unit = SingleSpeedOf(mediumCode);
  const std::int16_t index = isDvd(mediumCode) ? dvdIndex : cdIndex;
  const std::int32_t firstFactor = isDvd(mediumCode) ? kDvdFirstFactor : profile.cdSpeedFactorBase;
  // DVD index 3 gives 22 - 6 = 16x. A high index can bring the factor to 0 or below, which leaves
  // the drive at its maximum.
  const std::int32_t factor = index > 0 ? firstFactor - 2 * index : 0;
  const SpeedReader readSpeed = write == kWriteSpeed ? &do_GetWriteSpeed : &do_GetReadSpeed;

  do_SetDeviceSpeed(0, 0);
  std::int32_t speed = readSpeed();
  // With a DVD maximum of 22,160 kB/s (16x), index 4 (14x) sets 19,390 kB/s, while index 1 (20x)
  // changes nothing.
  if (factor > 0 && factor < speed / unit) {
    do_SetDeviceSpeed(factor * unit, factor * unit);
    speed = readSpeed();
  }
  // 8,467 kB/s on a CD is 19 above 48 * 176, so it shows as a whole factor; a remainder of 32 or
  // more shows one decimal.
  const QString factorText = speed % unit < kWholeFactorSlack ? FormatWholeOrEmpty(speed, unit)
                                                              : FormatOneDecimal(speed, unit);
  return label + factorText + QStringLiteral("x (") + FormatGrouped(speed / 100 * 100) +
         QStringLiteral(" KB/s)");
}

QString ReadSpeedList(std::int16_t mediumCode) { return speedList(mediumCode, &do_GetReadSpeed); }

QString WriteSpeedList(std::int16_t mediumCode) {
  return speedList(mediumCode, &do_GetWriteSpeed);
}

}  // namespace framework
