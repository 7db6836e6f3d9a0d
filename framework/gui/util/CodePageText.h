#pragma once
// Wide (UTF-16) and narrow text by code page, over the platform's converter. Both answer
// the number of units written; unconvertible input gives 0 and an empty result.
#include <cstdint>
#include <string>

#include "win/CodePage.h"

namespace WinUtils {

int WideToNarrow(const WideChar* text, int length, std::string& out, uint32_t codePage);
int NarrowToWide(const char* text, int length, WideString& out, uint32_t codePage);

// The fixed forms: Mac Roman (code page 10000) and the system code page (UTF-8 here).
int NarrowToWideMacRoman(const char* text, int length, WideString& out);
int NarrowToWideSystem(const char* text, int length, WideString& out);
int WideToNarrowMacRoman(const WideChar* text, int length, std::string& out);
int WideToNarrowSystem(const WideChar* text, int length, std::string& out);

}  // namespace WinUtils
