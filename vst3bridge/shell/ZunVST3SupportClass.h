#pragma once
// The host-format class object that stands for one VST 3 class. It answers the host's
// questions (name, codes, channel formats, parameters, properties) from the information
// cache's record of the class, loading the VST 3 module only to turn values into texts and
// back, through one wrapper of its own that no effect owns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cache/ClassInfo.h"
#include "cache/VST3Records.h"
#include "host/ZunEffectInterfaces.h"
#include "shell/ObjectModel.h"
#include "shell/VSTWrapper.h"

class ZunVST3SupportEffect;
class ZunVSTUserPresetMgr;

namespace bridge {
// UTF-8 into a host text record (flag 1), cut at a character boundary to fit its capacity.
void CopyToHost(HostTextRecord* record, const std::string& text);
// A host text as UTF-8, at most `limit` bytes of it read.
std::string ReadFromHost(const HostTextRecord* record, size_t limit);
}  // namespace bridge

class ZunVST3SupportClass final
    : public bridge::HostObject<IZunEffectClass, bridge::kZunEffectClassIID> {
 public:
  explicit ZunVST3SupportClass(const VST_Class_Spec& spec);

  // The host's property numbers (GetProperty, slot 32) that the class answers.
  enum Property : int32_t {
    kIsShell = 0,
    kIsInstrument = 1,
    kDisplayName = 2,
    kFixedOne = 4,
    kVendorName = 6,
    kParameterKind = 8,
    kUserPresetMgr = 9,
    kBlockSizeKind = 10,
    kFixedOneInt = 12,
    kFormatName = 14,
    kValueFromText = 16,
    kSoftube = 17,
  };

  void GetCodes(int32_t* first, int32_t* second) override;
  void GetName(HostTextRecord* name) override;
  void SetHostHandle(uint64_t handle) override { fHostData = handle; }
  uint64_t GetHostHandle() override { return fHostData; }
  void SetPreferredCategory(const HostTextRecord* record) override;
  void GetCategory(HostTextRecord* name) override;
  void HandleClassEvent(int32_t event) override;
  int32_t GetPresetCount() override { return 0; }
  void GetPresetName(VexaErrorInfo*, int32_t, HostTextRecord*) override {}
  void LoadPreset(VexaErrorInfo*, int32_t, IVexaStream*, int32_t*) override {}
  int32_t GetVariantCount() override;
  int32_t GetVariantIDAt(int32_t index) override;
  int32_t GetVariantChannels(int32_t code, int32_t* inputs, int32_t* outputs) override;
  IZunEffect* CreateEffect(VexaErrorInfo* error, int32_t code, int32_t creationValue) override;
  int32_t GetParameterCount() override;
  int32_t GetParameterID(int32_t index) override;
  void GetParameterInfo(int32_t id, HostTextRecord* name, uint16_t* valueKind,
                        uint16_t* controlKind) override;
  void GetParameterRange(int32_t id, double* minimum, double* maximum, double* third,
                         double* def) override;
  bool QueryVariantParameter(int32_t, int32_t) override { return true; }
  bool GetBypassParameter(int32_t* id) override;
  bool CheckScalarValues(int32_t, double, double) override { return true; }
  bool BytesValuesEqual(int32_t, const void*, int32_t, const void*, int32_t) override {
    return true;
  }
  bool ScalarValuesEqual(int32_t id, double a, double b) override;
  void GetValueText(int32_t id, double value, HostTextRecord* text) override;
  // A host plug-in reference record: the 32-bit words at bytes 2 and 6 are 'VST ' and the
  // second class code of this class, which came from VST 2.
  int32_t MatchesPluginRecord(const void* record) override;
  bool Reserved29() override { return false; }
  int32_t AcceptsMode(uint32_t mode) override;
  int32_t HasEditor() override;
  bool TypedQuery(int32_t property, const void* in, void* out) override;

  // Value kind (12 continuous, 0 stepped) and control kind (5 list of more than two values,
  // 1 stepped, 0 continuous; 0x8000 added when automatable) of a parameter.
  void GetParameterKind(int32_t id, int16_t* valueKind, int16_t* controlKind);
  // A text typed for a parameter, read by `wrapper`'s plug-in, as a host value: a stepped
  // parameter's steps, as GetValueText reads them. False when the plug-in cannot read it or
  // answers no number.
  bool ValueFromText(VSTWrapper& wrapper, int32_t id, const HostTextRecord* text, float& value);

  struct VendorRules {
    bool fBlockSize = false;  // the effect's block is the host's current buffer size
    bool fPrefetch = true;    // the processor may choose the prefetch mode
    bool fSoftube = false;
  };
  // From a vendor without its company ending and the second class code.
  static VendorRules ComputeVendorRules(const std::string& vendor, uint32_t secondCode);
  const VendorRules& Rules();

  const VST_Class_Spec& Spec() const { return fSpec; }
  const bridge::ClassInfo& Info();
  // The class's own wrapper, made once the module loads; null while it cannot be made.
  VSTWrapper* ClassWrapper();
  std::shared_ptr<VST3::Hosting::Module> Module();  // null while it cannot be loaded

  // The live effects, which hear the class's events.
  void AddEffect(ZunVST3SupportEffect* effect);
  void RemoveEffect(ZunVST3SupportEffect* effect);
  void ReleaseIdleInstancesBut(ZunVST3SupportEffect* keep);

 private:
  ~ZunVST3SupportClass() override;
  void EnsureInfo();
  const bridge::ParamRecord& Param(int32_t id);

  uint64_t fHostData = 0;
  VST_Class_Spec fSpec;
  std::shared_ptr<VST3::Hosting::Module> fModule;
  std::string fDisplayName;
  std::string fVendor;
  bridge::ClassInfo fInfo;
  bool fInfoLoaded = false;
  std::unique_ptr<VSTWrapper> fWrapper;
  std::string fPreferredCategory;
  uint8_t fPreferredCategoryFlag = 0;
  bool fRulesComputed = false;
  VendorRules fRules;
  std::vector<ZunVST3SupportEffect*> fEffects;
  ZunVSTUserPresetMgr* fUserPresets = nullptr;  // referenced; made on the host's first request
};
