#pragma once
// How the bridge names a VST 3 module and a class in it, the class key the host sees, and the
// host's list of modules.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/BundleResources.h"

using ClassID = std::array<uint8_t, 16>;

// A module as the host lists it.
struct VST_DLL_Info {
  std::string fPath;     // UTF-8
  int64_t fVersion = 0;  // the host's stamp of the module file; 0 is no stamp
  std::string fName;     // the file name without ".vst3"
  int64_t getVersion() const { return fVersion; }
};

// A class of a module; an all-zero class id names the module as a whole.
struct VST_Class_Spec {
  VST_DLL_Info fInfo;
  ClassID fClassID{};
  std::string fClassName;

  // "MODULE.vst3:CLASSID", flag 0.
  void CacheKey(StringRecord& out) const;
};

// 32 upper-case hexadecimal digits: bytes 0-3 as a little-endian 32-bit number, 4-5 and 6-7
// as little-endian 16-bit numbers, then 8-15 one by one.
std::string ClassIDToText(const ClassID& id);
// The reverse; valid only for exactly 32 hexadecimal digits.
bool TextToClassID(const std::string& text, ClassID& id);

// Splits at the last ':'; the id part must be a class id and the module part must end in its
// first ".vst3", which is removed. The outputs stay as they were when the text is no key.
bool ParseCacheKey(const std::string& text, std::string& module, ClassID& id);

// The modules the host found for the bridge, in the host's order.
std::vector<VST_DLL_Info> GetHostVST3DllList();
