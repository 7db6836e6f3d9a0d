#include "core/com/ErrorInfo.h"

#include <cstring>

#include "core/util/StringUtils.h"

namespace VexaCOM {
namespace {
const char* gIdentification = nullptr;
}

void SetPluginIdentification(const char* text) { gIdentification = text; }
const char* GetPluginIdentification() { return gIdentification; }

VexaErrorInfo FreshErrorInfo() {
  VexaErrorInfo info;
  std::memset(&info, 0, sizeof info);
  info.word154 = 1;
  return info;
}

void CopyErrorInfo(VexaErrorInfo* dest, const VexaErrorInfo* src) {
  std::memcpy(dest, src, sizeof *dest);
}

void SetUnknownError(VexaErrorInfo* block) {
  const char* id = gIdentification ? gIdentification : "Unknown Plugin";
  CopyCString(block->text1, id, sizeof block->text1);
  std::memcpy(block->text2, block->text1, sizeof block->text2);
  CopyCString(block->text3, "???", sizeof block->text3);
  block->code = -1;
  block->word154 = 0;
  block->word158 = 0;
}

void ThrowIfErrorInfo(const VexaErrorInfo& block) {
  if (block.code != 0) throw VexaException(block);
}

}  // namespace VexaCOM
