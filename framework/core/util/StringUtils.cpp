#include "core/util/StringUtils.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

#include "core/text/UtfConvert.h"
#include "win/CodePage.h"

WideString MakeWStringN(const char* bytes, size_t length, int32_t encoding) {
  WideString out;
  if (!bytes) return out;
  switch (encoding) {
    case kEncodingSystem:
      win::NarrowToWide(bytes, static_cast<int>(length), out, win::CP_ACP);
      break;
    case kEncodingMacRoman:
      win::NarrowToWide(bytes, static_cast<int>(length), out, win::CP_MACROMAN);
      break;
    case kEncodingLatin1:
      out.reserve(length);
      for (size_t i = 0; i < length; ++i)
        out += static_cast<WideChar>(static_cast<unsigned char>(bytes[i]));
      break;
    case kEncodingUtf8: Utf8ToUtf16(bytes, length, out); break;
    default: break;
  }
  return out;
}

WideString MakeWString(const char* text, int32_t encoding) {
  return text ? MakeWStringN(text, std::strlen(text), encoding) : WideString();
}

WideString MakeWStringFromString(const std::string& text, int32_t encoding) {
  return MakeWStringN(text.data(), text.size(), encoding);
}

std::string MakeStringFromWString(const WideString& text, int32_t encoding, char fill) {
  std::string out;
  switch (encoding) {
    case kEncodingSystem:
      win::WideToNarrow(text.data(), static_cast<int>(text.size()), out, win::CP_ACP);
      break;
    case kEncodingMacRoman:
      win::WideToNarrow(text.data(), static_cast<int>(text.size()), out, win::CP_MACROMAN);
      break;
    case kEncodingLatin1:
      out.reserve(text.size());
      for (WideChar c : text) out += c < 128 ? static_cast<char>(c) : fill;
      break;
    case kEncodingUtf8: Utf16ToUtf8(text.data(), text.size(), out); break;
    default: break;
  }
  return out;
}

size_t CopyCString(char* dest, const char* src, size_t size) {
  size_t len = std::strlen(src);
  if (size == 0) return len;
  size_t n = len < size - 1 ? len : size - 1;
  std::memcpy(dest, src, n);
  dest[n] = '\0';
  return len;
}

int FormatString(char* buffer, size_t size, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = std::vsnprintf(buffer, size, format, ap);
  va_end(ap);
  return r;
}

void OStringStreamHolder::Flush() {
  if (stream && target) *target = FromUtf8(stream->str());
}

OStringStreamHolder MakeOStringStreamHolder(WideString& target) {
  return OStringStreamHolder{std::make_unique<std::ostringstream>(std::ios::out), &target};
}

int SeekFile64(std::FILE* file, int64_t offset, int origin) { return fseeko(file, offset, origin); }
int64_t TellFile64(std::FILE* file) { return ftello(file); }
int IsNaN(double value) { return std::isnan(value) ? 1 : 0; }
