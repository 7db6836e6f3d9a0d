// The variant description: the host's two identifier lists against the synth definition's
// registered parameters, the variant manager's order and maps, the ramps it offers the host,
// and the side-chain bus menus refilled from the host's buses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "SynthDefFixture.h"
#include "core/bytes/BytesMarshaller.h"
#include "core/com/ErrorInfo.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/shell/kernel/Kernel.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/StereoZunKernel.h"
#include "qz7/shell/variant/EffectVariantInfo.h"
#include "qz7/shell/variant/HostParameterList.h"
#include "qz7/shell/variant/VariantInfoMgr.h"
#include "qz7/shell/variant/ZunParameterMgr.h"
#include "win/WideString.h"

namespace {

using namespace qz7;
using vexahost::HostModel;

constexpr int32_t FourCC(const char (&c)[5]) {
  return (int32_t(uint8_t(c[0])) << 24) | (int32_t(uint8_t(c[1])) << 16) |
         (int32_t(uint8_t(c[2])) << 8) | int32_t(uint8_t(c[3]));
}

// The manager as the plug-in registers it, with its one variant's definitions.
struct Registered {
  Registered() {
    auto v = std::make_unique<EffectVariantInfo>(2, 1, GetVariantHostParameterIDs(), 0, 2, 0);
    VEXA_QXR_Lumora::SoundDefGlue definition(deftest::SynthDef());
    RegisterKernelParameters(*v, definition);
    variant = v.get();
    manager.AddVariant(std::move(v));
  }
  EffectVariantInfoMgr manager{ClassKey{FourCC("Vexa"), FourCC("QZ7!")}, CategoryRecord{18, {}},
                               WideString(u"QZ7"), 1, GetEffectParameterIDs()};
  EffectVariantInfo* variant = nullptr;
};

Registered& QZ7() {
  static Registered registered;
  return registered;
}

TEST(HostParameterList, OrderGroupsAndEveryEntryARampedDefinition) {
  const std::vector<int32_t>& ids = GetHostParameterPropertyIDs();
  ASSERT_EQ(ids.size(), 314u);
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 314u);
  EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 4),
            (std::vector<int32_t>{0, 14, 1, 2}));
  EXPECT_EQ(std::vector<int32_t>(ids.end() - 3, ids.end()),
            (std::vector<int32_t>{1935, 0x40000002, 0x40000001}));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 6), 0);
  // 1112 to 1114 follow the second filter block, apart from the rest of the global section.
  auto lastFilter = std::find(ids.begin(), ids.end(), 1215);
  ASSERT_NE(lastFilter, ids.end());
  EXPECT_EQ(std::vector<int32_t>(lastFilter + 1, lastFilter + 4),
            (std::vector<int32_t>{1112, 1113, 1114}));
  EXPECT_EQ(*(lastFilter - 12 + 1), 1200);
  for (int32_t id = 1100; id <= 1151; ++id)
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
  for (int32_t id = 1900; id <= 1940; ++id)
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
  EXPECT_EQ(GetVariantHostParameterIDs(), ids);
  // Every entry is a parameter of the synth definition that the host automates.
  for (int32_t id : ids) {
    const ParameterDef* d = QZ7().variant->FindParameterDef(id);
    ASSERT_NE(d, nullptr) << id;
    EXPECT_TRUE(d->IsPublic()) << id;
    EXPECT_TRUE(d->UsesDeferredEditEnd()) << id;
  }
}

TEST(EffectParameterList, SettingsThenHostListThenOverridePairs) {
  const std::vector<int32_t>& ids = GetEffectParameterIDs();
  ASSERT_EQ(ids.size(), 3758u);
  EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 3758u);
  EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.begin() + 9),
            (std::vector<int32_t>{16387, 16388, 16384, 16385, 16386, 16389, 16390, 16402, 16403}));
  for (int32_t i = 9; i < 20; ++i) EXPECT_EQ(ids[size_t(i)], 16382 + i);
  EXPECT_EQ(ids[20], 0);
  EXPECT_TRUE(
      std::equal(ids.begin() + 20, ids.begin() + 334, GetHostParameterPropertyIDs().begin()));
  // Each override row gives 16 pairs {P + k, P + 8000 + k}.
  const std::vector<OverrideEntry>& rows = DefaultOverrideRows();
  ASSERT_EQ(rows.size(), 107u);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int32_t k = 0; k < 16; ++k) {
      const size_t at = 334 + r * 32 + size_t(k) * 2;
      ASSERT_EQ(ids[at], rows[r].first + k);
      ASSERT_EQ(ids[at + 1], rows[r].first + 8000 + k);
    }
  // The class reports no identifier its variant does not define.
  for (int32_t id : ids) EXPECT_TRUE(QZ7().manager.ParameterBelongs(2, id)) << id;
}

TEST(VariantInfoMgr, SortedByKeyFirstOfAKeyKeptUnknownKeyThrows) {
  VariantInfoMgr manager{ClassKey{1, 2}, CategoryRecord{3, {}}, WideString(u"m")};
  std::vector<VariantInfo*> made;
  for (int32_t key : {5, 2, 9, 2}) {
    auto v = std::make_unique<VariantInfo>(key, 1);
    made.push_back(v.get());
    manager.AddVariant(std::move(v));
  }
  ASSERT_EQ(manager.CountVariants(), 3);
  EXPECT_EQ(manager.GetVariantKey(0), 2);
  EXPECT_EQ(manager.GetVariantKey(1), 5);
  EXPECT_EQ(manager.GetVariantKey(2), 9);
  EXPECT_EQ(&manager.FindByKey(2), made[1]);
  EXPECT_THROW(manager.FindByKey(7), std::out_of_range);
  EXPECT_THROW(manager.GetVariantKey(3), std::out_of_range);
  EXPECT_FALSE(manager.GetBypassID().has_value());
}

TEST(EffectVariantInfoMgr, MapsHoldEveryDefinitionPublicOnesApart) {
  Registered& r = QZ7();
  EXPECT_EQ(r.manager.GetMakerCode(), FourCC("Vexa"));
  EXPECT_EQ(r.manager.GetProductCode(), FourCC("QZ7!"));
  EXPECT_EQ(CategoryNames(r.manager.GetCategory()), std::vector<WideString>{u"Synth"});
  EXPECT_EQ(CategoryNames(CategoryRecord{18, {23, 19, 40}}),
            (std::vector<WideString>{u"Drum", u"Guitar", u""}));
  EXPECT_EQ(r.manager.CountParameters(), 3758);
  EXPECT_EQ(r.manager.GetParameterID(20), 0);
  EXPECT_THROW(r.manager.GetParameterID(3758), std::out_of_range);
  int32_t publicCount = 0;
  for (const auto& [id, d] : r.variant->Definitions()) {
    EXPECT_EQ(r.manager.FindAny(id), d.get()) << id;
    EXPECT_EQ(r.manager.FindPublic(id), d->IsPublic() ? d.get() : nullptr) << id;
    publicCount += d->IsPublic() ? 1 : 0;
  }
  EXPECT_EQ(publicCount, r.variant->GetPublicDefs());
  EXPECT_EQ(r.manager.FindAny(999999), nullptr);
  EXPECT_FALSE(r.manager.ParameterBelongs(3, 1100));
  EXPECT_FALSE(r.manager.ParameterBelongs(2, 999999));
  EXPECT_EQ(r.variant->GetValueText(999999, 0.5), WideString());
  double range[4] = {};
  EXPECT_FALSE(r.variant->GetRange(999999, range));
  EXPECT_EQ(r.variant->GetIDAt(-3), r.variant->Definitions().front().first);
  EXPECT_EQ(r.variant->GetHostListPosition(0), 0);
  EXPECT_EQ(r.variant->GetHostListPosition(14), -1);
  EXPECT_EQ(r.variant->GetHostListPosition(6), -314);
  EXPECT_EQ(r.variant->GetOutputCount(), 2);
  EXPECT_EQ(r.variant->GetInputCount(), 0);
}

TEST(AddHostRamps, OneRampPerHostEntryAtItsDefaultWithOrWithoutTheBulkQuery) {
  for (bool bulk : {true, false}) {
    SCOPED_TRACE(bulk ? "bulk" : "one by one");
    HostModel::Get().Reset();
    HostModel::Get().SetHookAnswers(kZunHookAddRamps, bulk);
    RampSetRecord record;
    record.rampSet = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
    record.rampCount = 5;
    QZ7().variant->AddHostRamps(record);
    EXPECT_EQ(record.rampCount, 319);
    for (int32_t id : GetHostParameterPropertyIDs()) {
      const ParameterDef* d = QZ7().variant->FindParameterDef(id);
      EXPECT_EQ(ZunEffectRampSet_GetCurrentRampValue(record.rampSet, id),
                static_cast<float>(d->GetDefaultAsDouble()))
          << id;
    }
    ZunEffectRampSet_Delete(record.rampSet);
  }
  // The host's error record reaches the caller, and the count stays.
  HostModel::Get().SetHookAnswers(kZunHookAddRamps, false);
  RampSetRecord none;
  EXPECT_THROW(QZ7().variant->AddHostRamps(none), VexaException);
  EXPECT_EQ(none.rampCount, 0);
  HostModel::Get().Reset();
}

struct Heard final : ParameterListener {
  void ParameterChanged(ParameterBase*, int32_t) override { ++count; }
  int count = 0;
};

TEST(ZunParameterMgr, SettingsThroughTheStreamAndTheHostRamps) {
  HostModel::Get().Reset();
  RampSetRecord record;
  record.rampSet = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
  record.rampIter = ZunEffectRampSet_GetRampIter(record.rampSet);
  EffectVariantInfo& variant = *QZ7().variant;
  variant.AddHostRamps(record);
  {
    StereoZunKernel kernel(record, 48000.0f, 64);
    kernel.SetHostParameterIDs(&GetVariantHostParameterIDs());
    ZunParameterMgr manager(variant, kernel);
    // The first ramped parameter whose value is a float.
    int32_t id = 0;
    for (int32_t candidate : GetHostParameterPropertyIDs())
      if (dynamic_cast<const TypedParameterDef<float>*>(variant.FindParameterDef(candidate))) {
        id = candidate;
        break;
      }
    const ParameterDef& def = *variant.FindParameterDef(id);
    ASSERT_EQ(def.GetValueSize(), 4);
    Heard heard;
    manager.GetTable().GetById(id).AddDependent(&heard);
    auto read = [&](int32_t id, float value, int32_t* position = nullptr) {
      bool took = false;
      ByteMarshal::MarshalFromBytes(&value, 4, [&](ByteMarshal::BytesMarshaller& m) {
        took = manager.ReadSetting(id, static_cast<ByteMarshal::BytesReader&>(m), 0);
        if (position) *position = m.GetPosition();
      });
      return took;
    };
    auto written = [&](int32_t id) {
      return ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) {
        manager.WriteSetting(id, static_cast<ByteMarshal::BytesWriter&>(m));
      });
    };
    const float low = static_cast<float>(def.GetMinimumAsDouble());
    const float high = static_cast<float>(def.GetMaximumAsDouble());
    ASSERT_LT(low, high);

    // Outside deferred mode the listener hears at once and the host ramp holds the value.
    EXPECT_TRUE(read(id, high));
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(ZunEffectRampSet_GetCurrentRampValue(record.rampSet, id), high);
    ByteBlock saved = written(id);
    ASSERT_EQ(saved.Size(), 4);
    float back = 0;
    std::memcpy(&back, saved.Data(), 4);
    EXPECT_EQ(back, high);

    // Deferred: the notice waits for the flush.
    manager.SetDeferredMode(true);
    EXPECT_TRUE(read(id, low));
    EXPECT_EQ(heard.count, 1);
    EXPECT_TRUE(manager.FlushNotifications());
    EXPECT_EQ(heard.count, 2);
    manager.SetDeferredMode(false);

    // An identifier that is no parameter: nothing read, nothing written.
    int32_t position = -1;
    EXPECT_FALSE(read(999999, high, &position));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(written(999999).Size(), 0);

    // The host moves a ramp: one poll reports it, the next does not.
    manager.PollHostRamps();
    const int32_t before = heard.count;
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    ZunEffectRampSet_AddRamp(record.rampSet, &error, id, high);
    EXPECT_TRUE(manager.PollHostRamps());
    EXPECT_EQ(heard.count, before + 1);
    EXPECT_FALSE(manager.PollHostRamps());
  }
  ZunEffectRampSet_Delete(record.rampSet);
  HostModel::Get().Reset();
}

std::vector<WideString> Names(const Menu& menu) {
  std::vector<WideString> out;
  for (int i = 0; i < menu.Count(); ++i) out.push_back(menu.GetItemName(i));
  return out;
}

TEST(BusMenus, RefilledFromTheHostsBuses) {
  HostModel::Get().Reset();
  HostModel::Get().SetBuses({"A", "B", "C", "D"});
  const std::shared_ptr<Menu> buses = GetBusMenu();
  RebuildBusMenus(1);
  EXPECT_EQ(GetBusMenu(), buses);
  EXPECT_EQ(Names(*buses), (std::vector<WideString>{u"none", u"A", u"B", u"C", u"D"}));
  const Menu& sidechain = *GetBusMenu2();
  EXPECT_EQ(Names(sidechain), (std::vector<WideString>{u"none", u"mono", u"stereo"}));
  EXPECT_FALSE(sidechain.ItemHasSubmenu(0));
  EXPECT_EQ(Names(*sidechain.GetSubmenu(1)), (std::vector<WideString>{u"A", u"B", u"C", u"D"}));
  EXPECT_EQ(Names(*sidechain.GetSubmenu(2)), (std::vector<WideString>{u"A + B", u"C + D"}));
  // No buses: "none" alone, and the two submenus empty.
  HostModel::Get().SetBuses({});
  RebuildBusMenus(1);
  EXPECT_EQ(Names(*buses), (std::vector<WideString>{u"none"}));
  EXPECT_EQ(GetBusMenu2()->GetSubmenu(1)->Count(), 0);
  EXPECT_EQ(GetBusMenu2()->GetSubmenu(2)->Count(), 0);
  EXPECT_THROW(GetBusMenu2()->SetSubmenu(3, std::make_shared<Menu>()), std::out_of_range);
  HostModel::Get().Reset();
}

}  // namespace
