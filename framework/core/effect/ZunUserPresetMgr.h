#pragma once
// The host's view of a product's user presets: the presets in the user's own folder and in
// the folder shared by all users, loading one into a host settings stream, reading a preset
// out of any file, and saving the host's settings as a native preset file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "host/ZunEffectInterfaces.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class PluginVariantMgr;
class PresetMgr;
class StdPresetMgr;

// The type code of user preset files, 'VUPs', and their extension.
constexpr int32_t kUserPresetFileType = 0x56555073;
constexpr char16_t kUserPresetExtension[] = u".vexapreset";

class ZunUserPresetMgr
    : public VexaCOM::ImplementsCOM<IZunEffectUserPresetMgr, kZunEffectUserPresetMgrUUID> {
 public:
  explicit ZunUserPresetMgr(PluginVariantMgr& variants);
  ~ZunUserPresetMgr() override;

  int32_t GetUserPresetCount(VexaErrorInfo* error, intptr_t a, intptr_t b) final;
  void GetUserPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                         HostTextRecordList* categories) final;
  void LoadUserPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                      int32_t* out) final;
  void GetPresetFromFile(VexaErrorInfo* error, IVexaStream* file, ZunPresetTypeRecord* type,
                         IVexaStream* settings, int32_t* out) final;
  void MarkPresetsDirty() final { fDirty = true; }
  bool GetUserPresetFolder(VexaErrorInfo* error, HostTextRecord* folder, bool create) final;
  void SavePresetToFile(VexaErrorInfo* error, IVexaStream* settings, intptr_t word,
                        IVexaStream* file) final;
  void GetPresetFileType(int32_t* type, HostTextRecord* extension) final;

  const WideString& GetUserFolder() const { return fUserFolder; }

 private:
  void Refresh();

  PluginVariantMgr& fVariants;
  std::unique_ptr<StdPresetMgr> fPresets;
  WideString fUserFolder;
  std::vector<std::string> fHiddenNames;
  bool fDirty = true;
  bool fFirstRefresh = true;
};

// Loads preset `index` of `presets` into a host settings stream: a host preset file through
// the host library, else the native payload as a settings list (between the stream's open
// and close calls when `openStream` is set).
void LoadPresetIntoSettings(PluginVariantMgr& variants, PresetMgr& presets, int32_t index,
                            IVexaStream* settings, int32_t* out, bool openStream);

}  // namespace VexaPluginFramework
