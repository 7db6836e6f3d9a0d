#pragma once
// The user presets of a bridged VST 3 class, as VST 3 preset files (".vstpreset"). The host
// keeps the folder: the manager asks it for a preset manager of its own for this file type,
// vendor and plug-in, and passes the folder operations on. What the bridge adds is the
// conversion between a preset file and the host chunk stream the settings read and write
// (a 16-bit count, then per chunk an 8-bit flag, a 32-bit id, a 32-bit size and the bytes).
#include <cstdint>
#include <string>

#include "host/IZunHostPresetMgr.h"
#include "host/ZunEffectInterfaces.h"
#include "shell/ObjectModel.h"

class ZunVSTUserPresetMgr final
    : public bridge::HostObject<IZunEffectUserPresetMgr, bridge::kZunEffectUserPresetMgrIID> {
 public:
  static constexpr int32_t kFileType = 0x76737470;  // 'vstp'
  static constexpr const char* kExtension = ".vstpreset";

  ZunVSTUserPresetMgr(const std::string& vendor, const std::string& plugin);

  int32_t GetUserPresetCount(VexaErrorInfo* error, intptr_t a, intptr_t b) override;
  void GetUserPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                         HostTextRecordList* categories) override;
  void LoadUserPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                      int32_t* out) override;  // LoadPresetAt
  void GetPresetFromFile(VexaErrorInfo* error, IVexaStream* file, ZunPresetTypeRecord* type,
                         IVexaStream* settings, int32_t* out) override;  // LoadPresetFromStream
  void MarkPresetsDirty() override;
  bool GetUserPresetFolder(VexaErrorInfo* error, HostTextRecord* folder, bool create) override;
  void SavePresetToFile(VexaErrorInfo* error, IVexaStream* settings, intptr_t,
                        IVexaStream* file) override;  // SavePreset
  void GetPresetFileType(int32_t* type, HostTextRecord* extension) override;

  bool HasHostManager() const { return fHostMgr != nullptr; }

 private:
  ~ZunVSTUserPresetMgr() override;

  std::string fPluginName;
  std::string fVendorName;
  IZunHostPresetMgr* fHostMgr = nullptr;  // referenced
};

namespace bridge {

// A preset file into a host chunk stream: 'Cmpt' and 'Cntl' for the component and controller
// states that are not empty, then 'Vst3' with the file's class id; `record` (when given) names
// the class for the host. A source that is no whole preset file writes nothing.
void ReadVST3Preset(IVexaStream& source, IVexaStream& destination, ZunPresetTypeRecord* record);

// A host chunk stream into a preset file. False, with nothing written, when the chunk stream
// has no class id or no component state; an empty controller state is left out.
bool WriteVST3Preset(IVexaStream& source, IVexaStream& destination);

}  // namespace bridge
