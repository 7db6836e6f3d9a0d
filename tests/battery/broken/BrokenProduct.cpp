// A product broken on purpose, built only for the battery's own test: its kernel allocates
// in every process call, writes NaN when its "Edge" parameter stands at its maximum, keeps
// for good the NaN a sample far above full scale leaves in its tracker, its preset reader
// crashes on a file cut short, and its "Level" shows no text at full level and reads a typed
// percentage as a level; its gain glides in one place shared by every instance; its bypass
// drops the first frame of every slice it passes through. The battery must fail it, naming
// each fault.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/com/ErrorInfo.h"
#include "core/effect/ZunEffectClass.h"
#include "core/entry/PluginClassRegistry.h"
#include "core/kernel/Kernel.h"
#include "core/module/BundleName.h"
#include "core/params/ParamDef.h"
#include "core/params/ValueDescriptor.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"
#include "core/stream/ByteStream.h"

VEXA_BUNDLE_NAME("VexaBrokenProduct");

namespace broken {

using namespace VexaPluginFramework;

constexpr int32_t kLevel = 1, kEdge = 2, kBypass = 32766;

class BrokenKernel : public Kernel {
 public:
  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t) override {}
  void TailEnded() override {}
  void Activated() override {}
  void Deactivated() override {}
  void Process(const ChannelRecord* input, ChannelRecord* output, ChannelRecord*, int32_t,
               ChannelRecord*, int32_t, const ZunRampValue* ramps, int32_t offset,
               int32_t length) override {
    std::vector<float> scratch(static_cast<size_t>(length));  // a heap call on every slice
    const float level = ramps[0].value;
    const bool edge = ramps[1].value >= 1.0f;
    const bool bypassed = ramps[2].value != 0.0f;
    for (int32_t i = 0; i < length; ++i) {
      const float x = input->buffers[0][offset + i];
      if (std::fabs(x) > 100.0f) fTracker = __builtin_nanf("");
      sGain += 0.01f * (level - sGain);
      scratch[size_t(i)] = bypassed ? (i == 0 ? 0.0f : x)
                           : edge   ? __builtin_nanf("")
                                    : x * sGain + 0.0f * fTracker;
    }
    for (int32_t i = 0; i < length; ++i) output->buffers[0][offset + i] = scratch[size_t(i)];
    output->silent[0] = input->silent[0];
  }

 private:
  float fTracker = 0.0f;
  static inline float sGain = 1.0f;  // one for every instance
};

// Takes the header's fields from a file without asking whether it holds them.
class TrustingFormat : public BinaryPresetFormat {
 public:
  bool FindPresetInStream(VexaPluginFramework::ByteStream& stream, int64_t& start, int64_t& total,
                          uint32_t& product, uint32_t& maker) const override {
    if (RemainingInStream(stream) < kHeaderSize + 8) {
      volatile int* header = nullptr;
      *header = 0;
    }
    return BinaryPresetFormat::FindPresetInStream(stream, start, total, product, maker);
  }
};

// A percentage, but none at full level; and a typed "40 %" is read as 40, not 0.4.
class PercentDesc : public ValueDescriptor {
 public:
  WideString MakeDisplayText(float value) const override {
    if (value >= 1.0f) return u"";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f %%", static_cast<double>(value) * 100.0);
    return WideString(text, text + std::char_traits<char>::length(text));
  }
  void ValueFromText(std::optional<float>& value, const WideString& text) const override {
    float number = 0;
    if (std::sscanf(std::string(text.begin(), text.end()).c_str(), "%f", &number) == 1)
      value = number;
  }
};

class BrokenProduct : public PluginVariantMgr {
 public:
  BrokenProduct()
      : PluginVariantMgr(MakeFourCC('B', 'r', 'k', 'n'), kMakerCode, MakeVersion(1, {0}),
                         u"Broken Product", nullptr, 0) {
    AddParamDef(
        NewScalarParamDef(kLevel, u"Level", 0, std::make_shared<PercentDesc>(), 0.0, 1.0, 1.0));
    AddParamDef(NewScalarParamDef(kEdge, u"Edge", 0, nullptr, 0.0, 1.0, 0.0));
    AddParamDef(NewScalarParamDef(kBypass, u"Bypass", 0, nullptr, 0.0, 1.0, 0.0));
    auto variant = std::make_unique<PluginVariantTemplate<BrokenKernel>>(
        0, std::vector<int32_t>{kLevel, kEdge, kBypass}, 0, 0);
    PluginVariant* raw = variant.get();
    AddVariant(std::move(variant));
    raw->InheritParams();
    raw->FinishParams();
    SetBypassParam(kBypass, true);
  }
  const PresetFormat& GetPresetFormat() const override { return fFormat; }

 private:
  TrustingFormat fFormat;
};

struct ClassHolder {
  ZunPlugin* p;
  IZunEffectClass* get() const { return p; }
  void release() { p = nullptr; }
};

void Register() {
  VexaCOM::SetPluginIdentification("VexaBrokenProduct 1.0.0");
  ClassHolder holder{new ZunPlugin(std::make_unique<BrokenProduct>(), PluginCategories{16, {}})};
  GetPluginClassRegistry().Add(holder);
}

}  // namespace broken

VEXA_PRODUCT_REGISTRATION(broken::Register)
