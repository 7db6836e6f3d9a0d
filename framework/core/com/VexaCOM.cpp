#include "core/com/VexaCOM.h"

#include <cctype>
#include <new>

namespace VexaCOM {

void RefCountedUUIDBytes::CopyOutAndRelease(uint8_t out[16]) {
  std::memcpy(out, bytes, 16);
  ReleaseUUID(this);
}

bool UUIDEquals(const void* a, const void* b) {
  uint32_t wa[4], wb[4];
  std::memcpy(wa, a, 16);
  std::memcpy(wb, b, 16);
  return wa[0] == wb[0] && wa[1] == wb[1] && wa[2] == wb[2] && wa[3] == wb[3];
}

void AddRefUUID(RefCountedUUIDBytes* p) { ++p->refCount; }

void ReleaseUUID(RefCountedUUIDBytes* p) {
  if (--p->refCount == 0) delete p;
}

UUIDPtr MakeUUID(const uint8_t bytes[16]) {
  auto* p = new RefCountedUUIDBytes;
  std::memcpy(p->bytes, bytes, 16);
  p->refCount = 1;
  return UUIDPtr(p);
}

UUIDPtr MakeUUID(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6,
                 uint8_t b7, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11, uint8_t b12,
                 uint8_t b13, uint8_t b14, uint8_t b15) {
  const uint8_t b[16] = {b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15};
  return MakeUUID(b);
}

bool ParseUUIDText(const char* text, uint8_t out[16]) {
  if (!text) return false;
  const char* p = text;
  bool braced = *p == '{';
  if (braced) ++p;
  static const int kGroups[5] = {8, 4, 4, 4, 12};
  int n = 0;
  for (int g = 0; g < 5; ++g) {
    if (g > 0 && *p++ != '-') return false;
    for (int i = 0; i < kGroups[g]; i += 2) {
      auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
      };
      int hi = hex(p[0]);
      int lo = hi < 0 ? -1 : hex(p[1]);
      if (hi < 0 || lo < 0) return false;
      out[n++] = static_cast<uint8_t>(hi * 16 + lo);
      p += 2;
    }
  }
  if (braced && *p++ != '}') return false;
  return *p == '\0';
}

UUIDPtr MakeUUIDFromText(const char* text) {
  uint8_t b[16];
  if (!ParseUUIDText(text, b)) return UUIDPtr();
  return MakeUUID(b);
}

}  // namespace VexaCOM
