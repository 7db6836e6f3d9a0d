#include "core/stream/ScopedFile.h"

#include <stdexcept>

ScopedFile::ScopedFile(std::FILE* file) : fFile(file) {
  if (!fFile) throw std::runtime_error("file open error");
}

ScopedFile::~ScopedFile() { Close(); }

void ScopedFile::Close() {
  if (!fFile) return;
  std::FILE* f = fFile;
  fFile = nullptr;
  std::fclose(f);
}
