#pragma once
// Wide text is UTF-16, as on the original platform: never Linux's 32-bit wchar_t.
#include <string>
#include <string_view>

using WideChar = char16_t;
using WideString = std::u16string;
using WideStringView = std::u16string_view;
