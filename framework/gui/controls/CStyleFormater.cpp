#include "gui/controls/CStyleFormater.h"

#include <cstring>

#include "core/util/CLocaleScope.h"
#include "core/util/StringUtils.h"
#include "win/CodePage.h"

WideString CStyleFormater::Format(double value) const {
  char buffer[100] = {};
  {
    CLocaleScope c;  // a host's decimal comma must not reach the readouts
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    FormatString(buffer, sizeof buffer, fFormat.c_str(), value);
#pragma GCC diagnostic pop
  }
  // A cut at the buffer's end may split a character: leave the partial bytes out.
  size_t length = std::strlen(buffer);
  size_t lead = length;
  while (lead > 0 && (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0) {
    const auto c = static_cast<unsigned char>(buffer[lead - 1]);
    const size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length - (lead - 1) < need) length = lead - 1;
  }
  WideString out;
  win::NarrowToWide(buffer, static_cast<int>(length), out, win::CP_UTF8);
  return out;
}
