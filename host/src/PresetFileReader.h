#pragma once
// The host library's own reading of preset files into a settings list: the host's big-endian
// ".preset" files (versions 1 and 2) and native preset files, plain or embedded in another
// container. Every length read from a file is checked against what the file holds.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexahost {

// One setting of a settings list: the flag byte, the id and the value's bytes as the file
// holds them.
struct HostSetting {
  uint8_t flag = 0;
  uint32_t id = 0;
  std::vector<uint8_t> value;
};

// Its text says what is wrong in words, without the file's name (the caller has it).
class PresetFileError : public std::runtime_error {
 public:
  PresetFileError(int32_t code, const std::string& what) : std::runtime_error(what), fCode(code) {}
  int32_t Code() const { return fCode; }

 private:
  int32_t fCode;
};

// Host error codes the library reports.
enum : int32_t {
  kPresetFileNotFound = -43,
  kPresetFileBadFormat = -39,
  kPresetParamError = -50,
};

// The whole-state setting that carries a native preset.
constexpr uint32_t kWholeStateSettingId = 0x01020304;

struct EffectCodes {
  uint32_t maker;
  uint32_t product;
};

// Whether the library reads `path` as a host ".preset" file (no extension or ".preset").
bool IsHostPresetPath(const std::string& path);

// The settings of the effect entry in a host preset file: the entry with `codes` when given,
// else the first entry for an effect of the host's format (type 8), whose codes then go
// back in `codes`. Throws PresetFileError.
std::vector<HostSetting> ReadHostPresetSettings(const std::string& path,
                                                std::optional<EffectCodes>& codes);

// The first native preset in the file (its header and payload), as one whole-state setting.
// Throws PresetFileError.
std::vector<HostSetting> ReadNativePresetSetting(const std::string& path);

// Either of the two, by the path's extension.
std::vector<HostSetting> ReadPresetFileSettings(const std::string& path,
                                                std::optional<EffectCodes>& codes);

// What keeps a plug-in of this family from reading the first native preset in `bytes` (a
// preset for the effect with `codes` when given), in words: "the first record's length -8 is
// negative". Empty when nothing is found wrong.
std::string DescribeNativePreset(const std::vector<uint8_t>& bytes,
                                 const std::optional<EffectCodes>& codes);

}  // namespace vexahost
