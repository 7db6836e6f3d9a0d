#include "TestProductDefinition.h"

#include <algorithm>
#include <cstdio>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/midi/MidiEvent.h"
#include "core/params/IndexedLocalStrValueDesc.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxy.h"
#include "core/presets/BinaryPresetFormat.h"
#include "core/strings/LocalStr.h"

namespace LocalizedStrings {
VEXA_LOCAL_TABLE(kTestModes, "TestModes")
namespace kTestModes {
VEXA_LOCAL_STRING(kClean, "Clean")
VEXA_LOCAL_STRING(kWarm, "Warm")
VEXA_LOCAL_STRING(kHot, "Hot")
}  // namespace kTestModes
}  // namespace LocalizedStrings

namespace testproduct {

using namespace VexaPluginFramework;

namespace {

// A number with a fixed count of decimals and an optional unit; reads such texts back.
class NumberDesc : public ValueDescriptor {
 public:
  NumberDesc(int decimals, const char* unit) : fDecimals(decimals), fUnit(unit) {}
  WideString MakeDisplayText(float value) const override {
    WideString text, unit;
    GetTextAndUnit(value, text, unit);
    return unit.empty() ? text : text + u" " + unit;
  }
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", fDecimals, static_cast<double>(value));
    text.clear();
    for (const char* c = buffer; *c; ++c) text += static_cast<char16_t>(*c == ',' ? '.' : *c);
    unit.clear();
    for (const char* c = fUnit; *c; ++c) unit += static_cast<char16_t>(*c);
  }
  void ValueFromText(std::optional<float>& value, const WideString& text) const override {
    std::string narrow;
    for (char16_t c : text) {
      if (c > 0x7F) return;
      narrow += static_cast<char>(c);
    }
    std::istringstream in(narrow);
    in.imbue(std::locale::classic());
    float v;
    if (in >> v) value = v;
  }

 private:
  int fDecimals;
  const char* fUnit;
};

// Tells its kernel where the bypass sits among the variant's ramps.
class GainVariant : public PluginVariant {
 public:
  using PluginVariant::PluginVariant;
  std::unique_ptr<Kernel> CreateKernel() const override {
    const std::vector<int32_t>& ramps = GetRampList();
    const auto at = std::find(ramps.begin(), ramps.end(), kBypass);
    return std::make_unique<GainKernel>(at == ramps.end() ? -1 : int32_t(at - ramps.begin()));
  }
};

}  // namespace

void GainKernel::Process(const ChannelRecord* input, ChannelRecord* output, ChannelRecord*, int32_t,
                         ChannelRecord*, int32_t, const ZunRampValue* rampValues, int32_t offset,
                         int32_t length) {
  fSlices.fetch_add(1, std::memory_order_relaxed);
  if (!output) return;
  // The gain is the first ramp of every variant; a bypass that is not 0 (NaN included) passes
  // the input.
  const bool bypassed = rampValues && fBypassRamp >= 0 && !(rampValues[fBypassRamp].value == 0.0f);
  const float gain = bypassed ? 1.0f : rampValues ? rampValues[0].value : 1.0f;
  for (int32_t c = 0; c < output->channelCount; ++c) {
    float* out = output->buffers[c];
    if (!out) continue;
    const float* in = nullptr;
    if (input && input->channelCount > 0)
      in = input->buffers[c < input->channelCount ? c : input->channelCount - 1];
    for (int32_t i = offset; i < offset + length; ++i) out[i] = in ? in[i] * gain : 0.0f;
#ifdef TEST_PRODUCT_FLAGS_SILENCE
    // A build that flags every output silent whatever it wrote, for the host's tests.
    output->silent[c] = 1;
#else
    output->silent[c] =
        (in && gain != 0.0f && !(input->silent[c < input->channelCount ? c : 0])) ? 0 : 1;
#endif
  }
}

void GainKernel::HandleMIDI(int32_t, const Midi::MidiEvent* events, int32_t count, int32_t) {
  for (int32_t i = 0; i < count; ++i)
    if (events[i].Get<Midi::NoteOn>()) ++fNotes;
  SetReportedValue(fNotes);
}

void BlobParam::SetValueBytes(const void* data, int32_t length) {
  if (length < 0 || (length > 0 && !data))
    throw std::length_error("testproduct::BlobParam::SetValueBytes");
  fBytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
}

std::unique_ptr<ParamProxy> BlobParamDef::NewProxy(EditorToHostInterface*) const { return nullptr; }

std::unique_ptr<PluginVariantMgr> MakeTestProduct(std::shared_ptr<PluginUIFactory> ui) {
  auto mgr = std::make_unique<PluginVariantMgr>(kProductCode, kMakerCode, MakeVersion(1, {2, 3}),
                                                u"Test Product", std::move(ui), 0);
  namespace m = LocalizedStrings::kTestModes;
  auto modes = std::make_shared<IndexedLocalStrValueDesc>(
      std::vector<const LocalizedStrings::LocalStr*>{&m::kClean::Get(), &m::kWarm::Get(),
                                                     &m::kHot::Get()},
      0);

  mgr->AddParamDef(
      NewScalarParamDef(kGain, u"Gain", 0, std::make_shared<NumberDesc>(2, ""), 0.0, 2.0, 1.0));
  mgr->AddParamDef(NewScalarParamDef(kMode, u"Mode", 0x339, modes, 0.0, 2.0, 0.0));
  mgr->AddParamDef(
      NewScalarParamDef(kPan, u"Pan", 0, std::make_shared<NumberDesc>(2, ""), -1.0, 1.0, 0.0));
  mgr->AddParamDef(NewScalarParamDef(kDrive, u"Drive", 0, std::make_shared<NumberDesc>(1, "dB"),
                                     0.0, 10.0, 2.5, 12));
  mgr->AddParamDef(std::make_unique<ScalarParamDef>(
      kSteps, u"Steps", 0x131, std::make_shared<NumberDesc>(0, ""), 0.0, 16.0, 4.0, nullptr, 0));
  mgr->AddParamDef(std::make_unique<ScalarParamDef>(
      kLabel, u"Label", 0x011, std::make_shared<NumberDesc>(3, ""), 0.0, 1.0, 0.5, nullptr, 11));
  mgr->AddParamDef(std::make_unique<ScalarParamDef>(
      kMeter, u"", kParamKernelDataFlags, nullptr, 0.0, 0.0, 0.0,
      std::make_unique<ScalarDataKernelManipulator<GainKernel, int32_t>>(
          &GainKernel::SlicesProcessed),
      -1));
  mgr->AddParamDef(NewScalarParamDef(kBypass, u"Bypass", 0x100, nullptr, 0.0, 1.0, 0.0));

  struct VariantSpec {
    int32_t id;
    int32_t in, out;
    std::vector<int32_t> ramps;
    std::vector<int32_t> removed;
  };
  const VariantSpec specs[] = {
      {kMonoVariant, 0, 0, {kGain, kMode, kDrive, kBypass}, {kPan}},
      {kStereoVariant, 1, 1, {kGain, kMode, kPan, kDrive, kBypass}, {}},
      {kMonoToStereoVariant, 0, 1, {kGain, kMode, kPan, kDrive, kBypass}, {}},
  };
  for (const VariantSpec& s : specs) {
    auto variant = std::make_unique<GainVariant>(s.id, s.ramps, s.in, s.out);
    PluginVariant* raw = variant.get();
    mgr->AddVariant(std::move(variant));
    if (s.id == kMonoToStereoVariant) raw->AddMIDIBundle(MIDIBundleDescription(u"Notes", 16));
    raw->InheritParams();
    for (int32_t id : s.removed) raw->RemoveParam(id);
    raw->FinishParams();
  }
  mgr->SetBypassParam(kBypass, true);
  return mgr;
}

}  // namespace testproduct
