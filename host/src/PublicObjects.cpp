// The exported public-objects functions, over the host model.
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/HostModel.h"
#include "host/VexaPublicObjects.h"
#include "win/CodePage.h"

using vexahost::HostModel;

void* VPOAllocate(uint64_t size) {
  void* p = nullptr;
  if (posix_memalign(&p, 16, size ? size : 1) != 0) return nullptr;
  HostModel::Get().NoteAllocation(1);
  return p;
}

void VPODeallocate(void* block) {
  if (!block) return;
  HostModel::Get().NoteAllocation(-1);
  std::free(block);
}

void VPOCopyCString2VexaString(VexaString* target, const char* text, int32_t flag) {
  if (!target || !target->buffer || target->capacity < 1) return;
  WideString w;
  if (text) win::NarrowToWide(text, -1, w, flag == 1 ? win::CP_UTF8 : win::CP_MACROMAN);
  size_t n = std::min(w.size(), static_cast<size_t>(target->capacity - 1));
  std::memcpy(target->buffer, w.data(), n * sizeof(char16_t));
  target->buffer[n] = 0;
}

void VPOCopyVexaString2CString(const VexaString* source, char* buffer, int32_t capacity) {
  if (!buffer || capacity < 1) return;
  buffer[0] = '\0';
  if (!source || !source->buffer) return;
  size_t n = 0;
  while (n < static_cast<size_t>(source->capacity) && source->buffer[n]) ++n;
  std::string utf8;
  win::WideToNarrow(source->buffer, static_cast<int>(n), utf8, win::CP_UTF8);
  // Cut on a character boundary.
  size_t len = std::min(utf8.size(), static_cast<size_t>(capacity - 1));
  while (len > 0 && len < utf8.size() && (static_cast<unsigned char>(utf8[len]) & 0xC0) == 0x80) --len;
  std::memcpy(buffer, utf8.data(), len);
  buffer[len] = '\0';
}

void VPOReadPresetFromFile(const VPOTextView* name, const VPOPathView* path, VexaErrorInfo* error,
                           IVexaStream* settings, int32_t* out) {
  (void)name;
  (void)path;
  (void)settings;
  (void)out;
  if (error) {
    std::memset(error, 0, sizeof *error);
    std::strncpy(error->text1, "VexaPublicObjects", sizeof error->text1 - 1);
    std::strncpy(error->text3, "settings streams not wired yet", sizeof error->text3 - 1);
    error->code = -50;
  }
}
