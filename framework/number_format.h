#pragma once
// Numbers as the programs' texts show them, with the locale's separators (QLocale()).
// Rounding is half away from zero, as the texts of older list files were rounded.
#include <QString>
#include <cstdint>

namespace framework {

/// "###,###,###,##0": grouped, at least one digit.
QString FormatGrouped(std::int64_t value);

/// `numerator / denominator` (denominator > 0) rounded to a whole number, half away from zero.
std::int64_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator);

/// "###,###,###,###.0" (and "###.0") of numerator / denominator: grouped whole part, one
/// decimal; a whole part of 0 is left out (".5"), as the pattern has no compulsory digit.
QString FormatOneDecimal(std::int64_t numerator, std::int64_t denominator);

/// "###" of numerator / denominator: rounded whole number; empty for 0.
QString FormatWholeOrEmpty(std::int64_t numerator, std::int64_t denominator);

}  // namespace framework
