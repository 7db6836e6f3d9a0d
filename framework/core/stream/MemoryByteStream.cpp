#include "core/stream/MemoryByteStream.h"

#include <cstring>

namespace VexaPluginFramework {

MemoryByteStream::MemoryByteStream(const void* bytes, size_t size) {
  if (bytes && size)
    fBytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
}

int64_t MemoryByteStream::Seek(int64_t offset, int32_t origin) {
  int64_t base = origin == 1 ? fPosition : origin == 2 ? int64_t(fBytes.size()) : 0;
  // Overflowing or negative targets leave the position where it was.
  if (!__builtin_add_overflow(base, offset, &base) && base >= 0) fPosition = base;
  return fPosition;
}

int64_t MemoryByteStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  if (fPosition > int64_t(fBytes.size()) || int64_t(fBytes.size()) - fPosition < count) return 0;
  std::memcpy(buffer, fBytes.data() + fPosition, size_t(count));
  fPosition += count;
  return count;
}

int64_t MemoryByteStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  size_t end = size_t(fPosition) + size_t(count);
  if (end > fBytes.size()) fBytes.resize(end);
  std::memcpy(fBytes.data() + fPosition, buffer, size_t(count));
  fPosition += count;
  return count;
}

}  // namespace VexaPluginFramework
