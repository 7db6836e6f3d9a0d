#pragma once
// One input/output configuration of a product with its own kernel class and its own subset
// of the manager's parameters. Parameter tables are sorted as unsigned ids.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/midi/MIDIBundleDescription.h"
#include "core/plugin/AudioBundleDescription.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

class Kernel;
class ParamDef;
class PluginVariantMgr;
class PluginUIFactory;

class PluginVariant {
 public:
  using ParamTable = std::vector<std::pair<int32_t, const ParamDef*>>;

  PluginVariant(int32_t variantId, std::vector<int32_t> rampList, int32_t inputFormat,
                int32_t outputFormat, AudioBundleDescription::AudioBundleList inputBundles = {},
                AudioBundleDescription::AudioBundleList outputBundles = {});
  virtual ~PluginVariant();
  PluginVariant(const PluginVariant&) = delete;
  PluginVariant& operator=(const PluginVariant&) = delete;

  virtual std::unique_ptr<Kernel> CreateKernel() const = 0;
  virtual PluginUIFactory* GetUIFactory() const;
  virtual int32_t GetInputChannelCount() const { return fInputChannels; }
  virtual int32_t GetOutputChannelCount() const { return fOutputChannels; }
  virtual int32_t GetInputBundleCount() const { return int32_t(fInputBundles.size()); }
  virtual int32_t GetOutputBundleCount() const { return int32_t(fOutputBundles.size()); }
  virtual int32_t GetInputBundleChannels() const { return fInputBundleChannels; }
  virtual int32_t GetOutputBundleChannels() const { return fOutputBundleChannels; }
  virtual int32_t GetExtraOutputChannels() const;
  // Asked with the processing mode; the bundles added at registration whatever the mode.
  virtual int32_t GetMIDIInputBundleCount(int32_t /*mode*/) const {
    return int32_t(fMIDIBundles.size());
  }
  virtual int32_t GetMIDIOutputBundleCount(int32_t /*mode*/) const {
    return int32_t(fMIDIOutputBundles.size());
  }
  virtual int32_t GetMIDICount1() const { return fMIDICount1; }
  virtual int32_t GetMIDICount2() const { return fMIDICount2; }
  virtual int32_t GetParamCount() const { return int32_t(fParams.size()); }
  virtual int32_t GetPersistentParamCount() const { return fPersistentCount; }
  virtual int32_t GetListedParamCount() const { return fListedCount; }
  virtual int32_t GetListedScalarParamCount() const { return fListedScalarCount; }
  virtual int32_t GetAutomatableParamCount() const { return int32_t(fAutomatable.size()); }
  virtual int32_t GetRampParamCount() const { return int32_t(fRampList.size()); }
  virtual bool HasParam(int32_t id) const { return FindParamDef(id) != nullptr; }
  // What the class reports for the variant when the host asks (typed query 10); 2 unless a
  // product's registration sets another.
  virtual int32_t GetHostKind() const { return fHostKind; }
  void SetReportedValue(int32_t value) { fHostKind = value; }
  virtual WideString GetValueTextWithUnit(int32_t id, double value) const;

  void SetOwner(PluginVariantMgr* owner) { fOwner = owner; }
  PluginVariantMgr* GetOwner() const { return fOwner; }
  int32_t GetVariantId() const { return fId; }
  int32_t GetInputFormat() const { return fInputFormat; }
  int32_t GetOutputFormat() const { return fOutputFormat; }

  void InheritParams();
  void RemoveParam(int32_t id);
  void FinishParams();
  bool IsComplete() const { return fComplete; }
  const ParamDef* FindParamDef(int32_t id) const;
  const ParamTable& GetParams() const { return fParams; }
  const std::vector<int32_t>& GetRampList() const { return fRampList; }
  // Position of the id in the ramp list, or -1.
  int32_t GetRampIndex(int32_t id) const;
  const std::vector<int32_t>& GetPersistentIds() const { return fPersistent; }
  const std::vector<int32_t>& GetAutomatableIds() const { return fAutomatable; }
  // Position of the id in the automatable list, or -1.
  int32_t GetAutomatableIndex(int32_t id) const;
  // Throws std::out_of_range "invalid vector<T> subscript" past the end.
  int32_t GetPersistentParamId(int32_t index) const;
  const AudioBundleDescription::AudioBundleDesc& GetInputBundle(int32_t index) const;
  // The variant's MIDI inputs and outputs, added at registration.
  void AddMIDIBundle(MIDIBundleDescription bundle) { fMIDIBundles.push_back(std::move(bundle)); }
  const std::vector<MIDIBundleDescription>& GetMIDIBundles() const { return fMIDIBundles; }
  void AddMIDIOutputBundle(MIDIBundleDescription bundle) {
    fMIDIOutputBundles.push_back(std::move(bundle));
  }
  const std::vector<MIDIBundleDescription>& GetMIDIOutputBundles() const {
    return fMIDIOutputBundles;
  }
  const AudioBundleDescription::AudioBundleDesc& GetOutputBundle(int32_t index) const;
  // Throws std::out_of_range "invalid vector<T> subscript" past the end.
  const MIDIBundleDescription& GetMIDIBundle(int32_t index) const;
  int32_t GetBypassParamId() const;
  bool IsBypassFlagSet() const;

 private:
  struct UnsignedLess {
    bool operator()(int32_t a, int32_t b) const { return uint32_t(a) < uint32_t(b); }
  };

  PluginVariantMgr* fOwner = nullptr;
  int32_t fId;
  ParamTable fParams;
  std::vector<int32_t> fPersistent;
  int32_t fPersistentCount = 0;
  int32_t fListedCount = 0;
  int32_t fListedScalarCount = 0;
  std::vector<int32_t> fAutomatable;
  std::map<int32_t, int32_t, UnsignedLess> fAutomatableIndex;
  std::vector<int32_t> fRampList;
  std::map<int32_t, int32_t, UnsignedLess> fRampIndex;
  int32_t fInputFormat;
  int32_t fOutputFormat;
  int32_t fInputChannels;
  int32_t fOutputChannels;
  AudioBundleDescription::AudioBundleList fInputBundles;
  AudioBundleDescription::AudioBundleList fOutputBundles;
  int32_t fInputBundleChannels;
  int32_t fOutputBundleChannels;
  std::vector<MIDIBundleDescription> fMIDIBundles;
  std::vector<MIDIBundleDescription> fMIDIOutputBundles;
  int32_t fMIDICount1 = 0;
  int32_t fMIDICount2 = 0;
  int32_t fHostKind = 2;
  bool fComplete = false;
};

// Binds a variant to the kernel class it creates.
template <class K>
class PluginVariantTemplate : public PluginVariant {
 public:
  using PluginVariant::PluginVariant;
  std::unique_ptr<Kernel> CreateKernel() const override { return std::make_unique<K>(); }
};

// The sum of the bundles' format channel counts.
int32_t SumBundleChannels(const AudioBundleDescription::AudioBundleList& bundles);
// The bundle name, and for a format other than mono one space and the channel's name.
void MakeBundleChannelName(int32_t formatCode, int32_t channel, const WideString& bundleName,
                           WideString& out);

}  // namespace VexaPluginFramework
