#pragma once
// The class object the factory hands the host, in two layers: ZunEffectClass is the host
// interface (each slot one guarded call of an operation of its own, texts converted for the
// host) and keeps the host handle and the live effects; ZunPlugin answers every operation
// from the product's PluginVariantMgr.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/com/ImplementsCOM.h"
#include "core/com/InterfaceIDs.h"
#include "host/ZunEffectInterfaces.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class ZunEffect;

class ZunEffectClass : public VexaCOM::ImplementsCOM<IZunEffectClass, kZunEffectClassUUID> {
 public:
  ZunEffectClass() = default;

  // IZunEffectClass: no exception leaves a slot.
  void GetCodes(int32_t* maker, int32_t* product) final;
  void GetName(HostTextRecord* name) final;
  void SetHostHandle(uint64_t handle) final;
  uint64_t GetHostHandle() final { return fHostHandle; }
  void SetPreferredCategory(const HostTextRecord* name) final;
  void GetCategory(HostTextRecord* name) final;
  void HandleClassEvent(int32_t event) final;
  int32_t GetPresetCount() final;
  void GetPresetName(VexaErrorInfo* error, int32_t index, HostTextRecord* name) final;
  void LoadPreset(VexaErrorInfo* error, int32_t index, IVexaStream* settings, int32_t* out) final;
  int32_t GetVariantCount() final;
  int32_t GetVariantIDAt(int32_t index) final;
  int32_t GetVariantChannels(int32_t variantId, int32_t* inputs, int32_t* outputs) final;
  IZunEffect* CreateEffect(VexaErrorInfo* error, int32_t variantId, int32_t mode) final;
  int32_t GetParameterCount() final;
  int32_t GetParameterID(int32_t index) final;
  void GetParameterInfo(int32_t id, HostTextRecord* name, uint16_t* type, uint16_t* flags) final;
  void GetParameterRange(int32_t id, double* minimum, double* maximum, double* mid,
                         double* def) final;
  bool QueryVariantParameter(int32_t variantId, int32_t paramId) final;
  bool GetBypassParameter(int32_t* id) final;
  bool CheckScalarValues(int32_t id, double a, double b) final;
  bool BytesValuesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                        int32_t bLength) final;
  bool ScalarValuesEqual(int32_t id, double a, double b) final;
  void GetValueText(int32_t id, double value, HostTextRecord* text) final;
  int32_t MatchesPluginRecord(const void*) final { return 0; }
  bool Reserved29() final { return false; }
  int32_t AcceptsMode(uint32_t) final { return 1; }
  int32_t HasEditor() final { return 1; }
  bool TypedQuery(int32_t type, const void* in, void* out) final;

  // The value the host answers to selector 8 for this class; 500 until asked.
  double GetClassValue() const { return fClassValue; }

  // The live effects, in creation order (no references held).
  void AddLiveEffect(ZunEffect* effect);
  void RemoveLiveEffect(ZunEffect* effect);
  const std::vector<ZunEffect*>& GetLiveEffects() const { return fLiveEffects; }

 protected:
  // Hooks a product may replace: the class's own event hook, and the one called when the
  // last live effect has gone.
  virtual void OwnEventHook(int32_t) {}
  virtual void LastEffectGoneHook() {}

  // The operations the slots answer from.
  virtual void DoGetCodes(int32_t& maker, int32_t& product) = 0;
  virtual WideString DoGetName() = 0;
  virtual void DoSetPreferredCategory(const WideString& name) = 0;
  virtual WideString DoGetCategory() = 0;
  virtual int32_t DoGetPresetCount() = 0;
  virtual WideString DoGetPresetName(int32_t index) = 0;
  virtual void DoLoadPreset(int32_t index, IVexaStream* settings, int32_t* out) = 0;
  virtual int32_t DoGetVariantCount() = 0;
  virtual int32_t DoGetVariantIDAt(int32_t index) = 0;
  virtual bool HasVariant(int32_t variantId) = 0;
  virtual int32_t DoGetVariantChannels(int32_t variantId, int32_t& inputs, int32_t& outputs) = 0;
  // Builds a new effect (one reference, for the host).
  virtual ZunEffect* DoCreateEffect(int32_t variantId, int32_t mode) = 0;
  virtual int32_t DoGetParameterCount() = 0;
  virtual int32_t DoGetParameterID(int32_t index) = 0;
  virtual bool HasParameter(int32_t id) = 0;
  virtual WideString DoGetParameterName(int32_t id) = 0;
  virtual void DoGetParameterKind(int32_t id, uint16_t& type, uint16_t& flags) = 0;
  virtual void DoGetParameterRange(int32_t id, double& minimum, double& maximum, double& mid,
                                   double& def) = 0;
  virtual bool DoQueryVariantParameter(int32_t variantId, int32_t paramId) = 0;
  virtual bool DoGetBypassParameter(int32_t& id) = 0;
  virtual bool DoCheckScalarValues(int32_t id, double a, double b) = 0;
  virtual bool DoBytesValuesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                                  int32_t bLength) = 0;
  virtual bool DoScalarValuesEqual(int32_t id, double a, double b) = 0;
  virtual WideString DoGetValueText(int32_t id, double value) = 0;
  virtual bool DoTypedQuery(int32_t type, const void* in, void* out) = 0;

  // Typed query 8: the two attribute words of the parameter `in` names.
  bool AnswerParameterKind(const void* in, void* out);

  // Typed query 1: the class-level override (false in the framework).
  virtual bool ClassOverride() { return false; }

  // The host level (hook selector 2), 0 when the host does not answer.
  static int32_t HostLevel();

 private:
  void ReadClassValue();

  uint64_t fHostHandle = 0;
  std::vector<ZunEffect*> fLiveEffects;
  double fClassValue = 500.0;
};

class PluginVariantMgr;
class ZunUserPresetMgr;

// Which categories the class reports: a single code of the short table, or a list of codes
// of the long one (used when not empty).
struct PluginCategories {
  int32_t code = 0;
  std::vector<int32_t> codes;
};

// Category names by code; empty for a code the tables do not have.
WideString CategoryNameForCode(int32_t code);
WideString CategoryNameForListCode(int32_t code);
// The typed queries every class answers alike (3, 4, 11, 12 and 13): the query's answer, or
// none for another type.
std::optional<bool> FixedClassQuery(int32_t type, void* out);
// Typed query 15: the name at the index `in` gives, as a list of one (empty past the end).
bool AnswerCategoryQuery(const std::vector<WideString>& names, const void* in, void* out);
// Typed query 16: the record (`out`, else `in`) takes the value `parse` reads from its text for
// a parameter the class `has`; false when there is none.
bool AnswerParamTextQuery(
    const void* in, void* out, const std::function<bool(int32_t)>& has,
    const std::function<std::optional<double>(int32_t, const WideString&)>& parse);
// The host's preferred category goes first (once); the first name is the class's category.
void PreferCategory(std::vector<WideString>& names, const WideString& name);
WideString FirstCategory(const std::vector<WideString>& names);

class ZunPlugin : public ZunEffectClass {
 public:
  ZunPlugin(std::unique_ptr<PluginVariantMgr> variants, PluginCategories categories = {});
  ~ZunPlugin() override;

  PluginVariantMgr& GetVariantMgr() { return *fVariantMgr; }
  const std::vector<WideString>& GetCategoryNames() const { return fCategories; }

 protected:
  void DoGetCodes(int32_t& maker, int32_t& product) override;
  WideString DoGetName() override;
  void DoSetPreferredCategory(const WideString& name) override;
  WideString DoGetCategory() override;
  int32_t DoGetPresetCount() override;
  WideString DoGetPresetName(int32_t index) override;
  void DoLoadPreset(int32_t index, IVexaStream* settings, int32_t* out) override;
  int32_t DoGetVariantCount() override;
  int32_t DoGetVariantIDAt(int32_t index) override;
  bool HasVariant(int32_t variantId) override;
  int32_t DoGetVariantChannels(int32_t variantId, int32_t& inputs, int32_t& outputs) override;
  ZunEffect* DoCreateEffect(int32_t variantId, int32_t mode) override;
  int32_t DoGetParameterCount() override;
  int32_t DoGetParameterID(int32_t index) override;
  bool HasParameter(int32_t id) override;
  WideString DoGetParameterName(int32_t id) override;
  void DoGetParameterKind(int32_t id, uint16_t& type, uint16_t& flags) override;
  void DoGetParameterRange(int32_t id, double& minimum, double& maximum, double& mid,
                           double& def) override;
  bool DoQueryVariantParameter(int32_t variantId, int32_t paramId) override;
  bool DoGetBypassParameter(int32_t& id) override;
  bool DoCheckScalarValues(int32_t id, double a, double b) override;
  bool DoBytesValuesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                          int32_t bLength) override;
  bool DoScalarValuesEqual(int32_t id, double a, double b) override;
  WideString DoGetValueText(int32_t id, double value) override;
  bool DoTypedQuery(int32_t type, const void* in, void* out) override;

 private:
  ZunUserPresetMgr& UserPresetMgr();

  std::unique_ptr<PluginVariantMgr> fVariantMgr;
  std::vector<WideString> fCategories;
  ZunUserPresetMgr* fUserPresets = nullptr;     // one reference, made on first request
  VexaCOM::IVexaUnknown* fExtension = nullptr;  // none in the framework
};

}  // namespace VexaPluginFramework
