#pragma once
// Reads the host's own preset files (extension ".preset" or none): big-endian, possibly
// several effects per file; the entries carrying this plug-in's maker and product codes give
// their settings as ParamStore values. Every length read from the file is checked against
// the bytes the file still holds before it is used.
#include "win/WideString.h"

namespace VexaPluginFramework {

class PluginVariantMgr;
class ParamStoreMgr;

class VPOPresetReader {
 public:
  explicit VPOPresetReader(const PluginVariantMgr& plugin) : fPlugin(plugin) {}
  virtual ~VPOPresetReader() = default;

  // The settings of every entry of this plug-in, in file order (a later value of a setting
  // wins). Failures are std::runtime_error; stores made before an error stay.
  void Read(const WideString& path, ParamStoreMgr& target) const;
  // Whether at least one entry belongs to this plug-in.
  bool CanReadFile(const WideString& path) const;

 private:
  const PluginVariantMgr& fPlugin;
};

// The same reader over a file already in memory (used by fuzzing).
void ReadHostPresetBytes(const PluginVariantMgr& plugin, const void* bytes, size_t size,
                         ParamStoreMgr* target, bool* found);

}  // namespace VexaPluginFramework
