// Definitions and live parameters over the host model's ramp set and a small kernel: the
// override protocol (checked in the host's own record of ramp edits), caching and
// notification, host values, byte forms, the registry and the manager.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestKernel.h"
#include "core/bytes/ByteBuffers.h"
#include "core/bytes/BytesMarshaller.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/parameters/ParameterMgr.h"
#include "win/Clock.h"

using namespace qz7;
using qz7::test::FloatStore;
using qz7::test::TestKernel;
using vexahost::HostModel;

namespace {

class Descriptor final : public ValueDescriptor {
 public:
  WideString ValueToText(float value) const override {
    const std::string s = std::to_string(static_cast<int>(value));
    return WideString(s.begin(), s.end());
  }
  void GetTextAndUnit(float value, WideString& text, WideString& unit) const override {
    text = ValueToText(value);
    unit = value == 0.0f ? u"" : u"ms";
  }
};

struct Recorder final : ParameterListener {
  void ParameterChanged(ParameterBase* p, int32_t option) override {
    events.push_back("changed " + std::to_string(p->GetID()) + " " + std::to_string(option));
  }
  void EditBegan(ParameterBase* p) override {
    events.push_back("began " + std::to_string(p->GetID()));
  }
  void EditEnded(ParameterBase* p) override {
    events.push_back("ended " + std::to_string(p->GetID()));
  }
  std::vector<std::string> events;
};

std::unique_ptr<TypedAutomationParameterDef<float>> AutomatedFloat(int32_t id, float lo, float hi,
                                                                   float dflt) {
  return std::make_unique<TypedAutomationParameterDef<float>>(
      id, u"Cutoff", lo, hi, dflt, std::make_unique<Descriptor>(), 12, 1);
}

using Edits = std::vector<std::string>;

}  // namespace

TEST(ParameterDefs, HostValuesMapTheRangeOntoInt32) {
  TestKernel kernel;
  kernel.AddRamp(1, 0.0f);
  auto def = AutomatedFloat(1, -10.0f, 30.0f, 0.0f);
  TypedParameter<float> p(*def, kernel);
  struct Case {
    float ramp;
    int32_t host;
  };
  // (v - min) / (max - min) x 4294967294 - 2147483648, rounded half away from zero.
  for (const Case& c :
       {Case{-10.0f, INT32_MIN}, Case{30.0f, 2147483646}, Case{10.0f, -1}, Case{0.0f, -1073741825},
        Case{-99.0f, INT32_MIN}, Case{99.0f, 2147483646}}) {
    kernel.AddRamp(1, c.ramp);
    EXPECT_EQ(c.host, p.GetHostValue()) << c.ramp;
  }

  PrivateTypedParameterDef<bool> boolDef(2, u"On", false, true, false,
                                         std::make_unique<qz7::test::KernelStore<bool>>(2));
  TypedParameter<bool> b(boolDef, kernel);
  EXPECT_EQ(INT32_MIN, b.GetHostValue());
  kernel.values[2] = 1.0f;
  EXPECT_EQ(2147483646, b.GetHostValue());
  EXPECT_EQ(1, boolDef.GetValueSize());
  EXPECT_EQ(4, boolDef.GetHostFlags());
  EXPECT_EQ(0, boolDef.GetHostTypeCode());
  EXPECT_FALSE(boolDef.IsPublic());
}

TEST(ParameterDefs, OverrideDepthOpensTheHostOverrideOnce) {
  TestKernel kernel;
  kernel.AddRamp(7, 0.25f);
  auto def = AutomatedFloat(7, 0.0f, 1.0f, 0.5f);
  EXPECT_EQ(0x8001, def->GetHostFlags());
  EXPECT_TRUE(def->UsesDeferredEditEnd());
  HostModel::Get().ClearRampEdits();

  def->BeginOverride(0.5f, kernel);
  def->BeginOverride(0.75f, kernel);
  EXPECT_EQ(2, def->GetOverrideDepth(kernel));
  EXPECT_FLOAT_EQ(0.75f, def->ReadValue(kernel));
  def->EndOverride(kernel);
  EXPECT_TRUE(def->IsOverridden(kernel));
  def->EndOverride(kernel);
  EXPECT_FALSE(def->IsOverridden(kernel));
  def->EndOverride(kernel);  // one too many: the depth stays at 0
  EXPECT_EQ(0, def->GetOverrideDepth(kernel));
  // The host's own record: one begin, a value per write; every end at depth 0 is a release
  // the host ignores when nothing is overridden.
  EXPECT_EQ((Edits{"begin 7", "value 7 0.5", "value 7 0.75", "end 7"}),
            HostModel::Get().RampEdits());

  // A store outside an override does not reach the host.
  HostModel::Get().ClearRampEdits();
  def->WriteValue(0.1f, kernel);
  EXPECT_TRUE(HostModel::Get().RampEdits().empty());
  EXPECT_FLOAT_EQ(0.75f, def->ReadValue(kernel));
}

TEST(ParameterDefs, RampValuesOutsideTheRangeReadAsTheNearerBound) {
  TestKernel kernel;
  TypedAutomationParameterDef<int32_t> steps(3, u"Mode", 0, 3, 1, std::make_unique<Descriptor>(), 0,
                                             5);
  EXPECT_EQ(0x8005, steps.GetHostFlags());
  struct Case {
    float ramp;
    int32_t read;
  };
  for (const Case& c : {Case{-4.0f, 0}, Case{2.9f, 2}, Case{7.0f, 3}, Case{1.0f, 1}}) {
    kernel.AddRamp(3, c.ramp);
    EXPECT_EQ(c.read, steps.ReadValue(kernel)) << c.ramp;
  }
}

TEST(ParameterDefs, BytesAndStreamsAreClampedBothWays) {
  TestKernel kernel;
  PrivateTypedParameterDef<float> def(4, u"Gain", -1.0f, 1.0f, 0.0f,
                                      std::make_unique<FloatStore>(4));
  const float big = 5.0f;
  def.SetValueBytes(&big, 4, kernel);
  EXPECT_FLOAT_EQ(1.0f, kernel.values[4]);
  EXPECT_THROW(def.SetValueBytes(&big, 2, kernel), std::invalid_argument);
  EXPECT_THROW(def.SetValueBytes(nullptr, 4, kernel), std::invalid_argument);

  kernel.values[4] = -3.0f;  // the kernel holds a value out of range
  ByteBlock bytes = def.GetValueBytes(kernel);
  float out = 0.0f;
  ASSERT_EQ(4, bytes.Size());
  std::memcpy(&out, bytes.Data(), 4);
  EXPECT_FLOAT_EQ(-1.0f, out);
  EXPECT_TRUE(def.ValuesEqual(bytes.Data(), bytes.Data()));

  // Save and restore through the framework's byte marshallers (little-endian 4 bytes).
  ByteBlock saved = ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) {
    def.SaveValue(static_cast<ByteMarshal::BytesWriter&>(m), kernel);
  });
  ASSERT_EQ(4, saved.Size());
  const uint8_t minusOne[4] = {0x00, 0x00, 0x80, 0xBF};
  EXPECT_EQ(0, std::memcmp(minusOne, saved.Data(), 4));

  const uint8_t nine[4] = {0x00, 0x00, 0x10, 0x41};  // 9.0f
  ByteMarshal::MarshalFromBytes(nine, 4, [&](ByteMarshal::BytesMarshaller& m) {
    def.RestoreValue(static_cast<ByteMarshal::BytesReader&>(m), kernel);
  });
  EXPECT_FLOAT_EQ(1.0f, kernel.values[4]);
  const uint8_t shortStream[2] = {0, 0};
  EXPECT_ANY_THROW(
      ByteMarshal::MarshalFromBytes(shortStream, 2, [&](ByteMarshal::BytesMarshaller& m) {
        def.RestoreValue(static_cast<ByteMarshal::BytesReader&>(m), kernel);
      }));
  EXPECT_FLOAT_EQ(1.0f, kernel.values[4]);

  // A bool is one byte each way; any non-zero byte reads as true.
  PrivateTypedParameterDef<bool> flag(5, u"On", false, true, false,
                                      std::make_unique<qz7::test::KernelStore<bool>>(5));
  const uint8_t two = 2;
  ByteMarshal::MarshalFromBytes(&two, 1, [&](ByteMarshal::BytesMarshaller& m) {
    flag.RestoreValue(static_cast<ByteMarshal::BytesReader&>(m), kernel);
  });
  EXPECT_FLOAT_EQ(1.0f, kernel.values[5]);
  ByteBlock flagBytes = ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) {
    flag.SaveValue(static_cast<ByteMarshal::BytesWriter&>(m), kernel);
  });
  ASSERT_EQ(1, flagBytes.Size());
  EXPECT_EQ(1, flagBytes.Data()[0]);
  EXPECT_TRUE(flag.ValuesEqual(&two, flagBytes.Data()));

  NullParameter<float> none;  // stands in for an unbound control
  none.SetValue(3.0f, 0, nullptr);
  EXPECT_EQ(0.0f, none.GetValue());
}

TEST(LiveParameters, SameValueNotifiesOnceAndNeverTheSender) {
  TestKernel kernel;
  PublicNonAutoTypedParameterDef<float> def(5, u"Level", 0.0f, 10.0f, 1.0f,
                                            std::make_unique<Descriptor>(), 12, 1,
                                            std::make_unique<FloatStore>(5));
  TypedParameter<float> p(def, kernel);
  Recorder a, b;
  p.AddListener(&a);
  p.AddListener(&b);
  p.SetValue(3.0f, 1, &a);
  p.SetValue(3.0f, 1, &b);
  EXPECT_FLOAT_EQ(3.0f, kernel.values[5]);
  EXPECT_TRUE(a.events.empty());
  EXPECT_EQ((Edits{"changed 5 1"}), b.events);

  // A value the kernel changed on its own reaches everybody through Refresh, once.
  kernel.values[5] = 4.0f;
  EXPECT_TRUE(p.Refresh());
  EXPECT_FALSE(p.Refresh());
  EXPECT_EQ((Edits{"changed 5 0"}), a.events);
  EXPECT_EQ(u"4 ms", p.FormatValueWithUnit(4.0f));
  EXPECT_EQ(u"0", p.FormatValueWithUnit(0.0f));
}

TEST(LiveParameters, OneEndEditClosesAGestureHoweverOftenItWrote) {
  TestKernel kernel;
  kernel.AddRamp(9, 0.2f);
  auto def = AutomatedFloat(9, 0.0f, 1.0f, 0.5f);
  TypedParameter<float> p(*def, kernel);
  Recorder listener, sender;
  p.AddListener(&listener);
  p.AddListener(&sender);
  HostModel::Get().ClearRampEdits();

  p.BeginEdit(0.3f, &sender);
  p.BeginEdit(0.4f, &sender);  // already overridden: nothing
  p.SetValue(0.6f, 0, &sender);
  p.SetValue(0.7f, 0, &sender);
  EXPECT_FLOAT_EQ(0.7f, p.GetValue());
  p.EndEdit(&sender);
  EXPECT_FALSE(p.IsOverridden());
  EXPECT_EQ(0, def->GetOverrideDepth(kernel));
  EXPECT_EQ((Edits{"begin 9", "value 9 0.3", "value 9 0.6", "value 9 0.7", "end 9"}),
            HostModel::Get().RampEdits());
  EXPECT_EQ((Edits{"began 9", "changed 9 0", "changed 9 0", "ended 9"}), listener.events);
  EXPECT_TRUE(sender.events.empty());

  // Outside an edit a set caches and notifies but leaves the host's value alone; an edit
  // write goes through begin, value, end.
  HostModel::Get().ClearRampEdits();
  p.SetValue(0.1f, 0, nullptr);
  EXPECT_TRUE(HostModel::Get().RampEdits().empty());
  EXPECT_FLOAT_EQ(0.7f, p.GetValue());
  p.SetValueAsEdit(0.9f, nullptr);
  EXPECT_EQ((Edits{"begin 9", "value 9 0.9", "end 9"}), HostModel::Get().RampEdits());
  EXPECT_FLOAT_EQ(0.9f, p.GetValue());

  // A reset during an edit sets the override value and leaves the override on.
  HostModel::Get().ClearRampEdits();
  p.BeginEdit(0.2f, nullptr);
  p.ResetToDefault();
  EXPECT_TRUE(p.IsOverridden());
  EXPECT_FLOAT_EQ(0.5f, p.GetValue());
  p.EndEdit(nullptr);
  EXPECT_FALSE(p.IsOverridden());
  EXPECT_EQ((Edits{"begin 9", "value 9 0.2", "value 9 0.5", "end 9"}),
            HostModel::Get().RampEdits());
}

TEST(LiveParameters, ADeferredEditEndsAtTheFirstSweepAfterItsTimeout) {
  win::fakeclock::Install();
  {
    TestKernel kernel;
    kernel.AddRamp(11, 0.0f);
    kernel.AddRamp(12, 0.0f);
    VariantInfo registry(0, 0);
    registry.AddParameterDef(AutomatedFloat(11, 0.0f, 1.0f, 0.0f));
    registry.AddParameterDef(std::make_unique<PrivateTypedParameterDef<float>>(
        12, u"Kernel", 0.0f, 1.0f, 0.0f, std::make_unique<FloatStore>(12)));
    ParameterMgr mgr(registry, kernel);
    ASSERT_EQ(1u, mgr.GetAutomatedParameters().size());
    auto& automated = mgr.GetTable().GetTypedById<float>(11);
    auto& plain = mgr.GetTable().GetTypedById<float>(12);

    automated.BeginEdit(0.5f, nullptr);
    win::fakeclock::Advance(10.0);
    automated.EndEditDeferred(nullptr);
    EXPECT_TRUE(automated.GetValue() == 0.5f && mgr.GetTable().GetById(11).IsOverridden());
    // A definition without deferred ends ends at once (its override is always on).
    plain.EndEditDeferred(nullptr);
    EXPECT_EQ(0, mgr.GetTable().GetById(12).GetDeferredEditStamp());

    win::fakeclock::Advance(99.0);
    mgr.EndDueDeferredEdits(0.1);  // 99 ms after the end: not yet
    EXPECT_TRUE(mgr.GetTable().GetById(11).IsOverridden());
    win::fakeclock::Advance(1.0);
    mgr.EndDueDeferredEdits(0.1);
    EXPECT_FALSE(mgr.GetTable().GetById(11).IsOverridden());
    EXPECT_EQ(0, mgr.GetTable().GetById(11).GetDeferredEditStamp());
  }
  win::fakeclock::Uninstall();
}

TEST(ParameterMgr, RegistryTableAndDeferredNotifications) {
  TestKernel kernel;
  for (int32_t id : {20, 21, 22}) kernel.AddRamp(id, 0.0f);
  VariantInfo registry(3, 4);
  registry.AddParameterDef(AutomatedFloat(22, 0.0f, 1.0f, 0.0f));
  registry.AddParameterDef(AutomatedFloat(20, 0.0f, 1.0f, 0.0f));
  registry.AddParameterDef(std::make_unique<PrivateTypedParameterDef<int32_t>>(
      21, u"Private", 0, 9, 0, std::make_unique<qz7::test::KernelStore<int32_t>>(21)));
  registry.AddParameterDef(AutomatedFloat(20, 0.0f, 5.0f, 0.0f));  // discarded, still counted
  EXPECT_EQ(4, registry.GetCountedDefs());
  EXPECT_EQ(3, registry.GetAutomatedDefs());
  EXPECT_EQ(3, registry.GetPublicDefs());
  EXPECT_DOUBLE_EQ(1.0, registry.FindParameterDef(20)->GetMaximumAsDouble());
  EXPECT_EQ(nullptr, registry.FindParameterDef(23));
  EXPECT_EQ((std::pair<int32_t, bool>{21, true}), registry.LookupSourceID(21));
  EXPECT_EQ((std::pair<int32_t, bool>{99, false}), registry.LookupSourceID(99));
  EXPECT_FALSE(registry.HasParameter(99));
  registry.AttachToManager(99);
  EXPECT_TRUE(registry.HasParameter(99));
  EXPECT_TRUE(registry.HasParameter(21));

  ParameterMgr mgr(registry, kernel);
  ASSERT_EQ(3u, mgr.GetTable().Entries().size());
  EXPECT_EQ(20, mgr.GetAutomatedParameters().at(0)->GetID());
  EXPECT_EQ(22, mgr.GetAutomatedParameters().at(1)->GetID());
  try {
    mgr.GetTable().GetById(23);
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ("parameter id", e.what());
  }
  EXPECT_THROW(mgr.GetTable().GetTypedById<float>(21), std::invalid_argument);

  Recorder r;
  for (int32_t id : {20, 21, 22}) mgr.GetTable().GetById(id).AddDependent(&r);
  auto restore = [&](int32_t id, std::vector<uint8_t> bytes) {
    ByteMarshal::MarshalFromBytes(bytes.data(), int32_t(bytes.size()),
                                  [&](ByteMarshal::BytesMarshaller& m) {
                                    mgr.RestoreValue(id, static_cast<ByteMarshal::BytesReader&>(m));
                                  });
  };
  mgr.SetDeferredMode(true);
  restore(22, {0, 0, 0, 0x3F});     // 0.5f
  restore(21, {12, 0, 0, 0});       // 12, clamped to 9
  restore(22, {0, 0, 0x80, 0x3E});  // 0.25f
  EXPECT_TRUE(r.events.empty());
  EXPECT_FLOAT_EQ(9.0f, kernel.values[21]);
  EXPECT_TRUE(mgr.FlushNotifications());
  EXPECT_EQ((Edits{"changed 21 0", "changed 22 0"}), r.events);
  EXPECT_FALSE(mgr.FlushNotifications());
  EXPECT_FLOAT_EQ(0.25f, ZunEffectRampSet_GetCurrentRampValue(kernel.GetRampSet(), 22));

  r.events.clear();
  mgr.SetDeferredMode(false);
  restore(20, {0, 0, 0x40, 0x3F});  // 0.75f: refreshed at once
  EXPECT_EQ((Edits{"changed 20 0"}), r.events);
  EXPECT_FALSE(mgr.FlushNotifications());
}
