#include "core/com/HostText.h"

#include <cstring>

#include "core/util/ErrorHelpers.h"
#include "core/util/StringUtils.h"

void FillHostText(HostTextRecord& record, const WideString& text) {
  std::string utf8 = MakeStringFromWString(text, kEncodingUtf8);
  record.isUtf8 = 1;
  CopyUtf8Bounded(record.buffer, utf8.c_str(), record.capacity);
}

WideString ReadHostText(const HostTextRecord& record) {
  if (!record.buffer || record.capacity < 1) return {};
  size_t n = strnlen(record.buffer, static_cast<size_t>(record.capacity));
  return MakeWStringN(record.buffer, n, record.isUtf8 ? kEncodingUtf8 : kEncodingMacRoman);
}
