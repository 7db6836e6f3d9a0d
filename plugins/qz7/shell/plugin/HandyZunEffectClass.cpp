#include "qz7/shell/plugin/HandyZunEffectClass.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/entry/PluginClassRegistry.h"
#include "core/module/ModuleGlobals.h"
#include "host/VexaAudioSystem.h"
#include "qz7/definition/AnalogSynthDef.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/patches/SoundFactory.h"
#include "qz7/shell/HostQueries.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/StereoZunKernel.h"
#include "qz7/shell/plugin/EffectVariantInfoTemplate.h"
#include "qz7/shell/plugin/HandyZunEffectSettings.h"
#include "qz7/shell/plugin/SettingsPresetMgr.h"
#include "qz7/shell/plugin/SynthEffect.h"
#include "qz7/shell/plugin/SynthPane.h"
#include "qz7/shell/plugin/SynthProc.h"
#include "qz7/shell/plugin/ValueTextParse.h"
#include "qz7/shell/variant/HostParameterList.h"

namespace qz7 {

namespace {

template <class T>
bool WriteOut(void* out, const T& value) {
  if (!out) return false;
  std::memcpy(out, &value, sizeof value);
  return true;
}

template <class T>
bool ReadIn(const void* in, T& value) {
  if (!in) return false;
  std::memcpy(&value, in, sizeof value);
  return true;
}

int32_t HostAudioLevel() {
  int32_t level = 0;
  return ZunEffectHelper_Hook(0, kZunHookHostLevel, nullptr, &level) ? level : 0;
}

}  // namespace

HandyZunEffectClass::HandyZunEffectClass(std::unique_ptr<EffectVariantInfoMgr> manager)
    : fManager(std::move(manager)), fCategories(CategoryNames(fManager->GetCategory())) {}

EffectVariantCreator& HandyZunEffectClass::GetVariant(int32_t key) const {
  auto* variant = dynamic_cast<EffectVariantCreator*>(&fManager->FindByKey(key));
  if (!variant) throw std::out_of_range("variant key");
  return *variant;
}

double HandyZunEffectClass::AskTouchTimeout() {
  int32_t value = 0;
  return ZunEffectHelper_Hook(GetHostHandle(), kZunHookClassValue, nullptr, &value) ? value : 500.0;
}

ParameterDef& HandyZunEffectClass::RequirePublic(int32_t id) const {
  ParameterDef* definition = fManager->FindPublic(id);
  if (!definition) throw std::out_of_range("parameter id");
  return *definition;
}

void HandyZunEffectClass::DoGetCodes(int32_t& maker, int32_t& product) {
  maker = fManager->GetMakerCode();
  product = fManager->GetProductCode();
}

WideString HandyZunEffectClass::DoGetName() { return fManager->GetName(); }

void HandyZunEffectClass::DoSetPreferredCategory(const WideString& name) {
  VexaPluginFramework::PreferCategory(fCategories, name);
}

WideString HandyZunEffectClass::DoGetCategory() {
  return VexaPluginFramework::FirstCategory(fCategories);
}

WideString HandyZunEffectClass::DoGetPresetName(int32_t) {
  throw std::out_of_range("preset index");
}

void HandyZunEffectClass::DoLoadPreset(int32_t, IVexaStream*, int32_t*) {
  throw std::out_of_range("preset index");
}

int32_t HandyZunEffectClass::DoGetVariantCount() { return fManager->CountVariants(); }

int32_t HandyZunEffectClass::DoGetVariantIDAt(int32_t index) {
  return fManager->GetVariantKey(index);
}

bool HandyZunEffectClass::HasVariant(int32_t variantId) {
  return fManager->FindVariant(variantId) != nullptr;
}

int32_t HandyZunEffectClass::DoGetVariantChannels(int32_t variantId, int32_t& inputs,
                                                  int32_t& outputs) {
  const EffectVariantCreator& variant = GetVariant(variantId);
  inputs = variant.GetInputCount();
  outputs = variant.GetOutputCount();
  if (IsInstrument() && HostAudioLevel() >= 4) inputs = 0;
  return variant.GetValue2() == 0 ? 1 : variant.GetValue2();
}

VexaPluginFramework::ZunEffect* HandyZunEffectClass::DoCreateEffect(int32_t variantId,
                                                                    int32_t mode) {
  return GetVariant(variantId).CreateEffect(*this, mode);
}

int32_t HandyZunEffectClass::DoGetParameterCount() { return fManager->CountParameters(); }

int32_t HandyZunEffectClass::DoGetParameterID(int32_t index) {
  return fManager->GetParameterID(index);
}

bool HandyZunEffectClass::HasParameter(int32_t id) { return fManager->FindPublic(id) != nullptr; }

WideString HandyZunEffectClass::DoGetParameterName(int32_t id) {
  return RequirePublic(id).GetName();
}

void HandyZunEffectClass::DoGetParameterKind(int32_t id, uint16_t& type, uint16_t& flags) {
  const ParameterDef& definition = RequirePublic(id);
  type = static_cast<uint16_t>(definition.GetHostTypeCode());
  flags = static_cast<uint16_t>(definition.GetHostFlags());
}

void HandyZunEffectClass::DoGetParameterRange(int32_t id, double& minimum, double& maximum,
                                              double& mid, double& def) {
  const ParameterDef& definition = RequirePublic(id);
  minimum = definition.GetMinimumAsDouble();
  maximum = definition.GetMaximumAsDouble();
  mid = definition.GetDefaultAsDouble();
  def = definition.GetDefaultAsDouble2();
}

bool HandyZunEffectClass::DoQueryVariantParameter(int32_t variantId, int32_t paramId) {
  return fManager->ParameterBelongs(variantId, paramId);
}

bool HandyZunEffectClass::DoGetBypassParameter(int32_t& id) {
  const auto& bypass = fManager->GetBypassID();
  id = bypass.value_or(0);
  return bypass.has_value();
}

// The form that never finds the values equal.
bool HandyZunEffectClass::DoCheckScalarValues(int32_t, double, double) { return false; }

bool HandyZunEffectClass::DoBytesValuesEqual(int32_t id, const void* a, int32_t aLength,
                                             const void* b, int32_t bLength) {
  const ParameterDef* definition = fManager->FindAny(id);
  if (!definition || aLength != definition->GetValueSize() || bLength != aLength) return false;
  return definition->ValuesEqual(a, b);
}

bool HandyZunEffectClass::DoScalarValuesEqual(int32_t id, double a, double b) {
  const ParameterDef* definition = fManager->FindAny(id);
  return definition && definition->FloatsEqual(static_cast<float>(a), static_cast<float>(b));
}

WideString HandyZunEffectClass::DoGetValueText(int32_t id, double value) {
  return RequirePublic(id).FormatValueWithUnit(static_cast<float>(value));
}

bool HandyZunEffectClass::DoTypedQuery(int32_t type, const void* in, void* out) {
  if (const std::optional<bool> fixed = VexaPluginFramework::FixedClassQuery(type, out))
    return *fixed;
  switch (type) {
    case ZunClassQuery::kOverride: return WriteOut<uint8_t>(out, IsInstrument() ? 1 : 0);
    case ZunClassQuery::kMakerName:
      if (!out) return false;
      ::FillHostText(*static_cast<HostTextRecord*>(out), u"VEXA");
      return true;
    case ZunClassQuery::kPresetSubCode:
      return WriteOut<int32_t>(out, fManager->GetManagerInteger());
    case ZunClassQuery::kParameterKind: return AnswerParameterKind(in, out);
    case ZunClassQuery::kPresetFolders: {
      // No presets of the class's own: every index is past the end.
      int32_t index = 0;
      if (!ReadIn(in, index) || !out) return false;
      static_cast<HostTextRecordList*>(out)->count = 0;
      return true;
    }
    case ZunClassQuery::kUserPresetMgr: {
      if (!out) return false;
      IZunEffectUserPresetMgr* presets =
          new SettingsPresetMgr(fManager->GetMakerCode(), fManager->GetProductCode());
      return WriteOut(out, presets);
    }
    case ZunClassQuery::kVariantHostKind: {
      int32_t key = 0;
      if (!ReadIn(in, key) || !out || !HasVariant(key)) return false;
      return WriteOut<int32_t>(out, GetVariant(key).GetChannelValue());
    }
    case ZunClassQuery::kCategoryName:
      return VexaPluginFramework::AnswerCategoryQuery(fCategories, in, out);
    case ZunClassQuery::kParamValueFromText:
      return VexaPluginFramework::AnswerParamTextQuery(
          in, out, [&](int32_t id) { return HasParameter(id); },
          [&](int32_t id, const WideString& text) -> std::optional<double> {
            return ParseValueText(RequirePublic(id), text);
          });
    default: return false;
  }
}

void SynthEffectClass::OwnEventHook(int32_t event) {
  if (event == 8 || event == 9) RebuildBusMenus(GetHostHandle());
}

SynthEffectClass* NewSynthEffectClass() {
  // Before any processor exists: the framework's processor asks for its format as it is made.
  VexaPluginFramework::SetChannelFormatReader(&GetHostChannelFormat);
  constexpr int32_t kMaker = 0x56657861;    // 'Vexa'
  constexpr int32_t kProduct = 0x515A3721;  // 'QZ7!'
  constexpr int32_t kSynthCategory = 18;
  constexpr int32_t kVariantKey = 2;
  auto manager = std::make_unique<EffectVariantInfoMgr>(
      ClassKey{kMaker, kProduct}, CategoryRecord{kSynthCategory, {}},
      LocalizedStrings::kPluginName::kQZ7::Get().GetText(), 1, GetEffectParameterIDs());
  auto variant =
      std::make_unique<EffectVariantInfoTemplate<SynthEffect, SynthSettings, StereoZunKernel,
                                                 StereoSynthProc, SynthPane>>(
          kVariantKey, GetVariantHostParameterIDs());
  VEXA_QXR_Lumora::ISoundFactory* factory = VEXA_QXR_Lumora::CreateSoundFactoryGlue();
  struct Release {
    VEXA_QXR_Lumora::ISoundFactory* factory;
    ~Release() { factory->Release(); }
  } release{factory};
  VEXA_QXR_Lumora::SoundDefInterface* definition = factory->GetSoundDef(SynthKernel::kANLG);
  if (!definition) throw std::runtime_error("QZ7: no sound definition 'ANLG'");
  RegisterKernelParameters(*variant, *definition);
  manager->AddVariant(std::move(variant));
  return new SynthEffectClass(std::move(manager));
}

void RegisterQZ7Plugin() {
  VEXA_QXR_Lumora::AnalogSynth::Def::Register(VexaPluginFramework::GetModuleBundle());
  struct Holder {
    SynthEffectClass* p;
    IZunEffectClass* get() const { return p; }
    void release() { p = nullptr; }
  } holder{NewSynthEffectClass()};
  VexaPluginFramework::GetPluginClassRegistry().Add(holder);
}

}  // namespace qz7
