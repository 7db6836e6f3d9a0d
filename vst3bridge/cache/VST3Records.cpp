#include "cache/VST3Records.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "cache/StreamFields.h"
#include "host/VexaAudioSystem.h"

namespace {

// Texts of module and class records: at most 498 bytes kept on reading, 499 with the zero.
constexpr int32_t kRecordTextCapacity = 499;
// A key text is built and parsed in 512 bytes with its zero.
constexpr size_t kKeyTextCapacity = 512;

uint64_t Half(const ClassID& id, size_t from) {
  uint64_t word = 0;
  for (size_t i = 0; i < 8; ++i) word |= static_cast<uint64_t>(id[from + i]) << (8 * i);
  return word;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

}  // namespace

bool VST_Class_Spec::CacheKey(StringRecord& out) const {
  out.fText = fInfo.fName + ".vst3:" + ClassIDToText(fClassID);
  out.fFlag = 0;
  if (out.fText.size() < kKeyTextCapacity) return true;
  out.fText.clear();
  return false;
}

std::string ClassIDToText(const ClassID& id) {
  char text[33];
  const uint32_t first = id[0] | id[1] << 8 | id[2] << 16 | static_cast<uint32_t>(id[3]) << 24;
  std::snprintf(text, sizeof text, "%08X%04X%04X", first, id[4] | id[5] << 8, id[6] | id[7] << 8);
  for (int i = 8; i < 16; ++i) std::snprintf(text + 16 + 2 * (i - 8), 3, "%02X", id[i]);
  return text;
}

bool TextToClassID(const std::string& text, ClassID& id) {
  if (text.size() != 32) return false;
  uint8_t digits[32];
  for (size_t i = 0; i < 32; ++i) {
    int v = Hex(text[i]);
    if (v < 0) return false;
    digits[i] = static_cast<uint8_t>(v);
  }
  auto byteAt = [&](size_t i) {
    return static_cast<uint8_t>(digits[2 * i] << 4 | digits[2 * i + 1]);
  };
  // The text shows bytes 0-3, 4-5 and 6-7 as little-endian numbers, most significant first.
  const size_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (size_t i = 0; i < 16; ++i) id[order[i]] = byteAt(i);
  return true;
}

void VST_DLL_Info::Write(IVexaStream& stream) const {
  bridge::WriteText(stream, fPath);
  bridge::WriteText(stream, fName);
  bridge::WriteInt64(stream, fVersion);
}

void VST_DLL_Info::Read(IVexaStream& stream, int32_t) {
  VST_DLL_Info read;
  read.fPath = bridge::ReadText(stream, kRecordTextCapacity);
  read.fName = bridge::ReadText(stream, kRecordTextCapacity);
  read.fVersion = bridge::ReadInt64(stream);
  *this = std::move(read);
}

void VST_Class_Spec::Write(IVexaStream& stream) const {
  fInfo.Write(stream);
  WriteClassId(stream, fClassID);
  bridge::WriteText(stream, fClassName, kRecordTextCapacity);
}

void VST_Class_Spec::Read(IVexaStream& stream, int32_t itemVersion) {
  VST_Class_Spec read;
  read.fInfo.Read(stream, itemVersion);
  read.fClassID = ReadClassId(stream);
  read.fClassName = bridge::ReadText(stream, kRecordTextCapacity);
  *this = std::move(read);
}

int CompareClassIDs(const ClassID& a, const ClassID& b) {
  for (size_t from : {size_t{0}, size_t{8}}) {
    const uint64_t x = Half(a, from), y = Half(b, from);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool operator<(const VST3ClassKey& a, const VST3ClassKey& b) {
  // std::string compares its bytes as unsigned char.
  if (const int order = a.fModule.compare(b.fModule); order != 0) return order < 0;
  return CompareClassIDs(a.fClassID, b.fClassID) < 0;
}

void VST3ClassKey::Write(IVexaStream& stream) const {
  bridge::WriteText(stream, fModule);
  WriteClassId(stream, fClassID);
}

void VST3ClassKey::Read(IVexaStream& stream) {
  VST3ClassKey read;
  read.fModule = bridge::ReadText(stream, kRecordTextCapacity);
  read.fClassID = ReadClassId(stream);
  *this = std::move(read);
}

VST3ClassKey KeyOf(const VST_Class_Spec& spec) { return {spec.fInfo.fName, spec.fClassID}; }

void ClassIdAndName::Write(IVexaStream& stream) const {
  WriteClassId(stream, fClassID);
  bridge::WriteText(stream, fName);
}

void ClassIdAndName::Read(IVexaStream& stream) {
  ClassIdAndName read;
  read.fClassID = ReadClassId(stream);
  read.fName = bridge::ReadText(stream, kRecordTextCapacity);
  *this = std::move(read);
}

void WriteClassId(IVexaStream& stream, const ClassID& id) {
  for (uint8_t byte : id) bridge::WriteInt8(stream, static_cast<int8_t>(byte));
}

ClassID ReadClassId(IVexaStream& stream) {
  ClassID id{};
  for (uint8_t& byte : id) byte = static_cast<uint8_t>(bridge::ReadInt8(stream));
  return id;
}

std::string StripVst3Suffix(const VST_DLL_Info& module) {
  std::string name = module.fName;
  const size_t at = name.find(".vst3");
  if (at != std::string::npos && at + 5 == name.size()) name.resize(at);
  return name;
}

bool ParseCacheKeyText(const std::string& text, VST3ClassKey& key) {
  if (text.size() >= kKeyTextCapacity) return false;
  return ParseCacheKey(text, key.fModule, key.fClassID);
}

bool ParseCacheKey(const std::string& text, std::string& module, ClassID& id) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  ClassID parsed{};
  if (!TextToClassID(text.substr(colon + 1), parsed)) return false;
  const std::string name = text.substr(0, colon);
  const size_t suffix = name.find(".vst3");
  if (suffix == std::string::npos || suffix + 5 != name.size()) return false;
  module = name.substr(0, suffix);
  id = parsed;
  return true;
}

std::vector<VST_DLL_Info> GetHostVST3DllList() {
  ZunVST3ModuleList list{};
  ZUNPRIV00009(&list);
  struct Release {
    ZunVST3ModuleList* list;
    ~Release() { ZUNPRIV0000A(list); }
  } release{&list};
  if (list.count < 0) throw std::length_error("vector<T> too long");
  std::vector<VST_DLL_Info> modules;
  modules.reserve(static_cast<size_t>(list.count));
  for (int32_t i = 0; i < list.count && list.entries; ++i) {
    const ZunVST3ModuleEntry& e = list.entries[i];
    modules.push_back(VST_DLL_Info{e.path ? e.path : "", e.stamp, e.name ? e.name : ""});
  }
  return modules;
}
