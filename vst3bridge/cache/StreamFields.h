#pragma once
// Typed fields of the bridge's records on a stream. Every call hands the stream an error
// record and raises it (VexaException) when the stream filled it, so a short or broken stream
// ends the record's read or write at the field that failed.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "host/IVexaStream.h"

namespace bridge {

void WriteInt8(IVexaStream& stream, int8_t value);
void WriteInt16(IVexaStream& stream, int16_t value);
void WriteInt32(IVexaStream& stream, int32_t value);
void WriteInt64(IVexaStream& stream, int64_t value);
void WriteDouble(IVexaStream& stream, double value);
// The text and a zero byte; a text of `limit` bytes or more gives its first limit - 1 bytes.
void WriteText(IVexaStream& stream, const std::string& text, size_t limit = SIZE_MAX);

int8_t ReadInt8(IVexaStream& stream);
int16_t ReadInt16(IVexaStream& stream);
int32_t ReadInt32(IVexaStream& stream);
int64_t ReadInt64(IVexaStream& stream);
double ReadDouble(IVexaStream& stream);
// A C string read whole; at most capacity - 1 bytes of it are kept.
std::string ReadText(IVexaStream& stream, int32_t capacity);

// Runs one host call with a fresh error record and raises what it reports.
void RaiseIfFilled(const VexaErrorInfo& record);
template <class Call>
auto Checked(Call&& call) {
  VexaErrorInfo record{};
  if constexpr (std::is_void_v<decltype(call(&record))>) {
    call(&record);
    RaiseIfFilled(record);
  } else {
    auto value = call(&record);
    RaiseIfFilled(record);
    return value;
  }
}

void WriteBytes(IVexaStream& stream, const void* bytes, int32_t length);
// `size` bytes from the stream's position. A size the stream cannot hold is refused (as a
// read beyond the data) before anything is allocated; no memory for it raises -108.
std::vector<uint8_t> ReadChunkBytes(IVexaStream& stream, int32_t size);
void ReadBytes(IVexaStream& stream, void* bytes, int32_t length);
void Open(IVexaStream& stream, int32_t mode);
void Close(IVexaStream& stream);

int32_t Position(IVexaStream& stream);
void SetPosition(IVexaStream& stream, int32_t position);
// The bytes between the position and the end of the data.
int64_t BytesLeft(IVexaStream& stream);
// A count read from the stream that cannot fit in the bytes left, at `minimumBytes` per item,
// is refused as a read beyond the data; so is a negative one.
void CheckCount(IVexaStream& stream, int64_t count, int64_t minimumBytes);

}  // namespace bridge
