/*
 * Tests bytes for valid UTF-8 and turns bytes in a legacy code page into text by way of iconv. The
 * iconv handle is closed on every path out of DecodeCodePage by its owning pointer.
 */
#include "framework/text_codec.h"

#include <iconv.h>

#include <QStringDecoder>
#include <cerrno>
#include <memory>
#include <vector>

namespace framework {
namespace {

struct IconvClose {
  void operator()(iconv_t* handle) const {
    iconv_close(*handle);
    delete handle;
  }
};
using IconvPtr = std::unique_ptr<iconv_t, IconvClose>;

IconvPtr openToUtf8(const char* codePage) {
  const iconv_t handle = iconv_open("UTF-8", codePage);
  // iconv_open reports failure as -1, not as null; this turns it into a null pointer the caller
  // can test.
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return IconvPtr(new iconv_t(handle));
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  // Stateless, so that a sequence cut off at the end counts as an error and is not held back for a
  // further call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(QByteArrayView(bytes.data(), bytes.size()));
  return !decoder.hasError();
}

QString DecodeCodePage(std::string_view bytes, const char* codePage) {
  const IconvPtr converter = openToUtf8(codePage);
  // Latin-1 has a character for every byte, so an unknown code page still gives text.
  if (!converter) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  std::string out;
  // Four output bytes per input byte, and never zero: 10 bytes get a chunk of 56.
  std::vector<char> chunk(4 * bytes.size() + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outAt = chunk.data();
    std::size_t outLeft = chunk.size();
    const std::size_t result = iconv(*converter, &in, &inLeft, &outAt, &outLeft);
    out.append(chunk.data(), static_cast<std::size_t>(outAt - chunk.data()));
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno == EINVAL) break;  // an incomplete character at the end
    if (errno == EILSEQ) {
      out += "\xEF\xBF\xBD";
      // iconv stops at the bad byte, so it must be stepped over or the loop would not end.
      ++in;
      --inLeft;
    }
    // E2BIG: go round again with the rest.
  }
  return QString::fromStdString(out);
}

}  // namespace framework
