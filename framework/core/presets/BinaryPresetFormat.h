#pragma once
// The payload inside every native preset: 'bnry', version 1, product code, preset sub-code,
// a section length S, then S bytes of records (parameter id, value length L, L bytes). All
// numbers are 32-bit little-endian. The maker code is not stored.
#include <cstdint>
#include <memory>

#include "core/bytes/ByteBuffers.h"
#include "core/bytes/BytesMarshaller.h"
#include "core/presets/PresetFormat.h"

namespace VexaPluginFramework {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 |
         uint32_t(uint8_t(d));
}

constexpr uint32_t kBinaryFormatCode = MakeFourCC('b', 'n', 'r', 'y');
constexpr uint32_t kMakerCode = MakeFourCC('V', 'e', 'x', 'a');

class BinaryPresetFormat : public PresetFormat {
 public:
  uint32_t FormatCode() const override { return kBinaryFormatCode; }
  int32_t FormatVersion() const override { return 1; }
  // True for a 'bnry' version-1 payload: its product code, and the framework's maker code.
  bool ReadPayloadInfo(const void* payload, int32_t size, uint32_t& product,
                       uint32_t& maker) const override;
  std::unique_ptr<PresetWriter> NewWriter(uint32_t product, uint32_t subCode) const override;
  std::unique_ptr<PresetReader> NewReader(uint32_t product, uint32_t subCode) const override;
};

class BinaryPresetWriter : public PresetWriter {
 public:
  BinaryPresetWriter(uint32_t product, uint32_t subCode);
  void AddParam(const ParamStore& store) override;
  void TakeBytes(ByteBlock& out) override;  // patches the section length

 private:
  ByteMarshal::GrowableByteBuffer fBuffer;
  ByteMarshal::BytesWriter fWriter;
  int32_t fLengthPosition;
  int32_t fSectionStart;
};

// Records are applied in payload order (a later record of an id replaces the earlier one's
// bytes). A section or record length that is negative or reaches past its container ends
// the read with "VexaPluginFramework::BinaryPresetReader::Read"; stores made before stay.
class BinaryPresetReader : public PresetReader {
 public:
  BinaryPresetReader(uint32_t product, uint32_t subCode) : fProduct(product), fSubCode(subCode) {}
  bool CanRead(const void* payload, int32_t size) override;
  void Read(const void* payload, int32_t size, ParamStoreMgr& target) override;

 private:
  uint32_t fProduct;
  uint32_t fSubCode;
};

}  // namespace VexaPluginFramework
