#pragma once
// Code-page conversion between narrow and wide (UTF-16) text, in the manner of the
// Windows code-page functions. The system ANSI code page is UTF-8 here; Mac Roman
// (10000) goes through iconv.
#include <cstdint>
#include <string>
#include "win/WideString.h"

namespace win {

constexpr uint32_t CP_ACP = 0;
constexpr uint32_t CP_MACROMAN = 10000;
constexpr uint32_t CP_UTF8 = 65001;

// Converts `length` units (or up to the NUL when length is -1) as the system does with no
// flags: a character the code page lacks becomes '?', invalid UTF-8 and a lone surrogate
// become U+FFFD, and the rest of the text is kept. Returns the units written; an unknown
// code page gives 0 and an empty result.
int WideToNarrow(const WideChar* text, int length, std::string& out, uint32_t codePage);
int NarrowToWide(const char* text, int length, WideString& out, uint32_t codePage);

}  // namespace win
