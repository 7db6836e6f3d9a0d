#include "shell/VexaStream.h"

#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "shell/Errors.h"
#include "shell/HostReports.h"

namespace {

constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

}  // namespace

void FillStreamError(VexaErrorInfo* error) {
  if (error) *error = MakeErrorRecord(13, 0, "");
}

MemoryStreamBacking::MemoryStreamBacking() {
  fData = static_cast<uint8_t*>(std::malloc(kExpandSize));
  if (fData) fPhysicalSize = kExpandSize;
}

MemoryStreamBacking::~MemoryStreamBacking() { std::free(fData); }

int32_t MemoryStreamBacking::Expand(VexaErrorInfo* error, int64_t newSize) {
  const int64_t steps = (fExpandSize + newSize - fPhysicalSize - 1) / fExpandSize;
  if (newSize > fPhysicalSize + fExpandSize * steps)
    bridge::ReportAssert("newSize <= (fPhysicalSize + fExpandSize * numExp)");
  const int64_t added = steps * fExpandSize;
  if (added <= 0) return 0;
  if (fPhysicalSize + added > kMaxSize) {
    FillStreamError(error);
    return 0;
  }
  auto* grown =
      static_cast<uint8_t*>(std::realloc(fData, static_cast<size_t>(fPhysicalSize + added)));
  if (!grown) {
    FillStreamError(error);
    return 0;
  }
  fData = grown;
  fPhysicalSize += static_cast<int32_t>(added);
  return static_cast<int32_t>(added);
}

void MemoryStreamBacking::Write(VexaErrorInfo* error, const void* source, int32_t length) {
  const int64_t end = static_cast<int64_t>(fPosition) + length;
  if (length < 0 || end > kMaxSize || (length > 0 && !source)) {
    FillStreamError(error);
    return;
  }
  if (end > fPhysicalSize && Expand(error, end) == 0) return;
  // The position never lies past the logical size, so no gap opens here.
  if (length > 0) std::memcpy(fData + fPosition, source, static_cast<size_t>(length));
  fPosition = static_cast<int32_t>(end);
  fLogicalSize = std::max(fLogicalSize, fPosition);
}

void MemoryStreamBacking::Read(VexaErrorInfo* error, void* destination, int32_t length) {
  const int64_t end = static_cast<int64_t>(fPosition) + length;
  if (length < 0 || end > fLogicalSize || (length > 0 && !destination)) {
    FillStreamError(error);
    return;
  }
  if (length > 0) std::memcpy(destination, fData + fPosition, static_cast<size_t>(length));
  fPosition = static_cast<int32_t>(end);
}

void MemoryStreamBacking::SetPosition(VexaErrorInfo* error, int32_t position) {
  if (position < 0 || position > fLogicalSize) {
    FillStreamError(error);
    return;
  }
  fPosition = position;
}

void MemoryStreamBacking::SetSize(VexaErrorInfo* error, int32_t size) {
  if (size < 0) {
    FillStreamError(error);
    return;
  }
  if (size > fLogicalSize && size > fPhysicalSize) {
    if (Expand(error, size) == 0) return;
  }
  // Bytes the stream grows over read as zeros, never as what an earlier size left there.
  if (size > fLogicalSize) std::memset(fData + fLogicalSize, 0, size - fLogicalSize);
  fLogicalSize = size;
  fPosition = std::min(fPosition, size);
}

std::shared_ptr<MemoryStreamBacking> MakeMemoryStreamBacking() {
  return std::make_shared<MemoryStreamBacking>();
}

// ---------------------------------------------------------------------------------------------

VexaStream::VexaStream(std::shared_ptr<StreamBacking> backing) : fBacking(std::move(backing)) {}

VexaStream* VexaStream::CreateInMemory() { return new VexaStream(MakeMemoryStreamBacking()); }

void VexaStream::Open(VexaErrorInfo* error, int32_t mode) {
  fBacking->SetMode(mode);
  fBacking->SetPosition(error, 0);
}

void VexaStream::Close(VexaErrorInfo*) { fBacking->SetMode(0); }

void VexaStream::SetPosition(VexaErrorInfo* error, int32_t position) {
  fBacking->SetPosition(error, position);
}

void VexaStream::SetSize(VexaErrorInfo* error, int32_t size) { fBacking->SetSize(error, size); }

void VexaStream::WriteBytes(VexaErrorInfo* error, const void* source, int32_t length) {
  fBacking->Write(error, source, length);
}

void VexaStream::WriteCString(VexaErrorInfo* error, const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text) + 1;
  if (length > static_cast<size_t>(kMaxSize)) {
    FillStreamError(error);
    return;
  }
  fBacking->Write(error, text, static_cast<int32_t>(length));
}

void VexaStream::WritePString(VexaErrorInfo* error, const uint8_t* lengthAndText) {
  if (!lengthAndText) return;
  fBacking->Write(error, lengthAndText, lengthAndText[0] + 1);
}

void VexaStream::WriteInt8(VexaErrorInfo* error, int8_t value) {
  fBacking->Write(error, &value, 1);
}
void VexaStream::WriteUInt8(VexaErrorInfo* error, uint8_t value) {
  fBacking->Write(error, &value, 1);
}
void VexaStream::WriteInt16(VexaErrorInfo* error, int16_t value) {
  fBacking->Write(error, &value, 2);
}
void VexaStream::WriteInt32(VexaErrorInfo* error, int32_t value) {
  fBacking->Write(error, &value, 4);
}
void VexaStream::WriteInt64(VexaErrorInfo* error, int64_t value) {
  fBacking->Write(error, &value, 8);
}
void VexaStream::WriteDouble(VexaErrorInfo* error, double value) {
  fBacking->Write(error, &value, 8);
}

void VexaStream::WriteDoubleText(VexaErrorInfo* error, double value) {
  char text[112];
  locale_t old = uselocale(CLocale());
  std::snprintf(text, sizeof text, "%.16g", value);
  uselocale(old);
  WriteCString(error, text);
}

void VexaStream::ReadBytes(VexaErrorInfo* error, void* destination, int32_t length) {
  fBacking->Read(error, destination, length);
}

void VexaStream::ReadCString(VexaErrorInfo* error, char* destination, int32_t capacity) {
  if (!destination || capacity <= 0) return;
  int32_t stored = 0;
  char c = 1;
  while (stored < capacity) {
    VexaErrorInfo local{};
    fBacking->Read(&local, &c, 1);
    if (local.code != 0) {
      if (error) *error = local;
      return;
    }
    destination[stored++] = c;
    if (c == '\0') return;
  }
  // Too long: the rest of the string is consumed, capacity - 1 characters are kept.
  while (c != '\0') {
    VexaErrorInfo local{};
    fBacking->Read(&local, &c, 1);
    if (local.code != 0) {
      if (error) *error = local;
      return;
    }
  }
  destination[capacity - 1] = '\0';
}

void VexaStream::ReadPString(VexaErrorInfo* error, uint8_t* destination) {
  if (!destination) return;
  VexaErrorInfo local{};
  fBacking->Read(&local, destination, 1);
  for (int32_t i = 0; local.code == 0 && i < destination[0]; ++i)
    fBacking->Read(&local, destination + 1 + i, 1);
  if (local.code != 0 && error) *error = local;
}

int32_t VexaStream::ReadInt8(VexaErrorInfo* error) {
  uint8_t v = 0;
  fBacking->Read(error, &v, 1);
  return v;
}
int32_t VexaStream::ReadUInt8(VexaErrorInfo* error) { return ReadInt8(error); }
int32_t VexaStream::ReadInt16(VexaErrorInfo* error) {
  uint16_t v = 0;
  fBacking->Read(error, &v, 2);
  return v;
}
int32_t VexaStream::ReadInt32(VexaErrorInfo* error) {
  int32_t v = 0;
  fBacking->Read(error, &v, 4);
  return v;
}
int64_t VexaStream::ReadInt64(VexaErrorInfo* error) {
  int64_t v = 0;
  fBacking->Read(error, &v, 8);
  return v;
}
double VexaStream::ReadDouble(VexaErrorInfo* error) {
  double v = 0.0;
  VexaErrorInfo local{};
  fBacking->Read(&local, &v, 8);
  if (local.code != 0) {
    if (error) *error = local;
    return 0.0;
  }
  return v;
}

double VexaStream::ReadDoubleText(VexaErrorInfo* error) {
  char text[99];
  VexaErrorInfo local{};
  ReadCString(&local, text, sizeof text);
  if (local.code != 0) {
    if (error) *error = local;
    return 0.0;
  }
  double value = 0.0;
  locale_t old = uselocale(CLocale());
  if (std::sscanf(text, "%lf", &value) != 1) value = 0.0;
  uselocale(old);
  return value;
}
