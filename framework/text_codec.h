#pragma once
// Bytes from files that may have been written elsewhere: UTF-8, or a legacy code page.
#include <QString>
#include <string_view>

namespace framework {

bool IsValidUtf8(std::string_view bytes);

/// `bytes` in the code page `codePage` (an iconv name such as "CP932") as text. A byte that
/// does not decode becomes U+FFFD; an incomplete sequence at the end is dropped.
QString DecodeCodePage(std::string_view bytes, const char* codePage);

}  // namespace framework
