#pragma once
// Owns one stdio FILE while a file is read. Close is safe to call more than once and never
// throws; the destructor closes whatever is still open.
#include <cstdio>

class ScopedFile {
 public:
  explicit ScopedFile(std::FILE* file);  // throws "file open error" for a null handle
  ~ScopedFile();
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  std::FILE* Get() const { return fFile; }
  void Close();

 private:
  std::FILE* fFile;
};
