#include "framework/number_format.h"

#include <QLocale>

namespace framework {
namespace {

QLocale groupingLocale() {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale;
}

// Sizes near the type's limit (a corrupt catalogue gives them) are rounded without doubling or
// scaling the numerator, which would overflow.
std::uint64_t MagnitudeOf(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

/// Whether the remainder `rest` of a division by `denominator` rounds the quotient up.
bool RoundsUp(std::uint64_t rest, std::uint64_t denominator) { return rest >= denominator - rest; }

}  // namespace

QString FormatGrouped(std::int64_t value) {
  return groupingLocale().toString(static_cast<qlonglong>(value));
}

std::int64_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
  const std::uint64_t magnitude = MagnitudeOf(numerator);
  const auto divisor = static_cast<std::uint64_t>(denominator);
  const std::uint64_t rounded =
      magnitude / divisor + (RoundsUp(magnitude % divisor, divisor) ? 1 : 0);
  const auto result = static_cast<std::int64_t>(rounded);
  return numerator < 0 ? -result : result;
}

QString FormatOneDecimal(std::int64_t numerator, std::int64_t denominator) {
  const std::uint64_t magnitude = MagnitudeOf(numerator);
  const auto divisor = static_cast<std::uint64_t>(denominator);
  std::uint64_t whole = magnitude / divisor;
  // rest * 10 stays below ten times the denominator: no overflow for any size unit.
  const std::uint64_t scaledRest = magnitude % divisor * 10;
  std::uint64_t tenth = scaledRest / divisor + (RoundsUp(scaledRest % divisor, divisor) ? 1 : 0);
  if (tenth == 10) {
    ++whole;
    tenth = 0;
  }
  const QLocale locale = groupingLocale();
  QString text = numerator < 0 && (whole > 0 || tenth > 0) ? locale.negativeSign() : QString();
  if (whole > 0) text += locale.toString(static_cast<qulonglong>(whole));
  return text + locale.decimalPoint() + QString::number(tenth);
}

QString FormatWholeOrEmpty(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t whole = RoundedQuotient(numerator, denominator);
  return whole == 0 ? QString() : QString::number(whole);
}

}  // namespace framework
