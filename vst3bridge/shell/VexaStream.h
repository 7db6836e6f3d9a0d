#pragma once
// The bridge's typed stream: a reference-counted front (`IVexaStream`) over a shared backing;
// the memory backing is a buffer that grows in whole steps of 16 KiB and never shrinks. Every
// operation that can fail takes an error record and reports only there (code 13: a read or a
// position beyond the data, a length that is negative or carries the position past the int32
// range, or a buffer that cannot grow); nothing throws.
#include <cstdint>
#include <memory>

#include "host/IVexaStream.h"
#include "shell/ObjectModel.h"

class StreamBacking {
 public:
  virtual ~StreamBacking() = default;
  virtual void Write(VexaErrorInfo* error, const void* source, int32_t length) = 0;
  virtual void Read(VexaErrorInfo* error, void* destination, int32_t length) = 0;
  virtual int32_t GetMode() = 0;
  virtual void SetMode(int32_t mode) = 0;
  virtual int32_t GetPosition() = 0;
  virtual void SetPosition(VexaErrorInfo* error, int32_t position) = 0;
  virtual int32_t GetSize() = 0;
  virtual void SetSize(VexaErrorInfo* error, int32_t size) = 0;
};

class MemoryStreamBacking final : public StreamBacking {
 public:
  static constexpr int32_t kExpandSize = 0x4000;
  MemoryStreamBacking();  // the first 16 KiB from the C heap
  ~MemoryStreamBacking() override;
  MemoryStreamBacking(const MemoryStreamBacking&) = delete;
  MemoryStreamBacking& operator=(const MemoryStreamBacking&) = delete;

  void Write(VexaErrorInfo* error, const void* source, int32_t length) override;
  void Read(VexaErrorInfo* error, void* destination, int32_t length) override;
  int32_t GetMode() override { return fMode; }
  void SetMode(int32_t mode) override { fMode = mode; }
  int32_t GetPosition() override { return fPosition; }
  void SetPosition(VexaErrorInfo* error, int32_t position) override;
  int32_t GetSize() override { return fLogicalSize; }
  void SetSize(VexaErrorInfo* error, int32_t size) override;

  const uint8_t* Data() const { return fData; }
  int32_t PhysicalSize() const { return fPhysicalSize; }

 private:
  // Grows in whole steps to hold `newSize` bytes; the bytes added, 0 (record filled) on failure.
  int32_t Expand(VexaErrorInfo* error, int64_t newSize);

  uint8_t* fData = nullptr;
  int32_t fExpandSize = kExpandSize;
  int32_t fPhysicalSize = 0;
  int32_t fLogicalSize = 0;
  int32_t fPosition = 0;
  int32_t fMode = 0;
};

std::shared_ptr<MemoryStreamBacking> MakeMemoryStreamBacking();

// Fills `error` as the stream backings do: the bridge's name, code 13.
void FillStreamError(VexaErrorInfo* error);

class VexaStream final : public bridge::HostObject<IVexaStream, bridge::kVexaStreamIID> {
 public:
  explicit VexaStream(std::shared_ptr<StreamBacking> backing);
  // A new stream over a new memory backing, with one reference.
  static VexaStream* CreateInMemory();

  void Open(VexaErrorInfo* error, int32_t mode) override;  // sets the mode, rewinds
  void Close(VexaErrorInfo* error) override;
  int32_t GetMode() override { return fBacking->GetMode(); }
  bool AtEnd() override { return fBacking->GetSize() == fBacking->GetPosition(); }
  int32_t GetPosition(VexaErrorInfo*) override { return fBacking->GetPosition(); }
  int32_t GetSize(VexaErrorInfo*) override { return fBacking->GetSize(); }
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

  StreamBacking& Backing() { return *fBacking; }

 private:
  ~VexaStream() override = default;
  std::shared_ptr<StreamBacking> fBacking;
};
