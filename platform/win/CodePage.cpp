#include "win/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace win {
namespace {

const char* IconvName(uint32_t codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_UTF8: return "UTF-8";
    case CP_MACROMAN: return "MACINTOSH";
    default: return nullptr;
  }
}

// One-shot conversion; false on any invalid or unrepresentable input, like the Windows
// functions with no default character.
bool Convert(const char* to, const char* from, const char* in, size_t inBytes, std::string& out) {
  out.clear();
  if (inBytes == 0) return true;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> buf(inBytes * 4 + 16);
  char* inPtr = const_cast<char*>(in);
  size_t inLeft = inBytes;
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buf.data(), buf.size() - outLeft);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

int WideToNarrow(const WideChar* text, int length, std::string& out, uint32_t codePage) {
  out.clear();
  const char* name = IconvName(codePage);
  if (!name || !text) return 0;
  size_t n = length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<size_t>(length);
  if (!Convert(name, "UTF-16LE", reinterpret_cast<const char*>(text), n * 2, out)) return 0;
  return static_cast<int>(out.size());
}

int NarrowToWide(const char* text, int length, WideString& out, uint32_t codePage) {
  out.clear();
  const char* name = IconvName(codePage);
  if (!name || !text) return 0;
  size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  std::string bytes;
  if (!Convert("UTF-16LE", name, text, n, bytes)) return 0;
  out.resize(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return static_cast<int>(out.size());
}

}  // namespace win
