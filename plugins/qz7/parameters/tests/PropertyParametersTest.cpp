// Definitions made from sound properties: types, flags and unit codes by kind, where the value
// lives, the property's texts and its references.
#include <gtest/gtest.h>

#include "TestKernel.h"
#include "qz7/parameters/PropertyParameters.h"

using namespace qz7;
using Kernel = qz7::test::TestKernel;

namespace {

// A sound property as the sound definition hands it out.
class Property final : public VEXA_QXR_Lumora::IParameter {
 public:
  Property(int32_t id, int32_t kind, float lo, float hi, float dflt)
      : fID(id), fKind(kind), fLo(lo), fHi(hi), fDefault(dflt) {}
  int32_t QueryInterface(const void*, void**) override { return -1; }
  int32_t AddRef() override { return ++references; }
  int32_t Release() override { return --references; }
  int32_t GetID() override { return fID; }
  void GetName(WideString& name) override { name = u"Attack"; }
  void GetValueTextFor(float v, const VEXA_QXR_Lumora::SoundContextSource* source, WideString& text,
                       WideString& unit) override {
    lastSource = source;
    text = v == 0.0f ? u"off" : u"for";
    unit = v == 0.0f ? u"" : u"ms";
  }
  void GetValueText(float, WideString& text, WideString& unit) override {
    text = u"plain";
    unit = u"ms";
  }
  void GetNumericTextFor(float, const VEXA_QXR_Lumora::SoundContextSource*, WideString& text,
                         WideString& unit) override {
    text = u"numeric for";
    unit.clear();
  }
  void GetNumericText(float, WideString& text, WideString& unit) override {
    text = u"numeric";
    unit.clear();
  }
  int32_t GetValueKind() override { return fKind; }
  float GetMax() override { return fHi; }
  float GetMin() override { return fLo; }
  float GetDefault() override { return fDefault; }

  int32_t references = 1;  // the caller's
  const VEXA_QXR_Lumora::SoundContextSource* lastSource = nullptr;

 private:
  int32_t fID, fKind;
  float fLo, fHi, fDefault;
};

}  // namespace

TEST(PropertyParameters, KindsGiveTypesFlagsAndUnitCodes) {
  struct Case {
    int32_t kind;
    bool automated;
    int32_t flags;
    int32_t unitCode;
    bool isFloat;
  };
  // Continuous properties are neither stepped (1) nor named (5) for the host.
  for (const Case& c : {Case{2, true, 0x8000, 12, true}, Case{1, true, 0x8001, 0, false},
                        Case{0, true, 0x8005, 0, false}, Case{2, false, 0, 12, true},
                        Case{1, false, 1, 0, false}, Case{0, false, 5, 0, false}}) {
    Property property(1203, c.kind, 0.0f, 3.7f, 1.9f);
    property.AddRef();  // the test's own
    {
      std::unique_ptr<ParameterDef> def =
          c.automated ? MakeAutomationParameterDef(&property) : MakeKernelParameterDef(&property);
      EXPECT_EQ(2, property.references) << "the descriptor keeps one";
      EXPECT_EQ(c.flags, def->GetHostFlags()) << c.kind;
      EXPECT_EQ(c.unitCode, def->GetHostTypeCode()) << c.kind;
      EXPECT_EQ(c.automated, def->UsesDeferredEditEnd());
      EXPECT_TRUE(def->IsPublic());
      EXPECT_EQ(u"Attack", def->GetName());
      EXPECT_EQ(1203, def->GetID());
      EXPECT_EQ(c.isFloat, dynamic_cast<TypedParameterDef<float>*>(def.get()) != nullptr);
      // Integer definitions truncate the range and the default.
      EXPECT_DOUBLE_EQ(c.isFloat ? double(3.7f) : 3.0, def->GetMaximumAsDouble());
      EXPECT_DOUBLE_EQ(c.isFloat ? double(1.9f) : 1.0, def->GetDefaultAsDouble());
    }
    EXPECT_EQ(1, property.references) << "released with the definition";
  }
}

TEST(PropertyParameters, KernelDefinitionsStoreInTheKernelAndTextsComeFromTheProperty) {
  Kernel kernel;
  Property property(1500, 1, 0.0f, 10.0f, 2.0f);
  std::unique_ptr<ParameterDef> def = MakeKernelParameterDef(&property);
  EXPECT_EQ(1, property.references) << "the caller's is released, the descriptor keeps one";
  auto& typed = dynamic_cast<TypedParameterDef<int32_t>&>(*def);
  typed.WriteValue(7, kernel);
  EXPECT_FLOAT_EQ(7.0f, kernel.values[1500]);
  kernel.values[1500] = 6.9f;
  EXPECT_EQ(6, typed.ReadValue(kernel));

  EXPECT_EQ(u"for ms", def->FormatValueWithUnit(5.0f, kernel));
  EXPECT_EQ(&kernel.source, property.lastSource);
  EXPECT_EQ(u"off", def->FormatValueWithUnit(0.0f, kernel));
  EXPECT_EQ(u"plain ms", def->FormatValueWithUnit(5.0f));
  EXPECT_EQ(u"plain ms", typed.ValueToText(5.0f));
  WideString text, unit;
  def->GetNumericTextFor(1.0f, kernel, text, unit);
  EXPECT_EQ(u"numeric for", text);
  def->GetNumericText(1.0f, text, unit);
  EXPECT_EQ(u"numeric", text);
}
