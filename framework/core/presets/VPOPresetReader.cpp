#include "core/presets/VPOPresetReader.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/bundle/PathText.h"
#include "core/bytes/BytesMarshaller.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamStore.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/stream/FileByteStream.h"
#include "core/stream/MemoryByteStream.h"
#include "core/stream/ScopedFile.h"
#include "core/text/UtfConvert.h"

namespace VexaPluginFramework {

namespace {
namespace unnamed {

#define VEXA_ANON "`anonymous-namespace'::unnamed::"

constexpr uint32_t kBlockTag = 0x7C970F1A;
constexpr int32_t kMaxText = 8196;

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

// A framework byte stream (a file or a block of memory) read front to back, with the end
// known from the start so that every length can be checked against what is left.
class Source {
 public:
  explicit Source(ByteStream& stream) : fStream(stream), fSize(stream.Seek(0, 2)) {
    fStream.Seek(0, 0);
  }
  int64_t Read(void* buffer, int32_t count) { return fStream.Read(buffer, count); }
  int64_t Position() { return fStream.Seek(0, 1); }
  void SkipForward(int64_t count) { fStream.Seek(count, 1); }  // count is checked by the caller
  int64_t Remaining() { return fSize - Position(); }

 private:
  ByteStream& fStream;
  int64_t fSize;
};

// One big-endian item of 1, 2, 4 or 8 bytes.
uint64_t ReadSimpleVexaScalar(Source& s, int32_t size) {
  uint8_t b[8];
  if (s.Read(b, size) != size) Fail("ReadSimpleVexaScalar");
  uint64_t v = 0;
  for (int32_t i = 0; i < size; ++i) v = v << 8 | b[i];
  return v;
}
int16_t Read16(Source& s) { return int16_t(uint16_t(ReadSimpleVexaScalar(s, 2))); }
uint16_t ReadU16(Source& s) { return uint16_t(ReadSimpleVexaScalar(s, 2)); }
uint32_t ReadU32(Source& s) { return uint32_t(ReadSimpleVexaScalar(s, 4)); }
int32_t Read32(Source& s) { return int32_t(ReadU32(s)); }

// Moves forward n bytes; a negative n or one past the end fails with `text`.
void Skip(Source& s, int64_t n, const char* text) {
  if (n < 0 || n > s.Remaining()) Fail(text);
  if (n > 0) s.SkipForward(n);
}

std::string ReadVexaString(Source& s) {
  std::string text;
  char c;
  while (int32_t(text.size()) < kMaxText) {
    if (s.Read(&c, 1) != 1) Fail(VEXA_ANON "ReadVexaString");
    if (c == '\0') break;
    text.push_back(c);
  }
  return text;
}

double ParseNumber(const std::string& text) {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c ? strtod_l(text.c_str(), nullptr, c) : std::atof(text.c_str());
}

double ReadTypedScalar(Source& s, int32_t code) {
  switch (code) {
    case 0: return double(Read32(s));
    case 1: return double(Read16(s));
    case 2: return double(int8_t(uint8_t(ReadSimpleVexaScalar(s, 1))));
    case 3:
    case 4: return double(uint8_t(ReadSimpleVexaScalar(s, 1)));
    case 11: return ParseNumber(ReadVexaString(s));
    case 12: {
      uint64_t bits = ReadSimpleVexaScalar(s, 8);
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    default: return 0.0;
  }
}

double GetScalarFromVexaStream(Source& s, int32_t length, const ParamDef& def) {
  if (def.GetHostDataType() != -1) return ReadTypedScalar(s, def.GetHostDataType());
  if (length < 0 || length > s.Remaining()) Fail(VEXA_ANON "GetScalarFromVexaStream");
  std::vector<uint8_t> raw(static_cast<size_t>(length));
  if (length > 0 && s.Read(raw.data(), length) != length) Fail(VEXA_ANON "GetScalarFromVexaStream");
  double value = 0;
  ByteMarshal::MarshalFromBytes(raw.data(), length,
                                [&](ByteMarshal::BytesMarshaller& m) { m.Marshal(value); });
  return value;
}

std::vector<uint8_t> GetNonscalarFromVexaStream(Source& s, int32_t length, const ParamDef& def) {
  if (def.GetHostDataType() == -1) {
    if (length < 0 || length > s.Remaining()) Fail(VEXA_ANON "GetNonscalarFromVexaStream");
    std::vector<uint8_t> raw(static_cast<size_t>(length));
    if (length > 0 && s.Read(raw.data(), length) != length)
      Fail(VEXA_ANON "GetNonscalarFromVexaStream");
    return raw;
  }
  WideString wide = FromUtf8(ReadVexaString(s));
  ByteBlock block =
      ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) { m.Marshal(wide); });
  return block.Vector();
}

void ReadSettingsFromByteStream(Source& s, const PluginVariantMgr& plugin, ParamStoreMgr& target) {
  const int16_t count = Read16(s);
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t flag = uint8_t(ReadSimpleVexaScalar(s, 1));
    uint32_t id = ReadU32(s);
    const int32_t length = Read32(s);
    auto skip = [&] { Skip(s, length, VEXA_ANON "ReadSettingsFromByteStream"); };
    bool bypass = false;
    if (flag != 0) {
      if (id != 0) {
        skip();
        continue;
      }
      if (!plugin.HasBypassParam()) Fail(VEXA_ANON "ReadSettingsFromByteStream");
      id = uint32_t(plugin.GetBypassParamId());
      bypass = true;
    }
    const ParamDef* def = plugin.GetParamDef(int32_t(id));
    if (!def) {
      skip();
      continue;
    }
    std::vector<uint8_t> bytes;
    if (def->IsScalarKind()) {
      // The host keeps the bypass as its settings list gives it, one byte.
      double value = bypass && length == 1 ? double(uint8_t(ReadSimpleVexaScalar(s, 1)))
                                           : GetScalarFromVexaStream(s, length, *def);
      bytes.resize(8);
      std::memcpy(bytes.data(), &value, 8);
    } else {
      bytes = GetNonscalarFromVexaStream(s, length, *def);
    }
    auto store = std::make_unique<ParamStore>(int32_t(id));
    store->SetValueBytes(bytes.data(), int32_t(bytes.size()));
    target.Add(std::move(store));
  }
}

class Reader {
 public:
  Reader(const PluginVariantMgr& plugin, Source& source, ParamStoreMgr* target)
      : fPlugin(plugin), fSource(source), fTarget(target) {}

  void Run() {
    const int16_t version = Read16(fSource);
    if (version == 1) {
      ReadEffects(Read16(fSource));
    } else if (version == 2) {
      Skip(fSource, 8, "ReadSimpleVexaScalar");
      ReadEffects(ReadMultipleEffectsHeader());
    }
  }

  bool Found() const { return fFound; }

 private:
  struct Block {
    uint16_t a;
    uint16_t b;
    int64_t length;
  };

  // The next block of kind 1; blocks of other kinds are skipped by their length.
  Block FindBlock() {
    for (;;) {
      if (ReadU32(fSource) != kBlockTag) Fail(VEXA_ANON "Reader::ReadNewHeader");
      const int32_t kind = Read32(fSource);
      Block block{ReadU16(fSource), ReadU16(fSource), int64_t(ReadU32(fSource))};
      if (block.length > fSource.Remaining()) Fail(VEXA_ANON "Reader::ReadNewHeader");
      if (kind == 1) return block;
      Skip(fSource, block.length, VEXA_ANON "Reader::ReadNewHeader");
    }
  }

  // The header is its 16 bytes of fields, whatever length its block declares: the effect
  // entries follow them directly.
  int16_t ReadMultipleEffectsHeader() {
    Block block = FindBlock();
    if (block.a != 1 || block.b != 1) Fail(VEXA_ANON "Reader::ReadMultipleEffectsHeader");
    const int16_t count = Read16(fSource);
    if (count < 1) Fail(VEXA_ANON "Reader::ReadMultipleEffectsHeader");
    Skip(fSource, 2 + 12, "ReadSimpleVexaScalar");
    return count;
  }

  void ReadEffects(int16_t count) {
    for (int16_t i = 0; i < count; ++i) {
      Block block = FindBlock();
      if (block.length < 14) Fail(VEXA_ANON "Reader::ReadNewHeader");
      const int64_t entryEnd = fSource.Position() + block.length;
      const int16_t type = Read16(fSource);
      const uint32_t maker = ReadU32(fSource);
      const uint32_t product = ReadU32(fSource);
      ReadU32(fSource);
      const bool ours =
          type == 8 && maker == fPlugin.GetMakerCode() && product == fPlugin.GetProductCode();
      if (ours) {
        Skip(fSource, 8, "ReadSimpleVexaScalar");
        fFound = true;
        if (fTarget) {
          ReadSettingsFromByteStream(fSource, fPlugin, *fTarget);
          ReadSimpleVexaScalar(fSource, 2);
        }
      }
      // Whatever the entry held, the next one starts where its length says.
      const int64_t rest = entryEnd - fSource.Position();
      Skip(fSource, rest, VEXA_ANON "Reader::ReadNewHeader");
    }
  }

  const PluginVariantMgr& fPlugin;
  Source& fSource;
  ParamStoreMgr* fTarget;
  bool fFound = false;
};

bool RunOnFile(const PluginVariantMgr& plugin, const WideString& path, ParamStoreMgr* target) {
  std::FILE* f = std::fopen(WideToPath(path).c_str(), "rb");
  if (!f) Fail(VEXA_ANON "Reader::Reader");
  ScopedFile file(f);
  FileByteStream stream(file.Get());
  Source source(stream);
  Reader reader(plugin, source, target);
  reader.Run();
  file.Close();
  return reader.Found();
}

}  // namespace unnamed
}  // namespace

void VPOPresetReader::Read(const WideString& path, ParamStoreMgr& target) const {
  unnamed::RunOnFile(fPlugin, path, &target);
}

bool VPOPresetReader::CanReadFile(const WideString& path) const {
  return unnamed::RunOnFile(fPlugin, path, nullptr);
}

void ReadHostPresetBytes(const PluginVariantMgr& plugin, const void* bytes, size_t size,
                         ParamStoreMgr* target, bool* found) {
  MemoryByteStream stream(bytes, size);
  unnamed::Source source(stream);
  unnamed::Reader reader(plugin, source, target);
  reader.Run();
  if (found) *found = reader.Found();
}

}  // namespace VexaPluginFramework
