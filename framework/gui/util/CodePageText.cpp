#include "gui/util/CodePageText.h"

namespace WinUtils {

int WideToNarrow(const WideChar* text, int length, std::string& out, uint32_t codePage) {
  return win::WideToNarrow(text, length, out, codePage);
}

int NarrowToWide(const char* text, int length, WideString& out, uint32_t codePage) {
  return win::NarrowToWide(text, length, out, codePage);
}

int NarrowToWideMacRoman(const char* text, int length, WideString& out) {
  return NarrowToWide(text, length, out, win::CP_MACROMAN);
}
int NarrowToWideSystem(const char* text, int length, WideString& out) {
  return NarrowToWide(text, length, out, win::CP_ACP);
}
int WideToNarrowMacRoman(const WideChar* text, int length, std::string& out) {
  return WideToNarrow(text, length, out, win::CP_MACROMAN);
}
int WideToNarrowSystem(const WideChar* text, int length, std::string& out) {
  return WideToNarrow(text, length, out, win::CP_ACP);
}

}  // namespace WinUtils
