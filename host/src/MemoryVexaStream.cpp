#include "host/MemoryVexaStream.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vexahost {

namespace {

const uint8_t kRootId[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
const uint8_t kStreamId[16] = {0xD2, 0xD2, 0x4A, 0xC0, 0xE1, 0x4B, 0x11, 0xD6,
                               0x98, 0x2D, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
constexpr int32_t kMaxSize = 0x7FFFFFFF;

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

}  // namespace

MemoryVexaStream* MemoryVexaStream::Create() { return new MemoryVexaStream(); }

MemoryVexaStream* MemoryVexaStream::Create(const void* bytes, int32_t size) {
  auto* s = new MemoryVexaStream();
  if (bytes && size > 0)
    s->fBytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
  return s;
}

int32_t MemoryVexaStream::QueryInterface(const void* iid, void** out) {
  if (!out) return VexaCOM::kE_NOINTERFACE;
  if (iid && (std::memcmp(iid, kRootId, 16) == 0 || std::memcmp(iid, kStreamId, 16) == 0)) {
    *out = static_cast<IVexaStream*>(this);
    AddRef();
    return VexaCOM::kS_OK;
  }
  *out = nullptr;
  return VexaCOM::kE_NOINTERFACE;
}

int32_t MemoryVexaStream::AddRef() { return ++fRefCount; }

int32_t MemoryVexaStream::Release() {
  int32_t count = --fRefCount;
  if (count == 0) delete this;
  return count;
}

bool MemoryVexaStream::Fail(VexaErrorInfo* error) {
  if (error) {
    std::memset(error, 0, sizeof *error);
    std::strncpy(error->text1, "VexaStream", sizeof error->text1 - 1);
    std::strncpy(error->text3, "stream position or read beyond the data", sizeof error->text3 - 1);
    error->code = 13;
  }
  return false;
}

void MemoryVexaStream::Open(VexaErrorInfo*, int32_t mode) {
  fMode = mode;
  fPosition = 0;
}
void MemoryVexaStream::Close(VexaErrorInfo*) { fMode = 0; }
int32_t MemoryVexaStream::GetMode() { return fMode; }
bool MemoryVexaStream::AtEnd() { return size_t(fPosition) == fBytes.size(); }
int32_t MemoryVexaStream::GetPosition(VexaErrorInfo*) { return fPosition; }
int32_t MemoryVexaStream::GetSize(VexaErrorInfo*) { return int32_t(fBytes.size()); }

void MemoryVexaStream::SetPosition(VexaErrorInfo* error, int32_t position) {
  if (position < 0 || size_t(position) > fBytes.size()) {
    Fail(error);
    return;
  }
  fPosition = position;
}

void MemoryVexaStream::SetSize(VexaErrorInfo* error, int32_t size) {
  if (size < 0) {
    Fail(error);
    return;
  }
  fBytes.resize(size_t(size));
  if (fPosition > size) fPosition = size;
}

void MemoryVexaStream::WriteBytes(VexaErrorInfo* error, const void* source, int32_t length) {
  if (length < 0 || int64_t(fPosition) + length > kMaxSize || (length > 0 && !source)) {
    Fail(error);
    return;
  }
  size_t end = size_t(fPosition) + size_t(length);
  if (end > fBytes.size()) fBytes.resize(end);
  if (length > 0) std::memcpy(fBytes.data() + fPosition, source, size_t(length));
  fPosition = int32_t(end);
}

void MemoryVexaStream::WriteCString(VexaErrorInfo* error, const char* text) {
  if (!text) text = "";
  WriteBytes(error, text, int32_t(std::strlen(text) + 1));
}

void MemoryVexaStream::WritePString(VexaErrorInfo* error, const uint8_t* lengthAndText) {
  if (!lengthAndText) return;
  WriteBytes(error, lengthAndText, int32_t(lengthAndText[0]) + 1);
}

void MemoryVexaStream::WriteInt8(VexaErrorInfo* error, int8_t value) {
  WriteBytes(error, &value, 1);
}
void MemoryVexaStream::WriteUInt8(VexaErrorInfo* error, uint8_t value) {
  WriteBytes(error, &value, 1);
}
void MemoryVexaStream::WriteInt16(VexaErrorInfo* error, int16_t value) {
  WriteBytes(error, &value, 2);
}
void MemoryVexaStream::WriteInt32(VexaErrorInfo* error, int32_t value) {
  WriteBytes(error, &value, 4);
}
void MemoryVexaStream::WriteInt64(VexaErrorInfo* error, int64_t value) {
  WriteBytes(error, &value, 8);
}
void MemoryVexaStream::WriteDouble(VexaErrorInfo* error, double value) {
  WriteBytes(error, &value, 8);
}

void MemoryVexaStream::WriteDoubleText(VexaErrorInfo* error, double value) {
  char text[112];
  locale_t old = uselocale(CLocale());
  std::snprintf(text, sizeof text, "%.16g", value);
  uselocale(old);
  WriteCString(error, text);
}

bool MemoryVexaStream::Take(VexaErrorInfo* error, void* destination, int32_t length) {
  if (length < 0 || int64_t(fPosition) + length > int64_t(fBytes.size())) return Fail(error);
  if (length > 0) std::memcpy(destination, fBytes.data() + fPosition, size_t(length));
  fPosition += length;
  return true;
}

void MemoryVexaStream::ReadBytes(VexaErrorInfo* error, void* destination, int32_t length) {
  Take(error, destination, length);
}

void MemoryVexaStream::ReadCString(VexaErrorInfo* error, char* destination, int32_t capacity) {
  if (!destination || capacity <= 0) return;
  int32_t stored = 0;
  char c = 1;
  while (stored < capacity) {
    if (!Take(error, &c, 1)) return;
    destination[stored++] = c;
    if (c == '\0') return;
  }
  // Too long: consume the rest of the string, keep capacity - 1 characters.
  while (c != '\0')
    if (!Take(error, &c, 1)) return;
  destination[capacity - 1] = '\0';
}

void MemoryVexaStream::ReadPString(VexaErrorInfo* error, uint8_t* destination) {
  if (!destination || !Take(error, destination, 1)) return;
  for (int32_t i = 0; i < destination[0]; ++i)
    if (!Take(error, destination + 1 + i, 1)) return;
}

int32_t MemoryVexaStream::ReadInt8(VexaErrorInfo* error) {
  uint8_t v = 0;
  Take(error, &v, 1);
  return v;
}
int32_t MemoryVexaStream::ReadUInt8(VexaErrorInfo* error) { return ReadInt8(error); }
int32_t MemoryVexaStream::ReadInt16(VexaErrorInfo* error) {
  uint16_t v = 0;
  Take(error, &v, 2);
  return v;
}
int32_t MemoryVexaStream::ReadInt32(VexaErrorInfo* error) {
  int32_t v = 0;
  Take(error, &v, 4);
  return v;
}
int64_t MemoryVexaStream::ReadInt64(VexaErrorInfo* error) {
  int64_t v = 0;
  Take(error, &v, 8);
  return v;
}
double MemoryVexaStream::ReadDouble(VexaErrorInfo* error) {
  double v = 0;
  if (!Take(error, &v, 8)) return 0.0;
  return v;
}

double MemoryVexaStream::ReadDoubleText(VexaErrorInfo* error) {
  char text[99];
  VexaErrorInfo local{};
  ReadCString(&local, text, sizeof text);
  if (local.code != 0) {
    if (error) *error = local;
    return 0.0;
  }
  return strtod_l(text, nullptr, CLocale());
}

}  // namespace vexahost
