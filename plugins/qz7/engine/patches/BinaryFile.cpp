#include "qz7/engine/patches/BinaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/module/ModuleGlobals.h"

namespace qz7 {

namespace {

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

uint32_t Swap32(uint32_t v) { return __builtin_bswap32(v); }

}  // namespace

BinaryFile::~BinaryFile() {
  if (fFile) std::fclose(fFile);
}

void BinaryFile::Open(const std::string& path, const char* mode, int32_t byteSwap) {
  if (fFile) {
    FILE* old = std::exchange(fFile, nullptr);
    if (std::fclose(old) != 0) Fail("file close error");
  }
  fByteSwap = byteSwap;
  fLastWasRead = true;
  fFile = std::fopen(path.c_str(), mode);
  if (!fFile) Fail("file open error");
}

void BinaryFile::Close() {
  if (!fFile) return;
  FILE* old = std::exchange(fFile, nullptr);
  if (std::fclose(old) != 0) Fail("file close error");
}

FILE* BinaryFile::Require() const {
  if (!fFile) Fail("file open error");
  return fFile;
}

void BinaryFile::SwitchTo(bool reading) {
  FILE* f = Require();
  if (fLastWasRead == reading) return;
  fLastWasRead = reading;
  if (fseeko(f, 0, SEEK_CUR) != 0) Fail("file seek error");
}

size_t BinaryFile::Read(void* place, size_t itemSize, size_t itemCount) {
  SwitchTo(true);
  return std::fread(place, itemSize, itemCount, fFile);
}

size_t BinaryFile::Write(const void* data, size_t itemSize, size_t itemCount) {
  SwitchTo(false);
  return std::fwrite(data, itemSize, itemCount, fFile);
}

void BinaryFile::Seek(int32_t offset, int origin) {
  if (fseeko(Require(), static_cast<off_t>(offset), origin) != 0) Fail("file seek error");
}

void BinaryFile::SeekTo(uint64_t position) {
  if (position > static_cast<uint64_t>(INT64_MAX) ||
      fseeko(Require(), static_cast<off_t>(position), SEEK_SET) != 0)
    Fail("file seek error");
}

int64_t BinaryFile::Tell() {
  const off_t position = ftello(Require());
  if (position < 0) Fail("file tell error");
  return static_cast<int64_t>(position);
}

bool BinaryFile::AtEnd() const { return fFile && std::feof(fFile) != 0; }

uint64_t BinaryFile::Size() {
  FILE* f = Require();
  if (!fLastWasRead) std::fflush(f);
  struct stat info {};
  if (fstat(fileno(f), &info) != 0 || info.st_size < 0) Fail("file tell error");
  return static_cast<uint64_t>(info.st_size);
}

void BinaryFile::ReadUInt32(uint32_t& place) {
  uint32_t v = 0;
  if (Read(&v, 4, 1) != 1) Fail("file read error");
  place = fByteSwap ? Swap32(v) : v;
}

uint16_t BinaryFile::ReadUInt16(int32_t swap) {
  uint16_t v = 0;
  if (Read(&v, 2, 1) != 1) Fail("file read error");
  return swap ? __builtin_bswap16(v) : v;
}

void BinaryFile::WriteUInt32(uint32_t value, int32_t swap) {
  if (swap) value = Swap32(value);
  if (Write(&value, 4, 1) != 1) Fail("file write error");
}

void BinaryFile::WriteUInt64(uint64_t value, int32_t swap) {
  if (swap) value = __builtin_bswap64(value);
  if (Write(&value, 8, 1) != 1) Fail("file write error");
}

void BinaryFile::ReadString(std::string& text) {
  uint32_t length = 0;
  ReadUInt32(length);
  const int64_t here = Tell();
  if (static_cast<uint64_t>(here) > Size() || length > Size() - static_cast<uint64_t>(here))
    Fail("file read error");
  std::string bytes(length, '\0');
  if (length != 0 && Read(bytes.data(), 1, length) != length) Fail("file read error");
  text = std::move(bytes);
}

void BinaryFile::WriteString(const std::string& text) {
  WriteUInt32(static_cast<uint32_t>(text.size()), fByteSwap);
  WriteBytes(text.data(), text.size(), fByteSwap);
}

void BinaryFile::WriteBytes(const void* data, size_t length, int32_t swap) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (swap) {
    // Single bytes have no order to swap; they go one at a time, in order.
    for (size_t i = 0; i < length; ++i)
      if (Write(bytes + i, 1, 1) != 1) Fail("file write error");
    return;
  }
  if (length != 0 && Write(bytes, 1, length) != length) Fail("file write error");
}

void BinaryFile::ReadUInt32Array(uint32_t* destination, size_t n, int32_t swap) {
  if (Read(destination, 4, n) != n) Fail("file read error");
  if (swap)
    for (size_t i = 0; i < n; ++i) destination[i] = Swap32(destination[i]);
}

void BinaryFile::ReadFloatArray(float* first, float* last, int32_t swap) {
  for (float* p = first; p != last; ++p) {
    uint32_t word = 0;
    if (Read(&word, 4, 1) != 1) Fail("file read error");
    if (swap) word = Swap32(word);
    std::memcpy(p, &word, 4);
  }
}

void BinaryFile::WriteUInt32Array(const uint32_t* source, size_t n, int32_t swap) {
  if (!swap) {
    if (Write(source, 4, n) != n) Fail("file write error");
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const uint32_t scratch = Swap32(source[i]);
    if (Write(&scratch, 4, 1) != 1) Fail("file write error");
  }
}

void TouchFile(const WideString& path) {
  const std::string narrow = VexaPluginFramework::ToFileSystemNarrow(path);
  utimensat(AT_FDCWD, narrow.c_str(), nullptr, 0);
}

}  // namespace qz7
