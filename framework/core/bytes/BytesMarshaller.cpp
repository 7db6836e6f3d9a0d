#include "core/bytes/BytesMarshaller.h"

#include <cstring>
#include <stdexcept>

#include "core/text/UtfConvert.h"

namespace ByteMarshal {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "items are copied as they lie in memory");

int32_t BytesMarshaller::ByteLength(int32_t count, int32_t width) {
  int64_t bytes = int64_t(count) * width;
  if (count < 0 || bytes > INT32_MAX) throw std::length_error("BytesMarshaller");
  return int32_t(bytes);
}

void BytesMarshaller::Marshal(bool* items, int32_t count) {
  static_assert(sizeof(bool) == 1);
  Marshal(reinterpret_cast<uint8_t*>(items), count);
}

// Writer and counter: UTF-16 to UTF-8, then the narrow form. The reader overrides this.
void BytesMarshaller::Marshal(WideString& text) {
  std::string utf8;
  Utf16ToUtf8(text.data(), text.size(), utf8);
  Marshal(utf8);
}

// Writer: the length, then the bytes (none for an empty string). Length and bytes go as one
// transfer so that a write without room moves nothing. Reader and counter override this.
void BytesMarshaller::Marshal(std::string& text) {
  if (text.size() > size_t(INT32_MAX - 4)) throw std::length_error("BytesMarshaller");
  uint32_t length = uint32_t(text.size());
  if (length == 0) {
    Marshal(&length, 1);
    return;
  }
  std::string framed(4 + text.size(), '\0');
  std::memcpy(framed.data(), &length, 4);
  std::memcpy(framed.data() + 4, text.data(), text.size());
  Marshal(reinterpret_cast<uint8_t*>(framed.data()), int32_t(framed.size()));
}

// ---- BytesReader

BytesReader::BytesReader(const ReadableByteBuffer* buffer) : fBuffer(buffer) {}

int32_t BytesReader::Remaining() const {
  return int32_t(uint32_t(fBuffer->GetSize()) - uint32_t(fPosition));
}

void BytesReader::Transfer(void* items, int32_t count, int32_t width) {
  int32_t bytes = ByteLength(count, width);
  fBuffer->AboutToRead(fPosition, bytes);
  if (bytes > 0) std::memcpy(items, fBuffer->GetPointer(fPosition), size_t(bytes));
  fPosition += bytes;
}

void BytesReader::Marshal(std::string& text) {
  uint32_t length = 0;
  Marshal(&length, 1);
  if (length == 0) {
    text.clear();
    return;
  }
  if (length > uint32_t(Remaining())) throw std::length_error("BytesMarshaller");
  std::string bytes(length, '\0');
  Marshal(reinterpret_cast<uint8_t*>(bytes.data()), int32_t(length));
  text = std::move(bytes);
}

void BytesReader::Marshal(WideString& text) {
  std::string utf8;
  Marshal(utf8);
  Utf8ToUtf16(utf8.data(), utf8.size(), text);
}

#define VEXA_TYPED_TRANSFERS(Class)                                                  \
  void Class::Marshal(double* items, int32_t count) { Transfer(items, count, 8); }   \
  void Class::Marshal(float* items, int32_t count) { Transfer(items, count, 4); }    \
  void Class::Marshal(int64_t* items, int32_t count) { Transfer(items, count, 8); }  \
  void Class::Marshal(int32_t* items, int32_t count) { Transfer(items, count, 4); }  \
  void Class::Marshal(int16_t* items, int32_t count) { Transfer(items, count, 2); }  \
  void Class::Marshal(int8_t* items, int32_t count) { Transfer(items, count, 1); }   \
  void Class::Marshal(uint64_t* items, int32_t count) { Transfer(items, count, 8); } \
  void Class::Marshal(uint32_t* items, int32_t count) { Transfer(items, count, 4); } \
  void Class::Marshal(uint16_t* items, int32_t count) { Transfer(items, count, 2); } \
  void Class::Marshal(uint8_t* items, int32_t count) { Transfer(items, count, 1); }

VEXA_TYPED_TRANSFERS(BytesReader)

// ---- BytesWriter

BytesWriter::BytesWriter(WritableByteBuffer* buffer) : fBuffer(buffer) {}

int32_t BytesWriter::Remaining() const {
  return int32_t(uint32_t(fBuffer->GetCapacity()) - uint32_t(fPosition));
}

void BytesWriter::Transfer(const void* items, int32_t count, int32_t width) {
  int32_t bytes = ByteLength(count, width);
  fBuffer->AboutToWrite(fPosition, bytes);
  if (bytes > 0) std::memcpy(fBuffer->GetPointer(fPosition), items, size_t(bytes));
  fPosition += bytes;
}

VEXA_TYPED_TRANSFERS(BytesWriter)

// ---- BytesCounter

namespace details {

void BytesCounter::Add(int64_t bytes) {
  if (bytes < 0 || int64_t(fCount) + bytes > INT32_MAX) throw std::length_error("BytesMarshaller");
  fCount += int32_t(bytes);
}

void BytesCounter::Marshal(std::string& text) { Add(int64_t(text.size()) + 4); }
void BytesCounter::Marshal(bool*, int32_t count) { Add(ByteLength(count, 1)); }

#define VEXA_COUNTED(T, width) \
  void BytesCounter::Marshal(T*, int32_t count) { Add(ByteLength(count, width)); }
VEXA_COUNTED(double, 8)
VEXA_COUNTED(float, 4)
VEXA_COUNTED(int64_t, 8)
VEXA_COUNTED(int32_t, 4)
VEXA_COUNTED(int16_t, 2)
VEXA_COUNTED(int8_t, 1)
VEXA_COUNTED(uint64_t, 8)
VEXA_COUNTED(uint32_t, 4)
VEXA_COUNTED(uint16_t, 2)
VEXA_COUNTED(uint8_t, 1)
#undef VEXA_COUNTED

}  // namespace details

ByteBlock DoubleToBytes(double value) {
  ByteBlock block(8);
  std::memcpy(block.Data(), &value, 8);
  return block;
}

double BytesToDouble(const ByteBlock& block) {
  double value = 0;
  MarshalFromBytes(block.Data(), block.Size(), [&](BytesMarshaller& m) { m.Marshal(value); });
  if (block.Size() != 8) throw std::length_error("BytesMarshaller");
  return value;
}

}  // namespace ByteMarshal
