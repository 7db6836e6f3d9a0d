#pragma once
// Strict UTF-8 <-> UTF-16 converters. Both clear the output first, stop at the first
// ill-formed input (a lone surrogate; an ill-formed or cut UTF-8 sequence) and answer how much
// input they consumed; what was converted before a stop stays in the output. Byte streams
// rely on the stop, and callers that must refuse such text compare the count.
#include <cstddef>
#include <string>

#include "win/Utf8.h"
#include "win/WideString.h"

size_t Utf16ToUtf8(const WideChar* units, size_t count, std::string& out);
size_t Utf8ToUtf16(const char* bytes, size_t count, WideString& out);

// Whole texts. ToUtf8 is the system's one encoder: a lone surrogate becomes U+FFFD. FromUtf8
// stops at the first ill-formed sequence (the text is cut there).
using win::ToUtf8;
WideString FromUtf8(std::string_view text);
