#include "PresetFileReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vexahost {
namespace {

constexpr uint32_t kBlockTag = 0x7C970F1A;
constexpr int16_t kHostEffectType = 8;
// The 22-byte signature of a native preset, its 4-byte little-endian payload length.
constexpr char kNativeSignature[] = "com.vexasystems.preset";
constexpr size_t kSignatureSize = sizeof kNativeSignature - 1;
constexpr size_t kNativeHeaderSize = kSignatureSize + 4;
// The binary payload: format code, version, product, sub-code, then the settings section's
// length and its records (id, length, bytes), all little-endian.
constexpr uint32_t kBinaryFormatCode = 0x626E7279;  // 'bnry'
constexpr size_t kPayloadHeaderSize = 20;
// Preset files are small; anything larger is not one.
constexpr long kMaxPresetFileSize = 64L << 20;

static_assert(kSignatureSize == 22);

[[noreturn]] void Fail(const std::string& what) {
  throw PresetFileError(kPresetFileBadFormat, what);
}

std::string Ordinal(uint64_t n) {
  static const char* const kWords[] = {"zeroth", "first",   "second", "third", "fourth", "fifth",
                                       "sixth",  "seventh", "eighth", "ninth", "tenth"};
  if (n < std::size(kWords)) return kWords[n];
  const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "th"
                       : n % 10 == 1                    ? "st"
                       : n % 10 == 2                    ? "nd"
                       : n % 10 == 3                    ? "rd"
                                                        : "th";
  return std::to_string(n) + suffix;
}

std::string Bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

std::string FourCC(uint32_t code) {
  std::string s = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s + "'";
}

std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    throw PresetFileError(kPresetFileNotFound, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Fail("a folder, not a preset file");
  if (!S_ISREG(st.st_mode)) Fail("not a regular file");
  if (st.st_size > kMaxPresetFileSize)
    Fail(Bytes(static_cast<uint64_t>(st.st_size)) + " is too large for a preset file");
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw PresetFileError(kPresetFileNotFound, std::strerror(errno));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    if (bytes.size() + n > static_cast<size_t>(kMaxPresetFileSize))
      Fail("too large for a preset file");
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (std::ferror(file.get())) Fail(std::string("read error: ") + std::strerror(errno));
  return bytes;
}

// A big-endian cursor over the file's bytes; a read past the end fails naming what it read.
class Cursor {
 public:
  explicit Cursor(const std::vector<uint8_t>& bytes) : fBytes(bytes) {}

  size_t Position() const { return fPos; }
  size_t Remaining() const { return fBytes.size() - fPos; }
  // What the next reads are part of, for the message when the file ends inside it.
  void Reading(std::string what) { fWhat = std::move(what); }
  void Skip(uint64_t n) {
    Need(n);
    fPos += static_cast<size_t>(n);
  }
  uint8_t U8() { return static_cast<uint8_t>(Big(1)); }
  int16_t I16() { return static_cast<int16_t>(Big(2)); }
  uint16_t U16() { return static_cast<uint16_t>(Big(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Big(4)); }
  int32_t I32() { return static_cast<int32_t>(Big(4)); }
  std::vector<uint8_t> Take(uint64_t n) {
    Need(n);
    std::vector<uint8_t> out(fBytes.begin() + static_cast<std::ptrdiff_t>(fPos),
                             fBytes.begin() + static_cast<std::ptrdiff_t>(fPos + n));
    fPos += static_cast<size_t>(n);
    return out;
  }
  void Need(uint64_t n) const {
    if (n <= Remaining()) return;
    if (fBytes.empty()) Fail("the file is empty");
    Fail("the file ends after " + Bytes(fBytes.size()) + ", inside " + fWhat);
  }

 private:
  uint64_t Big(int n) {
    Need(static_cast<uint64_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | fBytes[fPos++];
    return v;
  }

  const std::vector<uint8_t>& fBytes;
  size_t fPos = 0;
  std::string fWhat = "the file's header";
};

struct BlockHeader {
  size_t at;
  int32_t kind;
  uint16_t a, b;
  uint32_t length;
};

// Reads block headers, skipping every block that is not of kind 1, and answers the first
// kind-1 header; its body follows the cursor.
BlockHeader FindKindOneBlock(Cursor& in) {
  for (;;) {
    const size_t at = in.Position();
    in.Reading("the block header at byte " + std::to_string(at));
    const uint32_t tag = in.U32();
    if (tag != kBlockTag)
      Fail("the block at byte " + std::to_string(at) + " starts with " + Hex(tag) +
           ", not the block tag " + Hex(kBlockTag));
    BlockHeader h{at, in.I32(), in.U16(), in.U16(), in.U32()};
    if (h.length > in.Remaining())
      Fail("the block at byte " + std::to_string(at) + " is " + Bytes(h.length) +
           " long, but the file ends " + Bytes(in.Remaining()) + " after its header");
    if (h.kind == 1) return h;
    in.Skip(h.length);
  }
}

int32_t ReadMultipleEffectsHeader(Cursor& in) {
  const BlockHeader h = FindKindOneBlock(in);
  if (h.a != 1 || h.b != 1 || h.length < 16)
    Fail("the multiple-effects header at byte " + std::to_string(h.at) + " is malformed (" +
         std::to_string(h.a) + ", " + std::to_string(h.b) + ", " + Bytes(h.length) +
         "; a header is 1, 1 and at least 16 bytes)");
  const int16_t count = in.I16();
  if (count < 1) Fail("the multiple-effects header counts " + std::to_string(count) + " effects");
  in.Skip(2 + 12);
  return count;
}

void ReadSettingsList(Cursor& in, size_t end, std::vector<HostSetting>& out) {
  in.Reading("the setting count");
  const int16_t count = in.I16();
  if (count < 0) Fail("the setting count " + std::to_string(count) + " is negative");
  for (int16_t i = 0; i < count; ++i) {
    const std::string which = "the " + Ordinal(static_cast<uint64_t>(i) + 1) + " setting";
    in.Reading(which);
    HostSetting s;
    s.flag = in.U8();
    s.id = in.U32();
    const int32_t length = in.I32();
    if (length < 0) Fail(which + "'s length " + std::to_string(length) + " is negative");
    const size_t left = end > in.Position() ? end - in.Position() : 0;
    if (static_cast<uint64_t>(length) > left)
      Fail(which + " (id " + std::to_string(s.id) + ") is " + Bytes(uint64_t(length)) +
           " long; its effect entry holds " + Bytes(left) + " more");
    s.value = in.Take(static_cast<uint64_t>(length));
    out.push_back(std::move(s));
  }
  if (in.Position() > end) Fail("the settings run past the end of their effect entry");
}

void ReadEffects(Cursor& in, int32_t count, std::optional<EffectCodes>& codes,
                 std::vector<HostSetting>& out, bool& found) {
  for (int32_t i = 0; i < count; ++i) {
    const BlockHeader h = FindKindOneBlock(in);
    const size_t end = in.Position() + h.length;
    const auto tooShort = [&] {
      Fail("the effect entry at byte " + std::to_string(h.at) + " is " + Bytes(h.length) +
           " long, too short for an entry (at least 24)");
    };
    if (h.length < 14) tooShort();
    const int16_t type = in.I16();
    const uint32_t maker = in.U32();
    const uint32_t product = in.U32();
    in.Skip(4);
    bool mine = type == kHostEffectType;
    if (mine && codes) mine = codes->maker == maker && codes->product == product;
    if (!mine) {
      in.Skip(end - in.Position());
      continue;
    }
    if (end - in.Position() < 8 + 2) tooShort();
    if (!codes) codes = EffectCodes{maker, product};
    found = true;
    in.Skip(8);
    ReadSettingsList(in, end, out);
    in.Skip(std::min<size_t>(2, end - in.Position()));
    in.Skip(end - in.Position());
  }
}

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot);
}

uint32_t Little32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The native preset at `start` (its signature), or what is wrong with its header.
struct NativeSpan {
  size_t payload = 0, size = 0;
  std::string problem;
};

NativeSpan NativeAt(const std::vector<uint8_t>& bytes, size_t start) {
  NativeSpan span;
  const size_t after = bytes.size() - start - kSignatureSize;
  if (after < 4) {
    span.problem =
        "the file ends " + Bytes(after) + " after the preset's signature, inside its 4-byte length";
    return span;
  }
  const int32_t n = static_cast<int32_t>(Little32(&bytes[start + kSignatureSize]));
  if (n < 0)
    span.problem = "the preset's length " + std::to_string(n) + " is negative";
  else if (n == 0)
    span.problem = "the preset is empty (its length is 0)";
  else if (static_cast<uint64_t>(n) > after - 4)
    span.problem = "the preset's length " + std::to_string(n) + " runs past the end of the file (" +
                   Bytes(after - 4) + " follow its header)";
  span.payload = start + kNativeHeaderSize;
  span.size = n > 0 ? static_cast<size_t>(n) : 0;
  return span;
}

std::string DescribePayload(const uint8_t* p, size_t size,
                            const std::optional<EffectCodes>& codes) {
  if (size < kPayloadHeaderSize)
    return "the preset's payload is " + Bytes(size) + ", shorter than its " +
           std::to_string(kPayloadHeaderSize) + "-byte header";
  const uint32_t code = Little32(p), version = Little32(p + 4), product = Little32(p + 8);
  if (code != kBinaryFormatCode)
    return "the payload's format is " + FourCC(code) + ", not the binary format " +
           FourCC(kBinaryFormatCode);
  if (version != 1)
    return "the payload's version is " + std::to_string(version) + "; version 1 is the one read";
  if (codes && product != codes->product)
    return "the preset is for product " + FourCC(product) + ", not " + FourCC(codes->product);
  const int32_t section = static_cast<int32_t>(Little32(p + 16));
  const size_t left = size - kPayloadHeaderSize;
  if (section < 0)
    return "the settings section's length " + std::to_string(section) + " is negative";
  if (static_cast<uint64_t>(section) > left)
    return "the settings section's length " + std::to_string(section) +
           " runs past the end of the payload (" + Bytes(left) + " follow)";
  const uint8_t* at = p + kPayloadHeaderSize;
  const uint8_t* end = at + section;
  for (uint64_t record = 1; at < end; ++record) {
    const std::string which = "the " + Ordinal(record) + " record";
    if (end - at < 8)
      return which + "'s header is cut short (" + Bytes(uint64_t(end - at)) +
             " left in the settings section, a header takes 8)";
    const uint32_t id = Little32(at);
    const int32_t length = static_cast<int32_t>(Little32(at + 4));
    at += 8;
    if (length < 0) return which + "'s length " + std::to_string(length) + " is negative";
    if (length > end - at)
      return which + " (parameter " + std::to_string(id) + ") is " + Bytes(uint64_t(length)) +
             " long; the settings section holds " + Bytes(uint64_t(end - at)) + " more";
    at += length;
  }
  return {};
}

}  // namespace

bool IsHostPresetPath(const std::string& path) {
  const std::string ext = Extension(path);
  return ext.empty() || ext == ".preset";
}

std::vector<HostSetting> ReadHostPresetSettings(const std::string& path,
                                                std::optional<EffectCodes>& codes) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  Cursor in(bytes);
  std::vector<HostSetting> out;
  bool found = false;
  in.Reading("the version");
  switch (const int16_t version = in.I16()) {
    case 1:
      in.Reading("the effect count");
      ReadEffects(in, in.I16(), codes, out, found);
      break;
    case 2: {
      in.Reading("the file's header");
      in.Skip(2 + 2 + 4);
      const int32_t count = ReadMultipleEffectsHeader(in);
      ReadEffects(in, count, codes, out, found);
      break;
    }
    default:
      Fail("version " + std::to_string(version) +
           " is not a host preset version this host reads (1 or 2)");
  }
  if (!found)
    Fail(codes ? "no settings for this effect (" + FourCC(codes->maker) + " " +
                     FourCC(codes->product) + ") in the file"
               : std::string("no settings for an effect in the file"));
  if (out.size() > 0x7FFF) Fail("too many settings (" + std::to_string(out.size()) + ")");
  return out;
}

std::vector<HostSetting> ReadNativePresetSetting(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  const bool atStart = Extension(path) == ".vexapreset";
  std::string first;  // what is wrong with the first preset header found
  auto from = bytes.begin();
  while (from != bytes.end()) {
    auto at = std::search(from, bytes.end(), kNativeSignature, kNativeSignature + kSignatureSize);
    if (at == bytes.end()) break;
    if (atStart && at != bytes.begin()) {
      first = "the preset's signature is at byte " + std::to_string(at - bytes.begin()) +
              ", not at the start";
      break;
    }
    const NativeSpan span = NativeAt(bytes, static_cast<size_t>(at - bytes.begin()));
    if (span.problem.empty()) {
      HostSetting s;
      s.id = kWholeStateSettingId;
      s.value.assign(at, at + static_cast<std::ptrdiff_t>(kNativeHeaderSize + span.size));
      return {std::move(s)};
    }
    if (first.empty()) first = span.problem;
    if (atStart) break;
    from = at + 1;
  }
  if (bytes.empty()) Fail("the file is empty");
  Fail(first.empty()
           ? "no preset in the file (no \"" + std::string(kNativeSignature) + "\" signature)"
           : "no preset in the file: " + first);
}

std::vector<HostSetting> ReadPresetFileSettings(const std::string& path,
                                                std::optional<EffectCodes>& codes) {
  return IsHostPresetPath(path) ? ReadHostPresetSettings(path, codes)
                                : ReadNativePresetSetting(path);
}

std::string DescribeNativePreset(const std::vector<uint8_t>& bytes,
                                 const std::optional<EffectCodes>& codes) {
  if (bytes.empty()) return "the file is empty";
  auto at =
      std::search(bytes.begin(), bytes.end(), kNativeSignature, kNativeSignature + kSignatureSize);
  if (at == bytes.end())
    return "no preset in the file (no \"" + std::string(kNativeSignature) + "\" signature)";
  const NativeSpan span = NativeAt(bytes, static_cast<size_t>(at - bytes.begin()));
  if (!span.problem.empty()) return span.problem;
  return DescribePayload(&bytes[span.payload], span.size, codes);
}

}  // namespace vexahost
