#pragma once
// A framework byte stream over bytes in memory: reading from a block, or collecting writes.
// Positions stay at or above 0; reading past the end answers 0 (all or nothing, as files).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/stream/ByteStream.h"

namespace VexaPluginFramework {

class MemoryByteStream : public ByteStream {
 public:
  MemoryByteStream() = default;
  MemoryByteStream(const void* bytes, size_t size);
  virtual ~MemoryByteStream() = default;

  int64_t Seek(int64_t offset, int32_t origin) override;
  int64_t Read(void* buffer, int32_t count) override;
  int64_t Write(const void* buffer, int32_t count) override;
  int64_t Tell() const { return fPosition; }

  const std::vector<uint8_t>& Bytes() const { return fBytes; }

 private:
  std::vector<uint8_t> fBytes;
  int64_t fPosition = 0;
};

}  // namespace VexaPluginFramework
