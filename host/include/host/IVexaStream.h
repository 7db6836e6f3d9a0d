#pragma once
// The host's positioned byte stream with typed reads and writes. Items are little-endian,
// unaligned and untagged; a C string ends with one zero byte; a double as text is "%.16g".
// Operations that can fail take an error block first and report failures only there (code
// 13 for a position or read beyond the data); nothing throws across this interface.
#include <cstdint>

#include "core/com/ErrorInfo.h"
#include "core/com/VexaCOM.h"

namespace vexauuidtext {
constexpr const char* kVexaStream = "{D2D24AC0-E14B-11D6-982D-000393BB858C}";
}

class IVexaStream : public VexaCOM::IVexaUnknown {
 public:
  virtual void Open(VexaErrorInfo* error, int32_t mode) = 0;  // 2 opens for writing; rewinds
  virtual void Close(VexaErrorInfo* error) = 0;
  virtual int32_t GetMode() = 0;
  virtual bool AtEnd() = 0;
  virtual int32_t GetPosition(VexaErrorInfo* error) = 0;
  virtual int32_t GetSize(VexaErrorInfo* error) = 0;
  virtual void SetPosition(VexaErrorInfo* error, int32_t position) = 0;
  virtual void SetSize(VexaErrorInfo* error, int32_t size) = 0;
  virtual void WriteBytes(VexaErrorInfo* error, const void* source, int32_t length) = 0;
  virtual void WriteCString(VexaErrorInfo* error, const char* text) = 0;
  virtual void WritePString(VexaErrorInfo* error, const uint8_t* lengthAndText) = 0;
  virtual void WriteInt8(VexaErrorInfo* error, int8_t value) = 0;
  virtual void WriteUInt8(VexaErrorInfo* error, uint8_t value) = 0;
  virtual void WriteInt16(VexaErrorInfo* error, int16_t value) = 0;
  virtual void WriteInt32(VexaErrorInfo* error, int32_t value) = 0;
  virtual void WriteInt64(VexaErrorInfo* error, int64_t value) = 0;
  virtual void WriteDoubleText(VexaErrorInfo* error, double value) = 0;
  virtual void WriteDouble(VexaErrorInfo* error, double value) = 0;
  virtual void ReadBytes(VexaErrorInfo* error, void* destination, int32_t length) = 0;
  // Stores at most capacity - 1 characters and a zero; always consumes the whole string.
  virtual void ReadCString(VexaErrorInfo* error, char* destination, int32_t capacity) = 0;
  virtual void ReadPString(VexaErrorInfo* error, uint8_t* destination) = 0;
  // Narrow items come back zero-extended; callers sign-extend where they need to.
  virtual int32_t ReadInt8(VexaErrorInfo* error) = 0;
  virtual int32_t ReadUInt8(VexaErrorInfo* error) = 0;
  virtual int32_t ReadInt16(VexaErrorInfo* error) = 0;
  virtual int32_t ReadInt32(VexaErrorInfo* error) = 0;
  virtual int64_t ReadInt64(VexaErrorInfo* error) = 0;
  virtual double ReadDoubleText(VexaErrorInfo* error) = 0;
  virtual double ReadDouble(VexaErrorInfo* error) = 0;

 protected:
  virtual ~IVexaStream() = default;
};
