#pragma once
// The class's preset files: the host's settings list of an instance kept whole in the
// framework's native preset container (".vexapreset"), after the maker and product codes
// that name the class it belongs to. The product keeps its programs in its own patch store,
// so there is no list of user presets here.
#include <cstdint>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "host/ZunEffectInterfaces.h"

namespace qz7 {

class SettingsPresetMgr final
    : public VexaCOM::ImplementsCOM<IZunEffectUserPresetMgr,
                                    VexaPluginFramework::kZunEffectUserPresetMgrUUID> {
 public:
  SettingsPresetMgr(int32_t maker, int32_t product) : fMaker(maker), fProduct(product) {}

  int32_t GetUserPresetCount(VexaErrorInfo*, intptr_t, intptr_t) final { return 0; }
  void GetUserPresetInfo(VexaErrorInfo* error, int32_t index, HostTextRecord* name,
                         HostTextRecordList* categories) final;
  void LoadUserPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings,
                      int32_t* out) final;
  // Refuses a file that is not a whole preset of this class holding a well-formed list.
  void GetPresetFromFile(VexaErrorInfo* error, IVexaStream* file, ZunPresetTypeRecord* type,
                         IVexaStream* settings, int32_t* out) final;
  void MarkPresetsDirty() final {}
  bool GetUserPresetFolder(VexaErrorInfo* error, HostTextRecord* folder, bool create) final;
  void SavePresetToFile(VexaErrorInfo* error, IVexaStream* settings, intptr_t word,
                        IVexaStream* file) final;
  void GetPresetFileType(int32_t* type, HostTextRecord* extension) final;

 private:
  int32_t fMaker;
  int32_t fProduct;
};

}  // namespace qz7
