#pragma once
// The framework's byte stream: what preset and state code reads and writes through, over
// host streams and files alike. Origins: 0 from the start, 1 from the current position,
// 2 from the end (files: size + offset; host streams count back: size - offset). Seek
// answers the new position.
#include <cstdint>

namespace VexaPluginFramework {

class ByteStream {
 public:
  virtual int64_t Seek(int64_t offset, int32_t origin) = 0;
  virtual int64_t Read(void* buffer, int32_t count) = 0;
  virtual int64_t Write(const void* buffer, int32_t count) = 0;

 protected:
  ~ByteStream() = default;
};

}  // namespace VexaPluginFramework

// The GUI toolkit's stream, for dragged and pasted files: 64-bit counts and partial results.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  virtual int64_t Tell() = 0;
  virtual int64_t Seek(int64_t offset, int32_t origin) = 0;
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
};
