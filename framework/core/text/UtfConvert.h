#pragma once
// Strict UTF-8 <-> UTF-16 converters. Both clear the output first, stop at the first
// ill-formed input and answer how much input they consumed; what was converted before a
// stop stays in the output.
#include <cstddef>
#include <string>

#include "win/WideString.h"

size_t Utf16ToUtf8(const WideChar* units, size_t count, std::string& out);
size_t Utf8ToUtf16(const char* bytes, size_t count, WideString& out);

// Convenience forms over whole strings (a stop truncates).
std::string ToUtf8(WideStringView text);
WideString FromUtf8(std::string_view text);
