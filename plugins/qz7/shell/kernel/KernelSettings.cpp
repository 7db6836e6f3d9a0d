#include "qz7/shell/kernel/KernelSettings.h"

#include <memory>

#include "qz7/model/PitchScale.h"
#include "qz7/parameters/ParameterDef.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/PropertyParameters.h"
#include "qz7/patches/SoundDefGlue.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

// First modulation-enable identifiers of the synth definition's sections.
constexpr int32_t Osc(int32_t n) { return 3000 + 320 * n; }
constexpr int32_t kGlobal = 4000;
constexpr int32_t Filter(int32_t n) { return 5600 + 160 * n; }
constexpr int32_t Env(int32_t n) { return 6000 + 160 * n; }
constexpr int32_t LFO(int32_t n) { return 6700 + 320 * n; }
constexpr int32_t kEffects = 8700;

std::vector<OverrideEntry> BuildRows() {
  std::vector<OverrideEntry> rows;
  for (int32_t n = 0; n < 3; ++n) {
    const int32_t o = Osc(n);
    rows.insert(rows.end(), {{o, 0.0f},
                             {o + 32, 0.0f},
                             {o + 48, 0.0f},
                             {o + 64, 0.5f},
                             {o + 80, 1.0f},
                             {o + 96, 0.5f}});
    if (n == 2) rows.push_back({o + 16, 1.0f});
  }
  const int32_t g = kGlobal;
  rows.insert(rows.end(), {{g, 0.0f},
                           {g + 16, 0.5f},
                           {g + 32, 1.0f},
                           {g + 48, 0.0f},
                           {g + 64, 1.0f},
                           {g + 80, 1.0f},
                           {g + 96, 1.0f},
                           {g + 112, 0.0f},
                           {g + 128, 0.5f}});
  for (int32_t n = 0; n < 2; ++n) {
    const int32_t f = Filter(n);
    rows.insert(rows.end(), {{f, 1.0f}, {f + 16, 0.0f}, {f + 32, 0.0f}, {f + 48, 0.0f}});
  }
  for (int32_t n = 0; n < 4; ++n) {
    const int32_t e = Env(n);
    rows.insert(rows.end(), {{e, 0.0f},
                             {e + 16, 100.0f},
                             {e + 32, 100.0f},
                             {e + 48, 0.5f},
                             {e + 64, 0.0f},
                             {e + 80, 200.0f}});
  }
  for (int32_t n = 0; n < 6; ++n) {
    const int32_t l = LFO(n);
    rows.insert(rows.end(), {{l + 16, 1.0f}, {l, 0.5f}, {l + 32, 0.0f}, {l + 48, 0.0f}});
  }
  const int32_t x = kEffects;
  const float p7000 = FrequencyToPitchScale(7000.0f);
  const float p1000 = FrequencyToPitchScale(1000.0f);
  rows.insert(rows.end(), {{x, 0.3f},          {x + 16, 20.0f},   {x + 32, 0.65f}, {x + 48, 0.5f},
                           {x + 64, 0.0f},     {x + 80, 0.0f},    {x + 96, 0.0f},  {x + 112, 0.0f},
                           {x + 128, p7000},   {x + 144, p7000},  {x + 160, 0.5f}, {x + 176, 0.3f},
                           {x + 192, 0.4f},    {x + 208, 0.65f},  {x + 224, 0.5f}, {x + 240, 0.3f},
                           {x + 256, 0.7f},    {x + 272, 0.85f},  {x + 288, 0.5f}, {x + 304, p1000},
                           {x + 320, 2500.0f}, {x + 336, 100.0f}, {x + 352, 0.35f}});
  return rows;
}

// A kernel setting's value: a getter of the kernel and a plain setter function.
template <typename T>
class StandardParamManipulator final : public KernelManipulator<T> {
 public:
  using Getter = T (SynthKernel::*)() const;
  using Setter = void (*)(SynthKernel&, T);
  StandardParamManipulator(Getter getter, Setter setter) : fGet(getter), fSet(setter) {}
  T Get(const KernelContext& context) const override {
    return (static_cast<const SynthKernel&>(context).*fGet)();
  }
  void Set(KernelContext& context, T value) override {
    fSet(static_cast<SynthKernel&>(context), value);
  }

 private:
  Getter fGet;
  Setter fSet;
};

// A setting's value shown without text of its own.
class PlainValueDescriptor final : public ValueDescriptor {
 public:
  WideString ValueToText(float) const override { return {}; }
};

// Each value named by a string of a localised table, the first value being index 0.
class IndexedValueDescriptor final : public ValueDescriptor {
 public:
  explicit IndexedValueDescriptor(std::vector<const LocalizedStrings::LocalStr*> names)
      : fNames(std::move(names)) {}
  WideString ValueToText(float value) const override {
    // Checked before the conversion: a host may ask for the text of any float, NaN included.
    if (!(value >= 0.0f && value < static_cast<float>(fNames.size()))) return {};
    return fNames[static_cast<size_t>(value)]->GetText();
  }

 private:
  std::vector<const LocalizedStrings::LocalStr*> fNames;
};

WideString NameOf(const LocalizedStrings::LocalStr& name) { return name.GetText(); }

void AddBool(VariantInfo& variant, int32_t id, const LocalizedStrings::LocalStr& name,
             bool (SynthKernel::*getter)() const, void (*setter)(SynthKernel&, bool)) {
  variant.AddParameterDef(std::make_unique<PublicNonAutoTypedParameterDef<bool>>(
      id, NameOf(name), false, true, true, std::make_unique<PlainValueDescriptor>(), 4, 1,
      std::make_unique<StandardParamManipulator<bool>>(getter, setter)));
}

void AddInt(VariantInfo& variant, int32_t id, const LocalizedStrings::LocalStr& name,
            int32_t minimum, int32_t maximum, int32_t dflt, int32_t (SynthKernel::*getter)() const,
            void (*setter)(SynthKernel&, int32_t),
            std::unique_ptr<ValueDescriptor> descriptor = nullptr, int32_t flags = 1) {
  if (!descriptor) descriptor = std::make_unique<PlainValueDescriptor>();
  variant.AddParameterDef(std::make_unique<PublicNonAutoTypedParameterDef<int32_t>>(
      id, NameOf(name), minimum, maximum, dflt, std::move(descriptor), 0, flags,
      std::make_unique<StandardParamManipulator<int32_t>>(getter, setter)));
}

template <SettingsFlagBit kBit>
void SetFlagBit(SynthKernel& kernel, bool on) {
  kernel.SetFlag(kBit, on);
}
template <int32_t kIndex>
void SetByte(SynthKernel& kernel, bool on) {
  kernel.SetSettingByte(kIndex, on);
}

}  // namespace

const std::vector<OverrideEntry>& DefaultOverrideRows() {
  static const std::vector<OverrideEntry> rows = BuildRows();
  return rows;
}

const std::vector<OverrideEntry>& DefaultOverrides() {
  static const std::vector<OverrideEntry> table = [] {
    std::vector<OverrideEntry> out;
    for (const auto& [first, amount] : DefaultOverrideRows())
      for (int32_t k = 0; k < 16; ++k) {
        out.push_back({first + k, 0.0f});
        out.push_back({first + 8000 + k, amount});
      }
    return out;
  }();
  return table;
}

void RegisterKernelParameters(VariantInfo& variant, VEXA_QXR_Lumora::SoundDefInterface& sound) {
  namespace S = LocalizedStrings::kSettingNames;
  namespace V = LocalizedStrings::kViewValues;
  using K = SynthKernel;
  AddBool(variant, kRandomizeOscs, S::kRandomizeOscs::Get(), &K::GetRandomizeOscs, &SetByte<0>);
  AddBool(variant, kRandomizeLFOs, S::kRandomizeLFOs::Get(), &K::GetRandomizeLFOs, &SetByte<1>);
  AddBool(variant, kRandomizeFilters, S::kRandomizeFilters::Get(), &K::GetRandomizeFilters,
          &SetByte<2>);
  AddBool(variant, kRandomizeEnvs, S::kRandomizeEnvs::Get(), &K::GetRandomizeEnvs, &SetByte<3>);
  AddBool(variant, kRandomizePitch, S::kRandomizePitch::Get(), &K::GetRandomizePitch,
          &SetFlagBit<kFlagRandomizePitch>);
  AddBool(variant, kConstrainPitchToOctaves, S::kConstrainPitchToOctaves::Get(),
          &K::GetConstrainPitchToOctaves, &SetFlagBit<kFlagConstrainPitchToOctaves>);
  AddBool(variant, kConstrainPitchTo4ths5ths, S::kConstrainPitchTo4ths5ths::Get(),
          &K::GetConstrainPitchTo4ths5ths, &SetFlagBit<kFlagConstrainPitchTo4ths5ths>);
  AddBool(variant, kRandomizeFilterFM, S::kRandomizeFilterFM::Get(), &K::GetRandomizeFilterFM,
          &SetFlagBit<kFlagRandomizeFilterFM>);
  AddBool(variant, kRandomizeFilterTopo, S::kRandomizeFilterTopo::Get(), &K::GetRandomizeFilterTopo,
          &SetFlagBit<kFlagRandomizeFilterTopo>);
  AddBool(variant, kRandomizeModValues, S::kRandomizeModValues::Get(), &K::GetRandomizeModValues,
          &SetFlagBit<kFlagRandomizeModValues>);
  AddBool(variant, kRandomizeModEnables, S::kRandomizeModEnables::Get(), &K::GetRandomizeModEnables,
          &SetFlagBit<kFlagRandomizeModEnables>);
  AddInt(variant, kBusNumber, S::kBusNumber::Get(), -1, 1000, -1, &K::GetBusNumber,
         [](K& k, int32_t v) { k.SetBusNumber(v); });
  AddInt(variant, kBusFormat, S::kBusFormat::Get(), 0, 1, 0, &K::GetBusFormat,
         [](K& k, int32_t v) { k.SetBusFormat(v); });
  AddInt(variant, kEnvFollowerBusNumber, S::kEnvFollowerBusNumber::Get(), -1, 1000, -1,
         &K::GetEnvFollowerBusNumber, [](K& k, int32_t v) { k.SetEnvFollowerBusNumber(v); });
  AddInt(variant, kEnvFollowerBusFormat, S::kEnvFollowerBusFormat::Get(), 0, 1, 0,
         &K::GetEnvFollowerBusFormat, [](K& k, int32_t v) { k.SetEnvFollowerBusFormat(v); });
  AddBool(variant, kShowSettings, S::kShowSettings::Get(), &K::GetShowSettings,
          [](K& k, bool v) { k.SetShowSettings(v); });
  AddBool(variant, kShowEffects, S::kShowEffects::Get(), &K::GetShowEffects,
          [](K& k, bool v) { k.SetShowEffects(v); });
  AddInt(variant, kModulatorSelection, S::kModulatorSelection::Get(), -1, 15, -1,
         &K::GetModulatorSelection, [](K& k, int32_t v) { k.SetModulatorSelection(v); });
  variant.AddParameterDef(std::make_unique<PrivateTypedParameterDef<int32_t>>(
      kBank, NameOf(S::kBank::Get()), 0, 2147483646, 0,
      std::make_unique<StandardParamManipulator<int32_t>>(
          &K::GetProgramValue, [](K& k, int32_t v) { k.SetProgramValue(v); })));
  AddInt(
      variant, kLFOView, S::kLFOView::Get(), 0, 5, 0, &K::GetLFOView,
      [](K& k, int32_t v) { k.SetLFOView(v); },
      std::make_unique<IndexedValueDescriptor>(std::vector<const LocalizedStrings::LocalStr*>{
          &V::kLFO0::Get(), &V::kLFO1::Get(), &V::kLFO2::Get(), &V::kLFO3::Get(), &V::kLFO4::Get(),
          &V::kLFO5::Get()}),
      5);
  AddInt(
      variant, kEnvView, S::kEnvView::Get(), 0, 3, 0, &K::GetEnvView,
      [](K& k, int32_t v) { k.SetEnvView(v); },
      std::make_unique<IndexedValueDescriptor>(std::vector<const LocalizedStrings::LocalStr*>{
          &V::kEnv0::Get(), &V::kEnv1::Get(), &V::kEnv2::Get(), &V::kEnv3::Get()}),
      5);

  const int32_t count = sound.GetNumScalarProperties();
  for (int32_t index = 0; index < count; ++index) {
    const int32_t id = sound.GetScalarPropertyID(index);
    const bool automated = (static_cast<uint32_t>(id) >> 16) == 0x4000u || id < 2000;
    VEXA_QXR_Lumora::IParameter* property = sound.GetParameter(id);
    variant.AddParameterDef(automated ? MakeAutomationParameterDef(property)
                                      : MakeKernelParameterDef(property));
  }
}

}  // namespace qz7
