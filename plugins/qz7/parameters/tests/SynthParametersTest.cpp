// Every scalar property of the synth's definition as an automated and as a kernel parameter:
// the definition's own answers (kind, range, default, texts) checked against the maker's.
#include <gtest/gtest.h>

#include <cmath>

#include "SynthDefFixture.h"
#include "TestKernel.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/PropertyParameters.h"

using namespace qz7;

namespace {

double AsStored(float x, bool isFloat) { return isFloat ? double(x) : std::trunc(double(x)); }

}  // namespace

TEST(SynthParameters, EveryPropertyBecomesADefinitionOfItsKind) {
  VEXA_QXR_Lumora::SoundDefInterface& synth = *deftest::SynthDef().GetSoundDefInterface();
  const int32_t count = synth.GetNumScalarProperties();
  ASSERT_GT(count, 1000);
  qz7::test::TestKernel kernel;
  VariantInfo automated(0, 0);
  VariantInfo kernelHeld(0, 0);
  int32_t kinds[3] = {0, 0, 0};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = synth.GetScalarPropertyID(i);
    VEXA_QXR_Lumora::IParameter* property = synth.GetParameter(id);
    const int32_t kind = property->GetValueKind();
    ASSERT_TRUE(kind >= 0 && kind <= 2) << id;
    ++kinds[kind];
    const bool isFloat = kind == 2;
    property->AddRef();  // one for each maker
    auto a = MakeAutomationParameterDef(property);
    auto k = MakeKernelParameterDef(property);
    const int32_t flags = kind == 0 ? 5 : kind == 1 ? 1 : 0;
    ASSERT_EQ(0x8000 | flags, a->GetHostFlags()) << id;
    ASSERT_EQ(flags, k->GetHostFlags()) << id;
    ASSERT_EQ(isFloat ? 12 : 0, a->GetHostTypeCode()) << id;
    ASSERT_EQ(isFloat, dynamic_cast<TypedParameterDef<float>*>(k.get()) != nullptr) << id;
    ASSERT_EQ(AsStored(property->GetMin(), isFloat), a->GetMinimumAsDouble()) << id;
    ASSERT_EQ(AsStored(property->GetMax(), isFloat), k->GetMaximumAsDouble()) << id;
    ASSERT_EQ(AsStored(property->GetDefault(), isFloat), a->GetDefaultAsDouble()) << id;

    WideString name, text, unit;
    property->GetName(name);
    ASSERT_EQ(name, a->GetName());
    const float dflt = property->GetDefault();
    property->GetValueText(dflt, text, unit);
    ASSERT_EQ(unit.empty() ? text : text + u" " + unit, a->FormatValueWithUnit(dflt)) << id;
    automated.AddParameterDef(std::move(a));
    kernelHeld.AddParameterDef(std::move(k));
    kernel.AddRamp(id, dflt);
  }
  EXPECT_GT(kinds[0], 0);
  EXPECT_GT(kinds[2], 0);
  EXPECT_EQ(count, automated.GetAutomatedDefs());
  EXPECT_EQ(count, automated.GetPublicDefs());
  EXPECT_EQ(0, kernelHeld.GetAutomatedDefs());
  EXPECT_EQ(count, kernelHeld.GetPublicDefs());

  // Each live parameter reads its ramp's default, within the host's range, and a kernel
  // parameter stores in the kernel under its property's id.
  ParameterMgr mgr(automated, kernel);
  ASSERT_EQ(size_t(count), mgr.GetAutomatedParameters().size());
  for (const auto& [id, parameter] : mgr.GetTable().Entries()) {
    const ParameterDef& def = parameter->GetDefinition();
    ASSERT_EQ(def.GetDefaultAsDouble(), parameter->GetValueAsDouble()) << id;
    if (def.GetMaximumAsDouble() > def.GetMinimumAsDouble()) {
      const double expected =
          std::round((def.GetDefaultAsDouble() - def.GetMinimumAsDouble()) /
                         (def.GetMaximumAsDouble() - def.GetMinimumAsDouble()) * 4294967294.0 -
                     2147483648.0);
      ASSERT_EQ(expected, double(parameter->GetHostValue())) << id;
    }
  }
  ParameterMgr inKernel(kernelHeld, kernel);
  ScalarParameter& last = *inKernel.GetTable().Entries().back().second;
  last.SetValueAsEditFromDouble(last.GetDefinition().GetMaximumAsDouble());
  EXPECT_EQ(float(last.GetDefinition().GetMaximumAsDouble()), kernel.values[last.GetID()]);
}
