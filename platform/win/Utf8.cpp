#include "win/Utf8.h"

namespace win {

std::string ToUtf8(WideStringView text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf16CodePoint c = DecodeUtf16(text.data(), text.size(), i);
    AppendUtf8(c.value, out);
    i += c.units;
  }
  return out;
}

}  // namespace win
