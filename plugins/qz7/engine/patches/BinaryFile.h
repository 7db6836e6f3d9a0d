#pragma once
// A C stdio file for the synth's own binary formats. Every failure is a std::runtime_error with
// one of the fixed texts "file open error", "file close error", "file seek error",
// "file tell error", "file read error", "file write error". Integers can be byte-swapped on the
// fly (files of the other byte order), and the positioning call C requires between reading
// and writing on one stream is made automatically.
#include <cstdint>
#include <cstdio>
#include <string>

#include "win/WideString.h"

namespace qz7 {

class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile();  // closes, swallowing a close error
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Closes a file still open (the old file is dropped even when that fails), stores the swap
  // flag, then opens `path` with fopen's `mode`.
  void Open(const std::string& path, const char* mode, int32_t byteSwap);
  void Close();
  bool IsOpen() const { return fFile != nullptr; }
  void SetByteSwap(int32_t byteSwap) { fByteSwap = byteSwap; }
  int32_t GetByteSwap() const { return fByteSwap; }

  // Whole items moved; a short count is no error here.
  size_t Read(void* place, size_t itemSize, size_t itemCount);
  size_t Write(const void* data, size_t itemSize, size_t itemCount);
  // origin: SEEK_SET, SEEK_CUR or SEEK_END.
  void Seek(int32_t offset, int origin);
  // From the start of the file, for positions past 2 GiB.
  void SeekTo(uint64_t position);
  int64_t Tell();
  bool AtEnd() const;
  // The file's size in bytes; the position is kept.
  uint64_t Size();

  void ReadUInt32(uint32_t& place);  // swapped when the file's flag is set
  // 16-bit values, swapped when `swap` is set.
  uint16_t ReadUInt16(int32_t swap);
  void ReadUInt16Into(uint16_t& place, int32_t swap) { place = ReadUInt16(swap); }
  void WriteUInt32(uint32_t value, int32_t swap);
  void WriteUInt64(uint64_t value, int32_t swap);
  // A 32-bit length (swapped when the file's flag is set), then that many bytes as they are. A
  // length beyond the bytes left is a read error before anything is allocated.
  void ReadString(std::string& text);
  // The same length (swapped when the file's flag is set), then the bytes in order.
  void WriteString(const std::string& text);
  void WriteBytes(const void* data, size_t length, int32_t swap);

  // n words in one read; each swapped when `swap` is set.
  void ReadUInt32Array(uint32_t* destination, size_t n, int32_t swap);
  // Floats one at a time, each swapped as a 32-bit word when `swap` is set.
  void ReadFloatArray(float* first, float* last, int32_t swap);
  // Without swap one write of n words; with swap word by word through a scratch word.
  void WriteUInt32Array(const uint32_t* source, size_t n, int32_t swap);

 private:
  FILE* Require() const;  // "file open error" without a file
  void SwitchTo(bool reading);

  FILE* fFile = nullptr;
  int32_t fByteSwap = 0;
  bool fLastWasRead = true;
};

// Sets the modification and access times of a file or folder to now; the result is not used.
void TouchFile(const WideString& path);

}  // namespace qz7
