#pragma once
// Text of the VST 3 structures: UTF-16 in fixed-size fields that may lack their terminator,
// and UTF-8 on the hosting side.
#include <cstddef>
#include <string>
#include <string_view>

#include "vst3/Interfaces.h"

namespace vst3 {

// Reads up to the first zero unit or the end of the field; a lone surrogate becomes U+FFFD.
std::string ToUtf8(const Steinberg::char16* field, size_t capacity);
std::string ToUtf8(std::u16string_view text);
// Ill-formed UTF-8 becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
// Up to the first zero byte or the end of the field.
std::string FieldText(const char* field, size_t capacity);

// Copy into a fixed field: at most capacity - 1 units and a terminating zero.
void CopyToField(std::u16string_view text, Steinberg::char16* field, size_t capacity);
void CopyToField(std::string_view text, char* field, size_t capacity);

template <size_t N>
std::string ToUtf8(const Steinberg::char16 (&field)[N]) {
  return ToUtf8(field, N);
}
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}
template <size_t N>
void CopyToField(std::u16string_view text, Steinberg::char16 (&field)[N]) {
  CopyToField(text, field, N);
}
template <size_t N>
void CopyToField(std::string_view text, char (&field)[N]) {
  CopyToField(text, field, N);
}

}  // namespace vst3
