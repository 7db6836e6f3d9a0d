#include "dsp/LTCFrame.h"

#include <bit>

namespace Tikkat {

LTCFrame::LTCFrame() : fBytes{0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0xFC, 0xBF} {}

void LTCFrame::SetTime(Smpte::HMSF label) {
  // Units in the low nibble of an even byte, tens in the low bits of the next one.
  auto put = [this](int32_t byte, uint8_t value, uint8_t tensMask) {
    fBytes[byte] = static_cast<uint8_t>((fBytes[byte] & 0xF0) | (value % 10));
    fBytes[byte + 1] =
        static_cast<uint8_t>((fBytes[byte + 1] & ~tensMask) | ((value / 10) & tensMask));
  };
  put(0, label.fFrames, 0x03);
  put(2, label.fSeconds, 0x07);
  put(4, label.fMinutes, 0x07);
  put(6, label.fHours, 0x03);
  if (!HasEvenParity()) InvertBit(kPolarityBit);
}

void LTCFrame::SetDropFrame(bool dropFrame) {
  if (Bit(kDropFrameBit) == dropFrame) return;
  InvertBit(kDropFrameBit);
  InvertBit(kPolarityBit);
}

bool LTCFrame::HasEvenParity() const {
  int32_t ones = 0;
  for (uint8_t byte : fBytes) ones += std::popcount(byte);
  return (ones & 1) == 0;
}

}  // namespace Tikkat
