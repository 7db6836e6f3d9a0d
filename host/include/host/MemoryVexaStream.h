#pragma once
// The host's in-memory stream: what the host hands plug-ins for settings and presets.
#include <cstdint>
#include <vector>

#include "host/IVexaStream.h"

namespace vexahost {

class __attribute__((visibility("default"))) MemoryVexaStream final : public IVexaStream {
 public:
  // A new stream with one reference, empty or holding a copy of the bytes.
  static MemoryVexaStream* Create();
  static MemoryVexaStream* Create(const void* bytes, int32_t size);

  int32_t QueryInterface(const void* iid, void** out) override;
  int32_t AddRef() override;
  int32_t Release() override;

  void Open(VexaErrorInfo* error, int32_t mode) override;
  void Close(VexaErrorInfo* error) override;
  int32_t GetMode() override;
  bool AtEnd() override;
  int32_t GetPosition(VexaErrorInfo* error) override;
  int32_t GetSize(VexaErrorInfo* error) override;
  void SetPosition(VexaErrorInfo* error, int32_t position) override;
  void SetSize(VexaErrorInfo* error, int32_t size) override;
  void WriteBytes(VexaErrorInfo* error, const void* source, int32_t length) override;
  void WriteCString(VexaErrorInfo* error, const char* text) override;
  void WritePString(VexaErrorInfo* error, const uint8_t* lengthAndText) override;
  void WriteInt8(VexaErrorInfo* error, int8_t value) override;
  void WriteUInt8(VexaErrorInfo* error, uint8_t value) override;
  void WriteInt16(VexaErrorInfo* error, int16_t value) override;
  void WriteInt32(VexaErrorInfo* error, int32_t value) override;
  void WriteInt64(VexaErrorInfo* error, int64_t value) override;
  void WriteDoubleText(VexaErrorInfo* error, double value) override;
  void WriteDouble(VexaErrorInfo* error, double value) override;
  void ReadBytes(VexaErrorInfo* error, void* destination, int32_t length) override;
  void ReadCString(VexaErrorInfo* error, char* destination, int32_t capacity) override;
  void ReadPString(VexaErrorInfo* error, uint8_t* destination) override;
  int32_t ReadInt8(VexaErrorInfo* error) override;
  int32_t ReadUInt8(VexaErrorInfo* error) override;
  int32_t ReadInt16(VexaErrorInfo* error) override;
  int32_t ReadInt32(VexaErrorInfo* error) override;
  int64_t ReadInt64(VexaErrorInfo* error) override;
  double ReadDoubleText(VexaErrorInfo* error) override;
  double ReadDouble(VexaErrorInfo* error) override;

  // The host's own view, without an error block.
  int32_t GetPosition() const { return fPosition; }
  int32_t GetSize() const { return int32_t(fBytes.size()); }
  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  int32_t RefCount() const { return fRefCount; }

 private:
  MemoryVexaStream() = default;
  ~MemoryVexaStream() override = default;
  bool Fail(VexaErrorInfo* error);  // code 13
  bool Take(VexaErrorInfo* error, void* destination, int32_t length);

  std::vector<uint8_t> fBytes;
  int32_t fPosition = 0;
  int32_t fMode = 0;
  int32_t fRefCount = 1;
};

}  // namespace vexahost
