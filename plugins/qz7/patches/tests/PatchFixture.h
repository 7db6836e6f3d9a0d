#pragma once
// A small sound definition with a patch-document tree that uses every codec, an element value,
// a group repeated three times and properties that are only read or only written.
#include <memory>
#include <string>
#include <vector>

#include "core/text/UtfConvert.h"
#include "qz7/model/NumberText.h"
#include "qz7/model/PropertyDescriptors.h"
#include "qz7/patches/SoundDef.h"
#include "qz7/patches/SoundSettings.h"
#include "qz7/patches/XMLSettings.h"

namespace patchfixture {

using namespace VEXA_QXR_Lumora;
using namespace VEXA_QXR_Lumora::XMLSettingsIO;

enum : PropertyID {
  kLevel = 1000,      // continuous -1..1, "%g" attribute
  kWave = 1001,       // 0..5, names for 0..2 only
  kMask = 1002,       // 0..15, four bits
  kAmount = 1003,     // 0..100, "Off" and "Max"
  kDepth = 1004,      // 0..10, an element of its own
  kReadOnly = 1005,   // read from documents, never written
  kWriteOnly = 1006,  // written, never read
  kRate = 1100,       // 1100, 1101, 1102: "Rate" of the three "LFO" groups
};

class FixtureSettings final : public SoundSettings {
 public:
  using SoundSettings::SoundSettings;
  std::unique_ptr<SoundSettings> Clone() const override {
    return std::make_unique<FixtureSettings>(*this);
  }
  void OnPrepare() override { ++prepared; }
  void OnUnprepare() override { ++unprepared; }
  int prepared = 0, unprepared = 0;
};

class FixtureDef final : public SoundDef {
 public:
  // With a bundle folder, its "QZ7.patches" is the store.
  explicit FixtureDef(const WideString& bundleRoot = {})
      : SoundDef(bundleRoot.empty() ? FSBundle() : FSBundle::FromPath(bundleRoot), u"QZ7", false,
                 false) {
    Add(kLevel, 3, ScalarPropertyInfo::kContinuous, -1, 1, 0);
    Add(kWave, 3, 0, 0, 5, 0);
    Add(kMask, 3, 0, 0, 15, 0);
    Add(kAmount, 3, ScalarPropertyInfo::kContinuous, 0, 100, 50);
    Add(kDepth, 3, ScalarPropertyInfo::kContinuous, 0, 10, 1);
    Add(kReadOnly, 1, 0, 0, 100, 7);
    Add(kWriteOnly, 2, 0, 0, 100, 9);
    for (int i = 0; i < 3; ++i) Add(kRate + i, 3, ScalarPropertyInfo::kContinuous, 0, 20, 2);
    AddStringPropertyInfo(std::make_unique<StringPropertyInfo>(2000, 3, nullptr, u"plain"));

    auto root = std::make_unique<GroupNode>("Settings");
    root->AddParameter(Attribute(kLevel, std::make_unique<DfltParamDesc>("Level")));
    root->AddParameter(
        Attribute(kWave, std::make_unique<EnumParamDesc>(
                             "Wave", std::vector<std::string>{"Saw", "Square", "Triangle"}, 0)));
    root->AddParameter(Attribute(kMask, std::make_unique<BinaryParamDesc>("Mask", 4)));
    root->AddParameter(Attribute(
        kAmount, std::make_unique<SpecialValuesParamDesc>(
                     std::vector<SpecialValuesParamDesc::Special>{{100.0f, "Max"}, {0.0f, "Off"}},
                     "Amount")));
    root->AddParameter(
        std::make_unique<EntityParameterNode>(kDepth, std::make_unique<DfltParamDesc>("Depth")));
    root->AddParameter(Attribute(kReadOnly, std::make_unique<DfltParamDesc>("ReadOnly")));
    root->AddParameter(Attribute(kWriteOnly, std::make_unique<DfltParamDesc>("WriteOnly")));
    for (int i = 0; i < 3; ++i) {
      auto lfo = std::make_unique<GroupNode>("LFO");
      lfo->AddParameter(Attribute(kRate + i, std::make_unique<DfltParamDesc>("Rate")));
      root->AddNode(std::move(lfo));
    }
    fIO.SetRoot(std::move(root));
  }

  bool SupportsChannelCount(int32_t) const override { return true; }
  bool SupportsOutputMode(int32_t) const override { return true; }
  int32_t GetTypeCode() const override { return 0x414E4C47; }
  SoundSettings* MakeSettings(int32_t tag) override { return new FixtureSettings(*this, tag); }
  Sound* MakeSound(System*, SoundOwner*, int32_t) override { return nullptr; }
  SoundProcessor* MakeProcessor(System*, SoundOwner*, Sound*, int32_t, int32_t) override {
    return nullptr;
  }
  SettingsIO::SettingsIO* GetSettingsIO() override { return &fIO; }
  XMLSettings& GetXMLSettings() { return fIO; }

  std::unique_ptr<SoundSettings> NewSettings() {
    return std::unique_ptr<SoundSettings>(CreateSettings(1));
  }

 private:
  void Add(PropertyID id, int32_t flags, int32_t kind, float min, float max, float dflt) {
    AddPropertyInfo(std::make_unique<ScalarPropertyInfo>(
        id, flags, kind, min, max, dflt, nullptr,
        std::make_unique<DfltPropDesc>(u"P" + FromUtf8(std::to_string(id))), nullptr));
  }
  static std::unique_ptr<ParameterNode> Attribute(PropertyID id,
                                                  std::unique_ptr<ParameterDescriptor> codec) {
    return std::make_unique<AttributeParameterNode>(id, std::move(codec));
  }

  XMLSettings fIO;
};

// The values and title page the file tests store: every codec, named and unnamed values, and
// texts that need escaping.
inline void FillSample(SoundSettings& s) {
  s.SetScalarValue(kLevel, -0.5f);
  s.SetScalarValue(kWave, 4);  // past the names
  s.SetScalarValue(kMask, 5);
  s.SetScalarValue(kAmount, 100);
  s.SetScalarValue(kDepth, 2.5f);
  s.SetScalarValue(kReadOnly, 3);
  s.SetScalarValue(kWriteOnly, 4);
  s.SetScalarValue(kRate, 0.25f);
  s.SetScalarValue(kRate + 1, 7);
  s.SetScalarValue(kRate + 2, 19.5f);
  PatchTitlePage& t = s.GetTitlePage();
  t.name = u"Bass <\"1\"> & 'Co' \u00e9\u266b";
  t.author = u"A. Author";
  t.copyright = u"(c) 2026";
  t.comment = u"line one\nline two";
  t.keywords = u"warm;bass";
}

// One line per property and title string, for comparing two settings objects.
inline std::string Dump(const SoundSettings& s) {
  std::string out;
  const SoundDef& d = s.GetDefinition();
  for (int32_t i = 0; i < d.GetNumScalarProperties(); ++i)
    out += std::to_string(d.GetScalarPropertyInfoByIndex(i)->GetID()) + "=" +
           PrintNumber("%.9g", s.GetScalarValueByIndex(i)) + "\n";
  const PatchTitlePage& t = s.GetTitlePage();
  for (const WideString* text : {&t.name, &t.author, &t.copyright, &t.comment, &t.keywords})
    out += "[" + ToUtf8(*text) + "]\n";
  return out;
}

}  // namespace patchfixture
