#include "vst3/Uid.h"

#include <algorithm>

namespace VST3 {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

UID::UID(const char* tuid) : fBytes{} {
  if (tuid) std::copy_n(tuid, 16, fBytes.begin());
}

UID UID::FromWords(Steinberg::uint32 a, Steinberg::uint32 b, Steinberg::uint32 c,
                   Steinberg::uint32 d) {
  Steinberg::InterfaceId id(a, b, c, d);
  return UID(id.bytes);
}

std::optional<UID> UID::FromString(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  UID uid;
  for (size_t i = 0; i < 16; ++i) {
    int high = HexValue(text[2 * i]);
    int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    uid.fBytes[i] = static_cast<char>(high << 4 | low);
  }
  return uid;
}

std::string UID::toString() const {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(32, '0');
  for (size_t i = 0; i < 16; ++i) {
    auto byte = static_cast<unsigned char>(fBytes[i]);
    text[2 * i] = kDigits[byte >> 4];
    text[2 * i + 1] = kDigits[byte & 0x0F];
  }
  return text;
}

bool UID::isZero() const {
  return std::all_of(fBytes.begin(), fBytes.end(), [](char b) { return b == 0; });
}

void UID::copyTo(Steinberg::TUID out) const { std::copy(fBytes.begin(), fBytes.end(), out); }

}  // namespace VST3
