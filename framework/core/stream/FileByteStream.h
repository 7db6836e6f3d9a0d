#pragma once
// Byte streams over stdio files, with 64-bit positions.
#include <cstdio>
#include <string>

#include "core/stream/ByteStream.h"

namespace VexaPluginFramework {

// Over a borrowed FILE (never closed here). Reads and writes are all or nothing: a short
// transfer answers 0.
class FileByteStream : public ByteStream {
 public:
  explicit FileByteStream(std::FILE* file);
  int64_t Seek(int64_t offset, int32_t origin) override;
  int64_t Read(void* buffer, int32_t count) override;
  int64_t Write(const void* buffer, int32_t count) override;
  virtual int64_t Tell();

 private:
  std::FILE* fFile;
};

}  // namespace VexaPluginFramework

// The GUI toolkit's file stream: opens an existing file for reading and writing and owns it;
// short transfers are reported as such.
class FileByteStream : public ByteStream {
 public:
  explicit FileByteStream(const std::string& path);  // throws "NULL error" when it cannot open
  ~FileByteStream() override;
  FileByteStream(const FileByteStream&) = delete;
  FileByteStream& operator=(const FileByteStream&) = delete;

  int64_t Tell() override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;

 private:
  std::FILE* fFile;
  bool fOwnsFile;
};
