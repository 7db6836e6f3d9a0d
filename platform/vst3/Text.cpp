#include "vst3/Text.h"

#include <algorithm>

#include "win/CodePage.h"

namespace vst3 {

std::string ToUtf8(const Steinberg::char16* field, size_t capacity) {
  if (!field) return {};
  size_t length = std::find(field, field + capacity, u'\0') - field;
  return ToUtf8(std::u16string_view(field, length));
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  win::WideToNarrow(text.data(), static_cast<int>(text.size()), out, win::CP_UTF8);
  return out;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  win::NarrowToWide(text.data(), static_cast<int>(text.size()), out, win::CP_UTF8);
  return out;
}

std::string FieldText(const char* field, size_t capacity) {
  if (!field) return {};
  return std::string(field, std::find(field, field + capacity, '\0'));
}

void CopyToField(std::u16string_view text, Steinberg::char16* field, size_t capacity) {
  if (!field || capacity == 0) return;
  size_t n = std::min(text.size(), capacity - 1);
  // Never keep half of a surrogate pair.
  if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + capacity, u'\0');
}

void CopyToField(std::string_view text, char* field, size_t capacity) {
  if (!field || capacity == 0) return;
  size_t n = std::min(text.size(), capacity - 1);
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + capacity, '\0');
}

}  // namespace vst3
