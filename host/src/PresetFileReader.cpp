#include "PresetFileReader.h"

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
// Preset files are small; anything larger is not one.
constexpr long kMaxPresetFileSize = 64L << 20;

static_assert(kSignatureSize == 22);

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw PresetFileError(kPresetFileNotFound, path + ": " + std::strerror(errno));
  if (std::fseek(file.get(), 0, SEEK_END) != 0)
    throw PresetFileError(kPresetFileBadFormat, path + ": cannot seek");
  const long size = std::ftell(file.get());
  if (size < 0) throw PresetFileError(kPresetFileBadFormat, path + ": not a regular file");
  if (size > kMaxPresetFileSize)
    throw PresetFileError(kPresetFileBadFormat, path + ": too large for a preset file");
  std::rewind(file.get());
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    throw PresetFileError(kPresetFileBadFormat, path + ": read error");
  return bytes;
}

// A big-endian cursor over the file's bytes; every read past the end throws.
class Cursor {
 public:
  Cursor(const std::vector<uint8_t>& bytes, const std::string& path) : fBytes(bytes), fPath(path) {}

  size_t Position() const { return fPos; }
  size_t Remaining() const { return fBytes.size() - fPos; }
  void Skip(uint64_t n) {
    Need(n);
    fPos += static_cast<size_t>(n);
  }
  uint8_t U8() { return static_cast<uint8_t>(Big(1)); }
  int16_t I16() { return static_cast<int16_t>(Big(2)); }
  uint16_t U16() { return static_cast<uint16_t>(Big(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Big(4)); }
  int32_t I32() { return static_cast<int32_t>(Big(4)); }
  std::vector<uint8_t> Bytes(uint64_t n) {
    Need(n);
    std::vector<uint8_t> out(fBytes.begin() + static_cast<std::ptrdiff_t>(fPos),
                             fBytes.begin() + static_cast<std::ptrdiff_t>(fPos + n));
    fPos += static_cast<size_t>(n);
    return out;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw PresetFileError(kPresetFileBadFormat,
                          fPath + ": " + what + " (offset " + std::to_string(fPos) + ")");
  }
  void Need(uint64_t n) const {
    if (n > Remaining()) Fail("unexpected end of file");
  }

 private:
  uint64_t Big(int n) {
    Need(static_cast<uint64_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | fBytes[fPos++];
    return v;
  }

  const std::vector<uint8_t>& fBytes;
  const std::string& fPath;
  size_t fPos = 0;
};

struct BlockHeader {
  int32_t kind;
  uint16_t a, b;
  uint32_t length;
};

// Reads block headers, skipping every block that is not of kind 1, and answers the first
// kind-1 header; its body follows the cursor.
BlockHeader FindKindOneBlock(Cursor& in) {
  for (;;) {
    if (in.U32() != kBlockTag) in.Fail("bad block tag");
    BlockHeader h{in.I32(), in.U16(), in.U16(), in.U32()};
    if (h.kind == 1) {
      in.Need(h.length);
      return h;
    }
    in.Skip(h.length);
  }
}

int32_t ReadMultipleEffectsHeader(Cursor& in) {
  const BlockHeader h = FindKindOneBlock(in);
  if (h.a != 1 || h.b != 1 || h.length < 16) in.Fail("bad multiple-effects header");
  const int16_t count = in.I16();
  if (count < 1) in.Fail("bad effect count");
  in.Skip(2 + 12);
  return count;
}

void ReadSettingsList(Cursor& in, size_t end, std::vector<HostSetting>& out) {
  const int16_t count = in.I16();
  if (count < 0) in.Fail("negative setting count");
  for (int16_t i = 0; i < count; ++i) {
    HostSetting s;
    s.flag = in.U8();
    s.id = in.U32();
    const int32_t length = in.I32();
    if (length < 0 || in.Position() + static_cast<uint64_t>(length) > end)
      in.Fail("bad setting length");
    s.value = in.Bytes(static_cast<uint64_t>(length));
    out.push_back(std::move(s));
  }
  if (in.Position() > end) in.Fail("settings run past their entry");
}

void ReadEffects(Cursor& in, int32_t count, std::optional<EffectCodes>& codes,
                 std::vector<HostSetting>& out, bool& found) {
  for (int32_t i = 0; i < count; ++i) {
    const BlockHeader h = FindKindOneBlock(in);
    if (h.length < 14) in.Fail("effect entry too short");
    const size_t end = in.Position() + h.length;
    const int16_t type = in.I16();
    const uint32_t maker = in.U32();
    const uint32_t product = in.U32();
    in.Skip(4);
    if (end - in.Position() < 8 + 2) in.Fail("effect entry too short");
    bool mine = type == kHostEffectType;
    if (mine && codes) mine = codes->maker == maker && codes->product == product;
    if (!mine) {
      in.Skip(end - in.Position());
      continue;
    }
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

}  // namespace

bool IsHostPresetPath(const std::string& path) {
  const std::string ext = Extension(path);
  return ext.empty() || ext == ".preset";
}

std::vector<HostSetting> ReadHostPresetSettings(const std::string& path,
                                                std::optional<EffectCodes>& codes) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  Cursor in(bytes, path);
  std::vector<HostSetting> out;
  bool found = false;
  switch (in.I16()) {
    case 1: ReadEffects(in, in.I16(), codes, out, found); break;
    case 2: {
      in.Skip(2 + 2 + 4);
      const int32_t count = ReadMultipleEffectsHeader(in);
      ReadEffects(in, count, codes, out, found);
      break;
    }
    default: in.Fail("unknown host preset version");
  }
  if (!found)
    throw PresetFileError(kPresetFileBadFormat, path + ": no settings for this effect in the file");
  if (out.size() > 0x7FFF)
    throw PresetFileError(kPresetFileBadFormat, path + ": too many settings");
  return out;
}

std::vector<HostSetting> ReadNativePresetSetting(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  const bool atStart = Extension(path) == ".vexapreset";
  auto from = bytes.begin();
  while (from != bytes.end()) {
    auto at = std::search(from, bytes.end(), kNativeSignature, kNativeSignature + kSignatureSize);
    if (at == bytes.end() || (atStart && at != bytes.begin())) break;
    const size_t start = static_cast<size_t>(at - bytes.begin());
    if (bytes.size() - start >= kNativeHeaderSize) {
      const uint8_t* n = &bytes[start + kSignatureSize];
      const uint32_t payload = static_cast<uint32_t>(n[0]) | static_cast<uint32_t>(n[1]) << 8 |
                               static_cast<uint32_t>(n[2]) << 16 |
                               static_cast<uint32_t>(n[3]) << 24;
      if (payload > 0 && payload <= 0x7FFFFFFF &&
          payload <= bytes.size() - start - kNativeHeaderSize) {
        HostSetting s;
        s.id = kWholeStateSettingId;
        s.value.assign(at, at + static_cast<std::ptrdiff_t>(kNativeHeaderSize + payload));
        return {std::move(s)};
      }
    }
    if (atStart) break;
    from = at + 1;
  }
  throw PresetFileError(kPresetFileBadFormat, path + ": no preset in the file");
}

std::vector<HostSetting> ReadPresetFileSettings(const std::string& path,
                                                std::optional<EffectCodes>& codes) {
  return IsHostPresetPath(path) ? ReadHostPresetSettings(path, codes)
                                : ReadNativePresetSetting(path);
}

}  // namespace vexahost
