#pragma once
// How the bridge names a VST 3 module and a class in it, the class key the host sees, and the
// host's list of modules. On streams, texts are C strings; readers keep at most 498 bytes of
// a module path, module name or class name and parse into a temporary, so a record that
// cannot be read leaves the destination as it was.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/IVexaStream.h"
#include "shell/BundleResources.h"

using ClassID = std::array<uint8_t, 16>;

// A module as the host lists it.
struct VST_DLL_Info {
  VST_DLL_Info() = default;
  VST_DLL_Info(std::string path, int64_t version, std::string name)
      : fPath(std::move(path)), fVersion(version), fName(std::move(name)) {}
  VST_DLL_Info(const VST_DLL_Info&) = default;
  VST_DLL_Info(VST_DLL_Info&&) = default;
  VST_DLL_Info& operator=(const VST_DLL_Info&) = default;
  VST_DLL_Info& operator=(VST_DLL_Info&&) = default;
  virtual ~VST_DLL_Info() = default;

  // Path and name as C strings, then the stamp. The item format version of the journal that
  // holds the record does not change the form.
  virtual void Write(IVexaStream& stream) const;
  virtual void Read(IVexaStream& stream, int32_t itemVersion);

  std::string fPath;     // UTF-8
  int64_t fVersion = 0;  // the host's stamp of the module file; 0 is no stamp
  std::string fName;     // as the host gives it
  int64_t getVersion() const { return fVersion; }
};

// A class of a module; an all-zero class id names the module as a whole.
struct VST_Class_Spec {
  VST_Class_Spec() = default;
  VST_Class_Spec(VST_DLL_Info info, const ClassID& id, std::string className)
      : fInfo(std::move(info)), fClassID(id), fClassName(std::move(className)) {}
  VST_Class_Spec(const VST_Class_Spec&) = default;
  VST_Class_Spec(VST_Class_Spec&&) = default;
  VST_Class_Spec& operator=(const VST_Class_Spec&) = default;
  VST_Class_Spec& operator=(VST_Class_Spec&&) = default;
  virtual ~VST_Class_Spec() = default;

  // The module's form, the 16 id bytes, the class name cut to 498 bytes.
  virtual void Write(IVexaStream& stream) const;
  virtual void Read(IVexaStream& stream, int32_t itemVersion);

  VST_DLL_Info fInfo;
  ClassID fClassID{};
  std::string fClassName;

  // "MODULE.vst3:CLASSID", flag 0. A key must fit in 511 bytes (a module name of at most 473):
  // a longer one is refused, false with an empty text.
  bool CacheKey(StringRecord& out) const;
};

// The information cache's key: module name, then class id. Names compare as unsigned bytes,
// ids as two little-endian unsigned 64-bit numbers, bytes 0 to 7 first.
struct VST3ClassKey {
  std::string fModule;
  ClassID fClassID{};

  void Write(IVexaStream& stream) const;  // the name whole, then the id bytes
  void Read(IVexaStream& stream);
  friend bool operator<(const VST3ClassKey& a, const VST3ClassKey& b);
  friend bool operator==(const VST3ClassKey& a, const VST3ClassKey& b) = default;
};
VST3ClassKey KeyOf(const VST_Class_Spec& spec);
// Class ids in the key's order: <0, 0 or >0.
int CompareClassIDs(const ClassID& a, const ClassID& b);

// One entry of the examiner's class list.
struct ClassIdAndName {
  ClassID fClassID{};
  std::string fName;

  void Write(IVexaStream& stream) const;
  void Read(IVexaStream& stream);
};

// The 16 id bytes one at a time.
void WriteClassId(IVexaStream& stream, const ClassID& id);
ClassID ReadClassId(IVexaStream& stream);

// The module's name without a ".vst3" ending; only the text's first ".vst3" counts.
std::string StripVst3Suffix(const VST_DLL_Info& module);

// 32 upper-case hexadecimal digits: bytes 0-3 as a little-endian 32-bit number, 4-5 and 6-7
// as little-endian 16-bit numbers, then 8-15 one by one.
std::string ClassIDToText(const ClassID& id);
// The reverse; valid only for exactly 32 hexadecimal digits.
bool TextToClassID(const std::string& text, ClassID& id);

// Splits at the last ':'; the id part must be a class id and the module part must end in its
// first ".vst3", which is removed. The outputs stay as they were when the text is no key.
bool ParseCacheKey(const std::string& text, std::string& module, ClassID& id);
// The same as a key; a text longer than 511 bytes is no key.
bool ParseCacheKeyText(const std::string& text, VST3ClassKey& key);

// The modules the host found for the bridge, in the host's order.
std::vector<VST_DLL_Info> GetHostVST3DllList();
