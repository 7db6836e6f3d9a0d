// Dropped and pasted data: a file list (CF_HDROP) and a file-group descriptor as another
// program may offer them, read from a global block of exactly the input's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gui/pasteboard/PasteboardWin.h"
#include "win/Ole.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  win::HGLOBAL block = win::GlobalAlloc(0, size);
  if (!block) return 0;
  if (size) std::memcpy(win::GlobalLock(block), data, size);
  win::GlobalUnlock(block);
  const win::UINT count = win::DragQueryFileW(block, 0xFFFFFFFFu, nullptr, 0);
  for (win::UINT i = 0; i < count && i < 64; ++i) {
    const win::UINT length = win::DragQueryFileW(block, i, nullptr, 0);
    std::vector<WideChar> path(size_t(length) + 1);
    win::DragQueryFileW(block, i, path.data(), win::UINT(path.size()));
  }
  Pasteboard::ReadFileGroupDescriptor(block);
  win::GlobalFree(block);
  return 0;
}
