#include "NumberText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/util/CLocaleScope.h"
#include "core/util/StringUtils.h"

namespace VEXA_QXR_Lumora {

bool IsNumberFormat(const char* format) {
  if (!format) return false;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      ++p;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    if (*p == 'l') ++p;
    if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
    if (++conversions > 1) return false;
  }
  return true;
}

std::string PrintNumber(const char* format, double value, size_t bufferSize) {
  if (bufferSize == 0) return {};
  std::vector<char> buffer(bufferSize, '\0');
  {
    CLocaleScope c;
    FormatString(buffer.data(), bufferSize, IsNumberFormat(format) ? format : "%g", value);
  }
  return std::string(buffer.data());
}

WideString PrintNumberText(const char* format, double value, size_t bufferSize) {
  return MakeWStringFromString(PrintNumber(format, value, bufferSize), kEncodingUtf8);
}

}  // namespace VEXA_QXR_Lumora
