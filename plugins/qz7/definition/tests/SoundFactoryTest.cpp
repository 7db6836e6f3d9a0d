// The sound factory and the interfaces through which the shell, engine and editor reach the
// synth's definition.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "DefinitionFixture.h"
#include "SectionTestSupport.h"
#include "SynthDefFixture.h"
#include "core/com/InterfaceIDs.h"
#include "qz7/definition/SoundValues.h"
#include "qz7/patches/PatchBundle.h"
#include "qz7/patches/SoundFactory.h"
#include "qz7/patches/SoundPatch.h"
#include "qz7/patches/SoundPatchMgr.h"

namespace {

using namespace VEXA_QXR_Lumora;
using deftest::SynthDef;

constexpr int32_t kANLG = 0x414E4C47;

TEST(SoundFactory, HandsOutTheSynthByTypeCode) {
  auto& def = SynthDef();
  EXPECT_EQ(&AnalogSynth::Def::Register(FSBundle()), &def);  // registered once
  ISoundFactory* factory = CreateSoundFactoryGlue();
  EXPECT_EQ(factory->GetNumSoundDefs(), 1);
  EXPECT_EQ(factory->GetSoundTypeCode(0), kANLG);
  try {
    factory->GetSoundTypeCode(1);
    ADD_FAILURE() << "index 1 was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
  }
  EXPECT_EQ(factory->GetSoundDef(kANLG), def.GetSoundDefInterface());
  EXPECT_EQ(factory->GetSoundDef(0x414E4C48), nullptr);
  EXPECT_EQ(factory->GetSoundDef(kANLG)->GetTypeCode(), kANLG);

  void* out = nullptr;
  EXPECT_EQ(factory->QueryInterface(kISoundFactoryUUID->bytes, &out), 0);
  EXPECT_EQ(out, factory);
  EXPECT_EQ(factory->QueryInterface(VexaCOM::kIVexaUnknownUUID->bytes, &out), 0);
  EXPECT_EQ(factory->QueryInterface(kIParameterUUID->bytes, &out),
            static_cast<int32_t>(0x80004002));
  EXPECT_EQ(factory->Release(), 2);
  EXPECT_EQ(factory->Release(), 1);
  EXPECT_EQ(factory->Release(), 0);

  // Only output modes 0 and 1; unknown codes make nothing.
  EXPECT_EQ(SoundFactory::Get().CreateSound(nullptr, nullptr, kANLG, 2), nullptr);
  EXPECT_EQ(SoundFactory::Get().CreateSound(nullptr, nullptr, 0x12345678, 0), nullptr);
}

TEST(SoundFactory, ParameterInterface) {
  SoundDefInterface* glue = SynthDef().GetSoundDefInterface();
  const struct {
    int32_t id;
    const char* name;
    float value;
    const char* text;
    const char* unit;
    int32_t kind;
    float min, max, dflt;
  } cases[] = {
      {13, "Portamento Time", 0.25f, "25", "%", 2, 0, 1, 0},
      {18, "Arpeggiator Speed", 12, "Quarter Note", "", 0, 0, 23, 12},
      {16, "Arpeggiator Pattern", 56797, "1011101110111011", "", 1, 1, 65535, 56797},
      {1670, "Ramp 8", 0.5f, "0.50", "", 2, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IParameter* parameter = glue->GetParameter(c.id);
    EXPECT_EQ(parameter->GetID(), c.id);
    WideString name, text, unit;
    parameter->GetName(name);
    EXPECT_EQ(deftest::Narrow(name), c.name);
    parameter->GetValueText(c.value, text, unit);
    EXPECT_EQ(deftest::Narrow(text), c.text);
    EXPECT_EQ(deftest::Narrow(unit), c.unit);
    EXPECT_EQ(parameter->GetValueKind(), c.kind);
    EXPECT_EQ(parameter->GetMin(), c.min);
    EXPECT_EQ(parameter->GetMax(), c.max);
    EXPECT_EQ(parameter->GetDefault(), c.dflt);
    EXPECT_EQ(parameter->Release(), 0);  // the creator's reference was the only one
  }
  EXPECT_THROW(glue->GetParameter(6), std::out_of_range);
  EXPECT_EQ(glue->GetNumScalarProperties(), SynthDef().GetNumScalarProperties());
  EXPECT_EQ(glue->GetScalarPropertyID(0), 0);
  EXPECT_THROW(glue->GetScalarPropertyID(-1), std::out_of_range);
  EXPECT_TRUE(glue->SupportsChannelCount(2));
  EXPECT_FALSE(glue->SupportsChannelCount(3));

  // Kinds other than 0 and 1 read as continuous.
  deftest::BareDef bare;
  bare.AddPropertyInfo(std::make_unique<ScalarPropertyInfo>(
      7, 3, 5, 0.0f, 1.0f, 0.0f, std::make_unique<DfltPropertyIncrementer>(1.0f),
      std::make_unique<DfltPropDesc>(u"Odd"), std::make_unique<DfltPropValueDesc>()));
  IParameter* odd = bare.GetSoundDefInterface()->GetParameter(7);
  EXPECT_EQ(odd->GetValueKind(), 2);
  odd->Release();
}

// Texts "for" a sound take it from the engine object the caller hands over.
TEST(SoundFactory, ParameterTextsForASound) {
  struct Source : SoundContextSource {
    Sound* sound = nullptr;
    Sound* GetContextSound() const override { return sound; }
  };
  SetSoundValuesAccess(deftest::ValuesOf);
  deftest::ValueSound sound;
  sound.values[1002] = 0;  // oscillator 1 plays at C4's pitch
  sound.sampleRate = 44100;
  Source source;
  source.sound = deftest::AsSound(sound);
  IParameter* pitch = SynthDef().GetSoundDefInterface()->GetParameter(1003);
  WideString text, unit;
  pitch->GetValueTextFor(1200, &source, text, unit);
  EXPECT_EQ(deftest::Narrow(text) + " " + deftest::Narrow(unit), "523.3 Hz");
  pitch->GetNumericTextFor(1200, &source, text, unit);
  EXPECT_EQ(deftest::Narrow(text) + " " + deftest::Narrow(unit), "523.3 Hz");
  pitch->GetValueText(1200, text, unit);
  EXPECT_EQ(deftest::Narrow(text) + " " + deftest::Narrow(unit), "12.00 semitones");
  source.sound = nullptr;  // no sound: the plain text
  pitch->GetValueTextFor(1200, &source, text, unit);
  EXPECT_EQ(deftest::Narrow(text), "12.00");
  pitch->GetValueTextFor(1200, nullptr, text, unit);
  EXPECT_EQ(deftest::Narrow(text), "12.00");
  pitch->Release();
  SetSoundValuesAccess(nullptr);
}

// Queries of banks and programs answer failure instead of throwing; the title page of a
// stored program is read from its document and changed in memory only.
TEST(SoundFactory, BankQueriesAndTitlePages) {
  auto& def = SynthDef();
  SoundDefInterface* glue = def.GetSoundDefInterface();
  int32_t bank = 99;
  WideString name = u"x";
  EXPECT_FALSE(glue->GetNthBank(1000, bank, name));
  EXPECT_EQ(bank, 0);
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(glue->GetNumPrograms(4321), 0);
  name = u"x";
  EXPECT_FALSE(glue->GetBankName(4321, name));
  EXPECT_TRUE(name.empty());
  WideString text = u"x";
  glue->GetProgramAuthor(4321, 1, text);
  EXPECT_TRUE(text.empty());
  glue->SetProgramAuthor(4321, 1, u"nobody");  // nothing to change, nothing thrown

  glue->CreateBank(77, u"Mine");
  std::unique_ptr<SoundSettings> settings(def.CreateSettings(1));
  settings->GetTitlePage().name = u"Glass";
  settings->GetTitlePage().author = u"Ann";
  settings->GetTitlePage().keywords = u"bright;pad";
  def.WriteSettings(*settings, *def.GetPatchMgr().GetBundle().CreateProgram(77, 3, u"Glass"));
  def.GetPatchMgr().LoadBank(77);
  ASSERT_EQ(glue->GetNumPrograms(77), 1);
  int32_t program = -1;
  ASSERT_TRUE(glue->GetNthProgram(77, 0, program, name));
  EXPECT_EQ(program, 3);
  EXPECT_EQ(deftest::Narrow(name), "Glass");
  program = 42;
  EXPECT_FALSE(glue->GetNthProgram(77, 1, program, name));
  EXPECT_EQ(program, 42);
  glue->GetProgramAuthor(77, 3, text);
  EXPECT_EQ(deftest::Narrow(text), "Ann");
  glue->GetProgramKeywords(77, 3, text);
  EXPECT_EQ(deftest::Narrow(text), "bright;pad");
  glue->GetProgramCopyright(77, 3, text);
  EXPECT_TRUE(text.empty());

  glue->SetProgramName(77, 3, u"Frost");
  glue->SetProgramComment(77, 3, u"cold");
  EXPECT_TRUE(glue->GetProgramName(77, 3, name));
  EXPECT_EQ(deftest::Narrow(name), "Glass");  // the bank's list keeps the stored name
  glue->GetProgramComment(77, 3, text);
  EXPECT_EQ(deftest::Narrow(text), "cold");
  auto patch = def.GetPatchMgr().FindProgram(77, 3)->CreatePatch();
  EXPECT_EQ(deftest::Narrow(patch->GetSettings().GetTitlePage().name), "Frost");
  patch.reset();
  glue->DeleteBank(77);
}

}  // namespace
