#include "cache/StreamFields.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "shell/Errors.h"
#include "shell/VexaStream.h"

namespace bridge {

void RaiseIfFilled(const VexaErrorInfo& record) { ThrowVexaException(record); }

std::vector<uint8_t> ReadChunkBytes(IVexaStream& stream, int32_t size) {
  CheckCount(stream, size, 1);
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    ThrowPluginError(kBridgeOutOfMemory, 1, "");
  }
  if (size > 0) ReadBytes(stream, bytes.data(), size);
  return bytes;
}

void WriteInt8(IVexaStream& s, int8_t v) {
  Checked([&](VexaErrorInfo* e) { s.WriteInt8(e, v); });
}
void WriteInt16(IVexaStream& s, int16_t v) {
  Checked([&](VexaErrorInfo* e) { s.WriteInt16(e, v); });
}
void WriteInt32(IVexaStream& s, int32_t v) {
  Checked([&](VexaErrorInfo* e) { s.WriteInt32(e, v); });
}
void WriteInt64(IVexaStream& s, int64_t v) {
  Checked([&](VexaErrorInfo* e) { s.WriteInt64(e, v); });
}
void WriteDouble(IVexaStream& s, double v) {
  Checked([&](VexaErrorInfo* e) { s.WriteDouble(e, v); });
}

void WriteText(IVexaStream& s, const std::string& text, size_t limit) {
  // Up to the first zero byte, as a C string is.
  std::string whole(text.c_str());
  if (limit > 0 && whole.size() >= limit) whole.resize(limit - 1);
  Checked([&](VexaErrorInfo* e) { s.WriteCString(e, whole.c_str()); });
}

int8_t ReadInt8(IVexaStream& s) {
  return static_cast<int8_t>(Checked([&](VexaErrorInfo* e) { return s.ReadInt8(e); }));
}
int16_t ReadInt16(IVexaStream& s) {
  return static_cast<int16_t>(Checked([&](VexaErrorInfo* e) { return s.ReadInt16(e); }));
}
int32_t ReadInt32(IVexaStream& s) {
  return Checked([&](VexaErrorInfo* e) { return s.ReadInt32(e); });
}
int64_t ReadInt64(IVexaStream& s) {
  return Checked([&](VexaErrorInfo* e) { return s.ReadInt64(e); });
}
double ReadDouble(IVexaStream& s) {
  return Checked([&](VexaErrorInfo* e) { return s.ReadDouble(e); });
}

std::string ReadText(IVexaStream& s, int32_t capacity) {
  std::vector<char> buffer(static_cast<size_t>(std::max(capacity, 1)), '\0');
  Checked([&](VexaErrorInfo* e) {
    s.ReadCString(e, buffer.data(), static_cast<int32_t>(buffer.size()));
  });
  buffer.back() = '\0';
  return buffer.data();
}

void WriteBytes(IVexaStream& s, const void* bytes, int32_t length) {
  Checked([&](VexaErrorInfo* e) { s.WriteBytes(e, bytes, length); });
}
void ReadBytes(IVexaStream& s, void* bytes, int32_t length) {
  Checked([&](VexaErrorInfo* e) { s.ReadBytes(e, bytes, length); });
}
void Open(IVexaStream& s, int32_t mode) {
  Checked([&](VexaErrorInfo* e) { s.Open(e, mode); });
}
void Close(IVexaStream& s) {
  Checked([&](VexaErrorInfo* e) { s.Close(e); });
}

int32_t Position(IVexaStream& s) {
  return Checked([&](VexaErrorInfo* e) { return s.GetPosition(e); });
}

void SetPosition(IVexaStream& s, int32_t position) {
  Checked([&](VexaErrorInfo* e) { s.SetPosition(e, position); });
}

int64_t BytesLeft(IVexaStream& s) {
  const int64_t size = Checked([&](VexaErrorInfo* e) { return s.GetSize(e); });
  return std::max<int64_t>(0, size - Position(s));
}

void CheckCount(IVexaStream& s, int64_t count, int64_t minimumBytes) {
  if (count < 0 || count > BytesLeft(s) / std::max<int64_t>(minimumBytes, 1)) {
    VexaErrorInfo error{};
    FillStreamError(&error);
    ThrowVexaException(error);
  }
}

}  // namespace bridge
