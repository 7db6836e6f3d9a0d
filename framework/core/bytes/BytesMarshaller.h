#pragma once
// One interface for reading, writing and counting: a type's serialising routine takes a
// BytesMarshaller& and calls Marshal on its fields in a fixed order, so the same routine
// defines the format for all three. Items travel in native (little-endian) order, unaligned
// and unframed; a string is a u32 byte length and its bytes (wide strings as UTF-8).
//
// A failed transfer throws and leaves the position where it was (a string read has already
// consumed its 4-byte length).
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/bytes/ByteBlock.h"
#include "core/bytes/ByteBuffers.h"
#include "win/WideString.h"

namespace ByteMarshal {

class BytesMarshaller {
 public:
  virtual ~BytesMarshaller() = default;

  virtual bool IsReader() const = 0;
  virtual int32_t GetPosition() const = 0;
  virtual void SetPosition(int32_t position) = 0;
  virtual int32_t Remaining() const = 0;

  virtual void Marshal(WideString& text);
  virtual void Marshal(std::string& text);
  virtual void Marshal(double* items, int32_t count) = 0;
  virtual void Marshal(float* items, int32_t count) = 0;
  virtual void Marshal(int64_t* items, int32_t count) = 0;
  virtual void Marshal(int32_t* items, int32_t count) = 0;
  virtual void Marshal(int16_t* items, int32_t count) = 0;
  virtual void Marshal(int8_t* items, int32_t count) = 0;
  virtual void Marshal(uint64_t* items, int32_t count) = 0;
  virtual void Marshal(uint32_t* items, int32_t count) = 0;
  virtual void Marshal(uint16_t* items, int32_t count) = 0;
  virtual void Marshal(uint8_t* items, int32_t count) = 0;
  virtual void Marshal(bool* items, int32_t count);

  // One item of any of the typed kinds.
  template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
  void Marshal(T& item) {
    Marshal(&item, 1);
  }

 protected:
  // count × width as a byte length; throws "BytesMarshaller" when it is negative or does not
  // fit in 32 bits.
  static int32_t ByteLength(int32_t count, int32_t width);
};

class BytesReader final : public BytesMarshaller {
 public:
  explicit BytesReader(const ReadableByteBuffer* buffer);
  using BytesMarshaller::Marshal;

  bool IsReader() const override { return true; }
  int32_t GetPosition() const override { return fPosition; }
  void SetPosition(int32_t position) override { fPosition = position; }
  int32_t Remaining() const override;

  void Marshal(WideString& text) override;
  void Marshal(std::string& text) override;
  void Marshal(double* items, int32_t count) override;
  void Marshal(float* items, int32_t count) override;
  void Marshal(int64_t* items, int32_t count) override;
  void Marshal(int32_t* items, int32_t count) override;
  void Marshal(int16_t* items, int32_t count) override;
  void Marshal(int8_t* items, int32_t count) override;
  void Marshal(uint64_t* items, int32_t count) override;
  void Marshal(uint32_t* items, int32_t count) override;
  void Marshal(uint16_t* items, int32_t count) override;
  void Marshal(uint8_t* items, int32_t count) override;

 private:
  void Transfer(void* items, int32_t count, int32_t width);
  const ReadableByteBuffer* fBuffer;
  int32_t fPosition = 0;
};

class BytesWriter final : public BytesMarshaller {
 public:
  explicit BytesWriter(WritableByteBuffer* buffer);
  using BytesMarshaller::Marshal;

  bool IsReader() const override { return false; }
  int32_t GetPosition() const override { return fPosition; }
  void SetPosition(int32_t position) override { fPosition = position; }
  int32_t Remaining() const override;

  void Marshal(double* items, int32_t count) override;
  void Marshal(float* items, int32_t count) override;
  void Marshal(int64_t* items, int32_t count) override;
  void Marshal(int32_t* items, int32_t count) override;
  void Marshal(int16_t* items, int32_t count) override;
  void Marshal(int8_t* items, int32_t count) override;
  void Marshal(uint64_t* items, int32_t count) override;
  void Marshal(uint32_t* items, int32_t count) override;
  void Marshal(uint16_t* items, int32_t count) override;
  void Marshal(uint8_t* items, int32_t count) override;

 private:
  void Transfer(const void* items, int32_t count, int32_t width);
  WritableByteBuffer* fBuffer;
  int32_t fPosition = 0;
};

namespace details {

// Counts the bytes a routine would write; touches no buffer.
class BytesCounter final : public BytesMarshaller {
 public:
  BytesCounter() = default;
  using BytesMarshaller::Marshal;

  bool IsReader() const override { return false; }
  int32_t GetPosition() const override { return fCount; }
  void SetPosition(int32_t position) override { fCount = position; }
  int32_t Remaining() const override { return int32_t(0xFFFFFFFFu); }

  void Marshal(std::string& text) override;
  void Marshal(double* items, int32_t count) override;
  void Marshal(float* items, int32_t count) override;
  void Marshal(int64_t* items, int32_t count) override;
  void Marshal(int32_t* items, int32_t count) override;
  void Marshal(int16_t* items, int32_t count) override;
  void Marshal(int8_t* items, int32_t count) override;
  void Marshal(uint64_t* items, int32_t count) override;
  void Marshal(uint32_t* items, int32_t count) override;
  void Marshal(uint16_t* items, int32_t count) override;
  void Marshal(uint8_t* items, int32_t count) override;
  void Marshal(bool* items, int32_t count) override;

 private:
  void Add(int64_t bytes);
  int32_t fCount = 0;
};

}  // namespace details

// Value to bytes in two passes: count, then write into a block of exactly that size.
template <typename Routine>
ByteBlock MarshalToBytes(Routine&& routine) {
  details::BytesCounter counter;
  routine(static_cast<BytesMarshaller&>(counter));
  ByteBlock block(counter.GetPosition());
  if (block.Size() > 0) {
    ExternalWritableByteBuffer buffer(block.Data(), block.Size());
    BytesWriter writer(&buffer);
    routine(static_cast<BytesMarshaller&>(writer));
  }
  return block;
}

// Bytes to value: a reader over the bytes, handed to the routine.
template <typename Routine>
void MarshalFromBytes(const void* bytes, int32_t size, Routine&& routine) {
  ExternalReadableByteBuffer buffer(bytes, size);
  BytesReader reader(&buffer);
  routine(static_cast<BytesMarshaller&>(reader));
}

// One scalar as its 8 little-endian bytes, and back (a block of any other size throws).
ByteBlock DoubleToBytes(double value);
double BytesToDouble(const ByteBlock& block);

}  // namespace ByteMarshal
