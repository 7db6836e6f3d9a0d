#include "core/stream/FileByteStream.h"

#include "core/util/ErrorHelpers.h"
#include "core/util/StringUtils.h"

namespace {
int Whence(int32_t origin) {
  switch (origin) {
    case 1: return SEEK_CUR;
    case 2: return SEEK_END;
    default: return SEEK_SET;
  }
}
}  // namespace

namespace VexaPluginFramework {

FileByteStream::FileByteStream(std::FILE* file) : fFile(file) {}

int64_t FileByteStream::Seek(int64_t offset, int32_t origin) {
  SeekFile64(fFile, offset, Whence(origin));
  return Tell();
}

int64_t FileByteStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  return std::fread(buffer, size_t(count), 1, fFile) == 1 ? count : 0;
}

int64_t FileByteStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  return std::fwrite(buffer, size_t(count), 1, fFile) == 1 ? count : 0;
}

int64_t FileByteStream::Tell() { return TellFile64(fFile); }

}  // namespace VexaPluginFramework

FileByteStream::FileByteStream(const std::string& path)
    : fFile(std::fopen(path.c_str(), "r+b")), fOwnsFile(true) {
  ThrowIfNull(fFile);
}

FileByteStream::~FileByteStream() {
  if (fOwnsFile && fFile) std::fclose(fFile);
}

int64_t FileByteStream::Tell() { return TellFile64(fFile); }

int64_t FileByteStream::Seek(int64_t offset, int32_t origin) {
  SeekFile64(fFile, offset, Whence(origin));
  return Tell();
}

int64_t FileByteStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  return int64_t(std::fread(buffer, 1, size_t(count), fFile));
}

int64_t FileByteStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  return int64_t(std::fwrite(buffer, 1, size_t(count), fFile));
}
