#pragma once
// Byte buffers the marshallers run over. A buffer keeps no position of its own: positions
// belong to the marshallers, and several may share one buffer. Sizes, offsets and lengths
// are signed 32-bit; every check is done in 64-bit so offset + len cannot wrap, and a
// negative offset or length never passes.
#include <cstdint>
#include <vector>

#include "core/bytes/ByteBlock.h"

namespace ByteMarshal {

class ByteBuffer {
 public:
  virtual ~ByteBuffer() = default;
};

class ReadableByteBuffer : public virtual ByteBuffer {
 public:
  virtual int32_t GetCapacity() const = 0;
  virtual int32_t GetSize() const = 0;
  virtual const uint8_t* GetPointer(int32_t offset) const = 0;
  // Throws std::length_error unless len bytes at offset lie inside the buffer.
  virtual void AboutToRead(int32_t offset, int32_t len) const = 0;
  // Checks as AboutToRead, copies, answers offset + len.
  virtual int32_t DoRead(int32_t offset, void* dst, int32_t len) const = 0;
};

class WritableByteBuffer : public virtual ByteBuffer {
 public:
  virtual int32_t GetCapacity() const = 0;
  virtual int32_t GetSize() const = 0;
  virtual ByteBlock GetBytes() const = 0;  // a copy of the first GetSize bytes
  virtual uint8_t* GetPointer(int32_t offset) = 0;
  // Makes or checks room for len bytes at offset; throws when there is none.
  virtual void AboutToWrite(int32_t offset, int32_t len) = 0;
  virtual int32_t DoWrite(int32_t offset, const void* src, int32_t len) = 0;
};

// Caller memory, read only and not owned.
class ExternalReadableByteBuffer : public ReadableByteBuffer {
 public:
  ExternalReadableByteBuffer(const void* data, int32_t size);
  int32_t GetCapacity() const override;
  int32_t GetSize() const override;
  const uint8_t* GetPointer(int32_t offset) const override;
  void AboutToRead(int32_t offset, int32_t len) const override;
  int32_t DoRead(int32_t offset, void* dst, int32_t len) const override;

 private:
  const uint8_t* fData;
  int32_t fSize;
};

// Caller memory of a fixed capacity; the size is the high-water mark of writes.
class ExternalWritableByteBuffer : public WritableByteBuffer {
 public:
  ExternalWritableByteBuffer(void* data, int32_t capacity);
  int32_t GetCapacity() const override;
  int32_t GetSize() const override;
  ByteBlock GetBytes() const override;
  uint8_t* GetPointer(int32_t offset) override;
  void AboutToWrite(int32_t offset, int32_t len) override;
  int32_t DoWrite(int32_t offset, const void* src, int32_t len) override;

 private:
  uint8_t* fData;
  int32_t fMark = 0;
  int32_t fCapacity;
};

// An owned, zero-filled block of a size fixed at construction.
class InternalByteBuffer : public ReadableByteBuffer, public WritableByteBuffer {
 public:
  explicit InternalByteBuffer(int32_t size);
  int32_t GetCapacity() const override;
  int32_t GetSize() const override;
  ByteBlock GetBytes() const override;
  const uint8_t* GetPointer(int32_t offset) const override;
  uint8_t* GetPointer(int32_t offset) override;
  void AboutToRead(int32_t offset, int32_t len) const override;
  int32_t DoRead(int32_t offset, void* dst, int32_t len) const override;
  void AboutToWrite(int32_t offset, int32_t len) override;
  int32_t DoWrite(int32_t offset, const void* src, int32_t len) override;

 private:
  ByteBlock fBlock;
  int32_t fSize;
};

// An owned vector that grows to whatever a write needs; its capacity is unbounded
// (0xFFFFFFFF). Pointer accesses are checked against the size.
class GrowableByteBuffer : public ReadableByteBuffer, public WritableByteBuffer {
 public:
  explicit GrowableByteBuffer(int32_t reserve = 0);
  int32_t GetCapacity() const override;
  int32_t GetSize() const override;
  ByteBlock GetBytes() const override;
  const uint8_t* GetPointer(int32_t offset) const override;
  uint8_t* GetPointer(int32_t offset) override;
  void AboutToRead(int32_t offset, int32_t len) const override;
  int32_t DoRead(int32_t offset, void* dst, int32_t len) const override;
  void AboutToWrite(int32_t offset, int32_t len) override;
  int32_t DoWrite(int32_t offset, const void* src, int32_t len) override;

 private:
  std::vector<uint8_t> fBytes;
};

}  // namespace ByteMarshal
