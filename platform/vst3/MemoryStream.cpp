#include "vst3/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Steinberg::Vst {

vst3::IPtr<MemoryStream> MemoryStream::make() {
  return vst3::IPtr<MemoryStream>::Adopt(new MemoryStream());
}

vst3::IPtr<MemoryStream> MemoryStream::make(const void* bytes, size_t size) {
  auto stream = make();
  if (bytes && size > 0) {
    const auto* first = static_cast<const uint8*>(bytes);
    stream->fBytes.assign(first, first + size);
  }
  return stream;
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead) *numBytesRead = 0;
  if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
  int64 available = std::max<int64>(0, static_cast<int64>(fBytes.size()) - fPosition);
  int32 n = static_cast<int32>(std::min<int64>(available, numBytes));
  if (n > 0) std::memcpy(buffer, fBytes.data() + fPosition, static_cast<size_t>(n));
  fPosition += n;
  if (numBytesRead) *numBytesRead = n;
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten) *numBytesWritten = 0;
  if (numBytes < 0 || (!buffer && numBytes > 0)) return kInvalidArgument;
  if (fPosition > std::numeric_limits<int32>::max() - static_cast<int64>(numBytes))
    return kOutOfMemory;
  size_t end = static_cast<size_t>(fPosition + numBytes);
  try {
    if (end > fBytes.size()) fBytes.resize(end, 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  if (numBytes > 0) std::memcpy(fBytes.data() + fPosition, buffer, static_cast<size_t>(numBytes));
  fPosition = static_cast<int64>(end);
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  switch (mode) {
    case kIBSeekSet: base = 0; break;
    case kIBSeekCur: base = fPosition; break;
    case kIBSeekEnd: base = static_cast<int64>(fBytes.size()); break;
    default: return kInvalidArgument;
  }
  if ((pos > 0 && base > std::numeric_limits<int64>::max() - pos) || base + pos < 0)
    return kInvalidArgument;
  fPosition = base + pos;
  if (result) *result = fPosition;
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (!pos) return kInvalidArgument;
  *pos = fPosition;
  return kResultOk;
}

}  // namespace Steinberg::Vst
