#include "core/bytes/ByteBuffers.h"

#include <cstring>
#include <stdexcept>

namespace ByteMarshal {

namespace {

// True when [offset, offset + len) lies in [0, limit).
bool Fits(int32_t offset, int32_t len, int64_t limit) {
  return offset >= 0 && len >= 0 && int64_t(offset) + int64_t(len) <= limit;
}

[[noreturn]] void ThrowSubscript() { throw std::out_of_range("invalid vector<T> subscript"); }

}  // namespace

// ---- ExternalReadableByteBuffer

ExternalReadableByteBuffer::ExternalReadableByteBuffer(const void* data, int32_t size)
    : fData(static_cast<const uint8_t*>(data)), fSize(size < 0 ? 0 : size) {}

int32_t ExternalReadableByteBuffer::GetCapacity() const { return fSize; }
int32_t ExternalReadableByteBuffer::GetSize() const { return fSize; }
const uint8_t* ExternalReadableByteBuffer::GetPointer(int32_t offset) const {
  return fData + offset;
}

void ExternalReadableByteBuffer::AboutToRead(int32_t offset, int32_t len) const {
  if (!Fits(offset, len, fSize))
    throw std::length_error("ByteMarshal::ExternalReadableByteBuffer::AboutToRead");
}

int32_t ExternalReadableByteBuffer::DoRead(int32_t offset, void* dst, int32_t len) const {
  if (!Fits(offset, len, fSize))
    throw std::length_error("ByteMarshal::ExternalReadableByteBuffer::DoRead");
  if (len > 0) std::memcpy(dst, fData + offset, size_t(len));
  return offset + len;
}

// ---- ExternalWritableByteBuffer

ExternalWritableByteBuffer::ExternalWritableByteBuffer(void* data, int32_t capacity)
    : fData(static_cast<uint8_t*>(data)), fCapacity(capacity < 0 ? 0 : capacity) {}

int32_t ExternalWritableByteBuffer::GetCapacity() const { return fCapacity; }
int32_t ExternalWritableByteBuffer::GetSize() const { return fMark; }
ByteBlock ExternalWritableByteBuffer::GetBytes() const { return ByteBlock(fData, fMark); }
uint8_t* ExternalWritableByteBuffer::GetPointer(int32_t offset) { return fData + offset; }

void ExternalWritableByteBuffer::AboutToWrite(int32_t offset, int32_t len) {
  if (!Fits(offset, len, fCapacity))
    throw std::length_error("ByteMarshal::ExternalWritableByteBuffer::AboutToWrite");
  if (offset + len > fMark) fMark = offset + len;
}

int32_t ExternalWritableByteBuffer::DoWrite(int32_t offset, const void* src, int32_t len) {
  if (!Fits(offset, len, fCapacity)) throw std::length_error("ExternalWritableByteBuffer::DoWrite");
  if (len > 0) std::memcpy(fData + offset, src, size_t(len));
  if (offset + len > fMark) fMark = offset + len;
  return offset + len;
}

// ---- InternalByteBuffer

InternalByteBuffer::InternalByteBuffer(int32_t size) : fBlock(size), fSize(fBlock.Size()) {}

int32_t InternalByteBuffer::GetCapacity() const { return fSize; }
int32_t InternalByteBuffer::GetSize() const { return fSize; }
ByteBlock InternalByteBuffer::GetBytes() const { return fBlock; }
const uint8_t* InternalByteBuffer::GetPointer(int32_t offset) const {
  return fBlock.Data() + offset;
}
uint8_t* InternalByteBuffer::GetPointer(int32_t offset) { return fBlock.Data() + offset; }

void InternalByteBuffer::AboutToRead(int32_t offset, int32_t len) const {
  if (!Fits(offset, len, fSize))
    throw std::length_error("ByteMarshal::InternalByteBuffer::AboutToRead");
}

int32_t InternalByteBuffer::DoRead(int32_t offset, void* dst, int32_t len) const {
  if (!Fits(offset, len, fSize)) throw std::length_error("ByteMarshal::InternalByteBuffer::DoRead");
  if (len > 0) std::memcpy(dst, fBlock.Data() + offset, size_t(len));
  return offset + len;
}

void InternalByteBuffer::AboutToWrite(int32_t offset, int32_t len) {
  if (!Fits(offset, len, fSize))
    throw std::length_error("ByteMarshal::InternalByteBuffer::AboutToWrite");
}

int32_t InternalByteBuffer::DoWrite(int32_t offset, const void* src, int32_t len) {
  if (!Fits(offset, len, fSize))
    throw std::length_error("ByteMarshal::InternalByteBuffer::DoWrite");
  if (len > 0) std::memcpy(fBlock.Data() + offset, src, size_t(len));
  return offset + len;
}

// ---- GrowableByteBuffer

GrowableByteBuffer::GrowableByteBuffer(int32_t reserve) {
  if (reserve > 0) fBytes.reserve(size_t(reserve));
}

int32_t GrowableByteBuffer::GetCapacity() const { return int32_t(0xFFFFFFFFu); }
int32_t GrowableByteBuffer::GetSize() const { return int32_t(fBytes.size()); }

ByteBlock GrowableByteBuffer::GetBytes() const {
  if (fBytes.empty()) ThrowSubscript();
  return ByteBlock(fBytes.data(), GetSize());
}

const uint8_t* GrowableByteBuffer::GetPointer(int32_t offset) const {
  if (offset < 0 || size_t(offset) >= fBytes.size()) ThrowSubscript();
  return fBytes.data() + offset;
}

uint8_t* GrowableByteBuffer::GetPointer(int32_t offset) {
  if (offset < 0 || size_t(offset) >= fBytes.size()) ThrowSubscript();
  return fBytes.data() + offset;
}

void GrowableByteBuffer::AboutToRead(int32_t offset, int32_t len) const {
  if (!Fits(offset, len, GetSize()))
    throw std::length_error("ByteMarshal::GrowableByteBuffer::AboutToRead");
}

int32_t GrowableByteBuffer::DoRead(int32_t offset, void* dst, int32_t len) const {
  if (!Fits(offset, len, GetSize()))
    throw std::length_error("ByteMarshal::GrowableByteBuffer::DoRead");
  if (len > 0) std::memcpy(dst, GetPointer(offset), size_t(len));
  return offset + len;
}

void GrowableByteBuffer::AboutToWrite(int32_t offset, int32_t len) {
  // The size stays a positive int32, so a write past 2 GiB is more than the vector may hold.
  if (!Fits(offset, len, INT32_MAX)) throw std::length_error("vector<T> too long");
  size_t needed = size_t(offset) + size_t(len);
  if (needed <= fBytes.size()) return;
  if (needed > fBytes.capacity()) {
    size_t grown = fBytes.capacity() + fBytes.capacity() / 2;
    fBytes.reserve(grown > needed ? grown : needed);
  }
  fBytes.resize(needed);
}

int32_t GrowableByteBuffer::DoWrite(int32_t offset, const void* src, int32_t len) {
  AboutToWrite(offset, len);
  if (len > 0) std::memcpy(GetPointer(offset), src, size_t(len));
  return offset + len;
}

}  // namespace ByteMarshal
