#pragma once
// One 80-bit SMPTE linear timecode frame. Bit k is bit (k mod 8) of byte (k / 8), least
// significant first, and goes out k-th. Bit 27 keeps the number of ones even in every format,
// so that each frame starts with the same level phase.
#include <cstdint>

#include "dsp/Smpte.h"

namespace Tikkat {

class LTCFrame {
 public:
  static constexpr int32_t kBits = 80;
  static constexpr int32_t kBytes = 10;
  static constexpr int32_t kDropFrameBit = 10;
  static constexpr int32_t kPolarityBit = 27;

  // 00:00:00:00 with the sync word and bit 27 set.
  LTCFrame();

  // Writes the four BCD fields (tens cut to their field width) and restores even parity;
  // every other bit stays.
  void SetTime(Smpte::HMSF label);
  void SetDropFrame(bool dropFrame);
  bool HasEvenParity() const;

  bool Bit(int32_t k) const { return (fBytes[k >> 3] >> (k & 7)) & 1; }
  const uint8_t* Bytes() const { return fBytes; }

 private:
  void InvertBit(int32_t k) { fBytes[k >> 3] ^= static_cast<uint8_t>(1u << (k & 7)); }

  uint8_t fBytes[kBytes];
};

}  // namespace Tikkat
