#pragma once
// A host stream seen as a framework byte stream, holding a reference to it. A read or write
// the host reports as failed answers 0. Origin 2 counts the offset back from the end (size -
// offset), unlike the file streams: offset 4 stands four bytes before the end.
#include <cstdint>

#include "core/stream/ByteStream.h"

class IVexaStream;

namespace VexaPluginFramework {

class ZunByteStream : public ByteStream {
 public:
  explicit ZunByteStream(IVexaStream* stream);
  virtual ~ZunByteStream();
  ZunByteStream(const ZunByteStream&) = delete;
  ZunByteStream& operator=(const ZunByteStream&) = delete;

  int64_t Seek(int64_t offset, int32_t origin) override;
  int64_t Read(void* buffer, int32_t count) override;
  int64_t Write(const void* buffer, int32_t count) override;
  virtual int64_t Tell();

 private:
  IVexaStream* fStream;
};

}  // namespace VexaPluginFramework
