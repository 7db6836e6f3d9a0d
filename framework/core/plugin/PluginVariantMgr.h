#pragma once
// A product's description to the framework: codes, version and name, the parameter table
// (definitions owned here for the life of the module), the variants, the preset format and
// the editor factory. Built once during registration and read-only afterwards.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariant.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class PresetFormat;
class PresetWriter;
class PresetReader;
class PresetMgr;
class ParamStoreMgr;
class PluginUIFactory;

struct PluginVersion {
  int32_t major = 0;
  std::vector<int32_t> further;
};
PluginVersion MakeVersion(int32_t major, std::vector<int32_t> further = {});

class PluginVariantMgr {
 public:
  using ParamTable = std::vector<std::pair<int32_t, std::unique_ptr<ParamDef>>>;

  PluginVariantMgr(uint32_t productCode, uint32_t makerCode, PluginVersion version, WideString name,
                   std::shared_ptr<PluginUIFactory> uiFactory, uint32_t presetSubCode = 0);
  virtual ~PluginVariantMgr();
  PluginVariantMgr(const PluginVariantMgr&) = delete;
  PluginVariantMgr& operator=(const PluginVariantMgr&) = delete;

  virtual PluginUIFactory* GetUIFactory() const { return fUIFactory.get(); }
  virtual const PresetFormat& GetPresetFormat() const { return *fPresetFormat; }
  virtual std::unique_ptr<PresetWriter> NewPresetWriter() const;
  virtual std::unique_ptr<PresetReader> NewPresetReader() const;
  virtual PresetMgr& GetPresetMgr();
  virtual int32_t GetVariantHostKind(int32_t variantId) const;
  virtual int32_t GetListedParamId(int32_t index) const;
  virtual int32_t GetScalarParamId(int32_t index) const;
  virtual int32_t GetAutomatableParamId(int32_t index) const;
  virtual bool VariantHasParam(int32_t variantId, int32_t paramId) const;
  virtual bool GetParamSlot5(int32_t id) const;
  virtual bool ParamBytesEqual(int32_t id, const void* a, int32_t aLength, const void* b,
                               int32_t bLength) const;
  virtual bool ParamValuesEqual(int32_t id, double a, double b) const;
  virtual WideString GetParamName(int32_t id) const;
  virtual void GetParamRange(int32_t id, double& minimum, double& maximum, double& center,
                             double& defaultValue) const;
  virtual WideString GetValueTextWithUnit(int32_t id, float value) const;
  virtual std::optional<double> ParamValueFromText(int32_t id, const WideString& text) const;
  virtual void VariantAdded(PluginVariant*) {}

  void AddParamDef(std::unique_ptr<ParamDef> def);
  void AddVariant(std::unique_ptr<PluginVariant> variant);
  void SetBypassParam(int32_t id, bool flag);

  // Unknown ids answer null.
  const ParamDef* GetParamDef(int32_t id) const;
  const ScalarParamDef* GetScalarParamDef(int32_t id) const;
  // Throws std::out_of_range "parameter id" for an unknown id.
  const ParamDef& RequireParamDef(int32_t id) const;
  const ParamTable& GetParamDefs() const { return fParams; }
  // The table entry of an id, ParamDefsEnd() when unknown.
  ParamTable::const_iterator FindParamDefIter(int32_t id) const;
  ParamTable::const_iterator ParamDefsEnd() const { return fParams.end(); }

  // Unknown variant ids answer null from FindVariant and throw std::out_of_range
  // "variant id" from GetVariant and its companions.
  PluginVariant* FindVariant(int32_t variantId) const;
  PluginVariant& GetVariant(int32_t variantId) const;
  int32_t GetVariantInputChannels(int32_t variantId) const;
  int32_t GetVariantOutputChannels(int32_t variantId) const;
  int32_t GetVariantOutputFormat(int32_t variantId) const;
  // Variants in id order; an index below 1 gives the first, past the end the last.
  int32_t GetVariantIdAt(int32_t index) const;
  int32_t GetVariantCount() const { return int32_t(fVariants.size()); }

  int32_t GetListedParamCount() const { return int32_t(fListed.size()); }
  int32_t GetListedScalarParamCount() const { return int32_t(fListedScalar.size()); }
  int32_t GetListedAutomatableParamCount() const { return int32_t(fListedAutomatable.size()); }
  int32_t GetBypassParamId() const { return fBypassId; }
  bool GetBypassParamFlag() const { return fBypassFlag; }
  bool HasBypassParam() const { return fBypassDeclared; }

  uint32_t GetProductCode() const { return fProductCode; }
  uint32_t GetMakerCode() const { return fMakerCode; }
  uint32_t GetPresetSubCode() const { return fPresetSubCode; }
  const PluginVersion& GetVersion() const { return fVersion; }
  const WideString& GetName() const { return fName; }
  const WideString& GetPresetName() const { return fPresetName; }
  WideString GetMakerName() const { return u"VEXA"; }
  // The factory preset folder: the module bundle's "Presets".
  WideString GetPresetsFolder() const;

  // Host preset files (no extension or ".preset") through the host-format reader, every
  // other file through the native preset format.
  bool CanReadPresetFile(const WideString& path) const;
  bool ReadPresetFile(const WideString& path, ParamStoreMgr& target) const;

 private:
  uint32_t fProductCode;
  uint32_t fMakerCode;
  uint32_t fPresetSubCode;
  PluginVersion fVersion;
  WideString fName;
  WideString fPresetName;
  std::shared_ptr<PluginUIFactory> fUIFactory;
  std::unique_ptr<PresetFormat> fPresetFormat;
  std::unique_ptr<PresetMgr> fPresetMgr;
  ParamTable fParams;
  std::vector<int32_t> fListed;
  std::vector<int32_t> fListedScalar;
  std::vector<int32_t> fListedAutomatable;
  std::vector<std::unique_ptr<PluginVariant>> fVariants;  // by variant id
  int32_t fBypassId = 0;
  bool fBypassFlag = false;
  bool fBypassDeclared = false;
};

// A variant over the kernel class K taking the parameters `ids` (in the kernel's order), added
// to `mgr` with the manager's definitions and its lists built.
template <class K>
PluginVariant& AddKernelVariant(PluginVariantMgr& mgr, int32_t id, std::vector<int32_t> ids,
                                int32_t inputFormat, int32_t outputFormat) {
  auto variant =
      std::make_unique<PluginVariantTemplate<K>>(id, std::move(ids), inputFormat, outputFormat);
  PluginVariant& added = *variant;
  mgr.AddVariant(std::move(variant));
  added.InheritParams();
  added.FinishParams();
  return added;
}

}  // namespace VexaPluginFramework
