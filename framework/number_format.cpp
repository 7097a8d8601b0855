#include "framework/number_format.h"

#include <QLocale>

namespace framework {
namespace {

QLocale groupingLocale() {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale;
}

}  // namespace

QString FormatGrouped(std::int64_t value) {
  return groupingLocale().toString(static_cast<qlonglong>(value));
}

std::int64_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t magnitude = numerator < 0 ? -numerator : numerator;
  const std::int64_t rounded = (2 * magnitude + denominator) / (2 * denominator);
  return numerator < 0 ? -rounded : rounded;
}

QString FormatOneDecimal(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t tenths = RoundedQuotient(numerator * 10, denominator);
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  const QLocale locale = groupingLocale();
  QString text = tenths < 0 ? locale.negativeSign() : QString();
  if (magnitude >= 10) text += locale.toString(static_cast<qlonglong>(magnitude / 10));
  return text + locale.decimalPoint() + QString::number(magnitude % 10);
}

QString FormatWholeOrEmpty(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t whole = RoundedQuotient(numerator, denominator);
  return whole == 0 ? QString() : QString::number(whole);
}

}  // namespace framework
