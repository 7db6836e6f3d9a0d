#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "ParamTestSupport.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxyMgr.h"
#include "core/params/ParamStore.h"

using namespace VexaPluginFramework;
using testsupport::RecordingEditorHost;

namespace {

using Log = std::vector<std::string>;

struct Control : ParamProxyListener {
  explicit Control(std::string name, Log& log) : name(std::move(name)), log(log) {}
  void ValueChanged(const ParamProxy* p) override {
    log.push_back(name + " value " + std::to_string(p->GetId()));
  }
  void EditBegan(const ParamProxy*) override { log.push_back(name + " began"); }
  void EditEnded(const ParamProxy*) override { log.push_back(name + " ended"); }
  void ProviderGone(Provider*) override { log.push_back(name + " gone"); }
  std::string name;
  Log& log;
};

struct Proxies : ::testing::Test {
  RecordingEditorHost host;
  Log log;
  std::unique_ptr<ScalarParamDef> autoDef = NewScalarParamDef(10, u"Cutoff", 0, nullptr, 0, 1, 0.5);
  std::unique_ptr<ScalarParamDef> plainDef = std::make_unique<ScalarParamDef>(
      11, u"Mode", 0x011, nullptr, 0, 3, 0, nullptr, -1);  // persistent scalar
  std::unique_ptr<ScalarParamDef> meterDef = std::make_unique<ScalarParamDef>(
      12, u"", kParamKernelDataFlags, nullptr, 0, 0, 0, nullptr, -1);

  ScalarParamProxy* Make(std::unique_ptr<ParamProxy>& holder, const ScalarParamDef& def) {
    holder = def.NewProxy(&host);
    return dynamic_cast<ScalarParamProxy*>(holder.get());
  }
};

std::vector<uint8_t> BytesOf(double v) {
  std::vector<uint8_t> b(8);
  std::memcpy(b.data(), &v, 8);
  return b;
}

}  // namespace

TEST_F(Proxies, NestedGesturesReachTheHostOnce) {
  host.values[10] = 0.25;
  std::unique_ptr<ParamProxy> holder;
  ScalarParamProxy* proxy = Make(holder, *autoDef);
  ASSERT_NE(nullptr, proxy);
  EXPECT_EQ(0.25, proxy->GetValue());
  Control a("a", log), b("b", log);
  a.Listen(proxy);
  proxy->AddListener(&b);
  host.calls.clear();

  proxy->BeginEdit(&a);
  proxy->BeginEdit(&b);
  proxy->SetValue(0.75, &a);
  proxy->EndEdit(&b);
  proxy->EndEdit(&a);
  EXPECT_EQ((Log{"begin 10", "automate 10 0.750000", "end 10"}), host.calls);
  EXPECT_EQ((Log{"b began", "b value 10", "b ended"}), log);  // the sender a hears nothing
  EXPECT_EQ(0, proxy->GetEditCount());
  EXPECT_TRUE(proxy->IsEditCountValid());
}

TEST_F(Proxies, UnbalancedEndsNeverGoBelowZero) {
  std::unique_ptr<ParamProxy> holder;
  ScalarParamProxy* proxy = Make(holder, *autoDef);
  Control a("a", log);
  a.Listen(proxy);
  host.calls.clear();

  proxy->EndEdit(nullptr);  // no begin: still one end gesture
  EXPECT_EQ((Log{"end 10"}), host.calls);
  EXPECT_EQ((Log{"a ended"}), log);
  EXPECT_EQ(0, proxy->GetEditCount());

  host.calls.clear();
  log.clear();
  proxy->EndOutermostEdit(nullptr);  // nothing open: nothing sent
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(0, proxy->GetEditCount());
  EXPECT_TRUE(proxy->IsEditCountValid());

  proxy->BeginEdit(nullptr);
  proxy->BeginEdit(nullptr);
  proxy->EndOutermostEdit(nullptr);  // two deep: no end yet
  EXPECT_EQ((Log{"begin 10"}), host.calls);
  proxy->EndOutermostEdit(nullptr);
  EXPECT_EQ((Log{"begin 10", "end 10"}), host.calls);
  EXPECT_EQ(0, proxy->GetEditCount());
}

TEST_F(Proxies, EqualWritesAreIgnoredAndNaNAlwaysProceeds) {
  host.values[10] = 0.5;
  host.roundToFloat = true;
  std::unique_ptr<ParamProxy> holder;
  ScalarParamProxy* proxy = Make(holder, *autoDef);
  Control a("a", log), b("b", log);
  a.Listen(proxy);
  b.Listen(proxy);
  host.calls.clear();

  proxy->SetValue(0.5, nullptr);
  proxy->SetValue(0.5 + 1e-12, nullptr);  // constrained to float: equal again
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(log.empty());

  proxy->SetValue(0.1, &b);
  EXPECT_EQ((Log{"automate 10 " + std::to_string(double(float(0.1)))}), host.calls);
  EXPECT_EQ((Log{"a value 10"}), log);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  proxy->SetValue(nan, nullptr);
  proxy->SetValue(nan, nullptr);
  EXPECT_EQ(3u, host.calls.size());
}

TEST_F(Proxies, NonAutomatableWritesSetValueAndStillTellsGestures) {
  std::unique_ptr<ParamProxy> holder;
  ScalarParamProxy* proxy = Make(holder, *plainDef);
  Control a("a", log);
  a.Listen(proxy);
  EXPECT_EQ((Log{"read 11"}), host.calls);
  host.calls.clear();
  proxy->BeginEdit(nullptr);
  proxy->SetValue(2, nullptr);
  proxy->EndEdit(nullptr);
  EXPECT_EQ((Log{"set 11 2.000000"}), host.calls);
  EXPECT_EQ((Log{"a began", "a value 11", "a ended"}), log);
  proxy->GetValue();
  EXPECT_EQ(1u, host.calls.size());  // persistent: answered from the cache
}

TEST_F(Proxies, NonPersistentRereadsAndRefreshTellsOnlyChanges) {
  std::unique_ptr<ParamProxy> holder;
  ScalarParamProxy* meter = Make(holder, *meterDef);
  host.calls.clear();
  host.values[12] = 3;
  EXPECT_EQ(3, meter->GetValue());
  host.values[12] = 4;
  EXPECT_EQ(4, meter->GetValue());
  EXPECT_EQ((Log{"read 12", "read 12"}), host.calls);

  std::unique_ptr<ParamProxy> autoHolder;
  ScalarParamProxy* proxy = Make(autoHolder, *autoDef);
  Control a("a", log);
  a.Listen(proxy);
  proxy->Refresh();
  EXPECT_TRUE(log.empty());
  host.values[10] = 0.9;
  proxy->Refresh();
  EXPECT_EQ((Log{"a value 10"}), log);
  EXPECT_EQ(0.9, proxy->GetValue());
}

TEST_F(Proxies, BytesArriveAsOneGesture) {
  std::unique_ptr<ParamProxy> holder;
  ScalarParamProxy* proxy = Make(holder, *autoDef);
  host.calls.clear();
  std::vector<uint8_t> b = BytesOf(0.125);
  proxy->SetValueBytes(b.data(), 8);
  EXPECT_EQ((Log{"begin 10", "automate 10 0.125000", "end 10"}), host.calls);
  std::vector<uint8_t> out;
  proxy->GetValueBytes(out);
  EXPECT_EQ(b, out);
  EXPECT_THROW(proxy->SetValueBytes(b.data(), 4), std::length_error);
}

TEST_F(Proxies, ManagerFindsRefreshesAppliesAndOwns) {
  auto mgr = std::make_unique<ParamProxyMgr>(nullptr);
  auto hidden = std::make_unique<ScalarParamDef>(-2, u"", 0x010, nullptr, 0, 1, 0, nullptr,
                                                 -1);  // not persistent
  std::vector<std::unique_ptr<ParamProxy>> list;
  list.push_back(plainDef->NewProxy(&host));
  list.push_back(autoDef->NewProxy(&host));
  list.push_back(hidden->NewProxy(&host));
  list.push_back(autoDef->NewProxy(&host));  // duplicate id: dropped
  mgr->AddProxies(std::move(list));

  EXPECT_EQ(10, mgr->GetProxy(10)->GetId());
  EXPECT_EQ(-2, mgr->GetProxy(0xFFFFFFFEu)->GetId());
  EXPECT_EQ(nullptr, mgr->Find(99));
  for (int32_t bad : {99, 12}) {
    try {
      mgr->GetProxyById(bad);
      ADD_FAILURE();
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ("parameter id", e.what());
    }
  }
  EXPECT_THROW(mgr->ParamChanged(99), std::out_of_range);

  std::vector<int32_t> persistent;
  for (auto it = mgr->Begin(); it != mgr->End(); ++it) persistent.push_back((*it)->GetId());
  EXPECT_EQ((std::vector<int32_t>{11, 10}), persistent);  // the order added, not id order

  Control a("a", log);
  a.Listen(mgr->GetProxy(10));
  host.values[10] = 0.3;
  mgr->ParamChanged(10);
  EXPECT_EQ((Log{"a value 10"}), log);

  // A store applies in its own order; unknown ids are skipped.
  ParamStoreMgr store;
  for (auto [id, v] : {std::pair{11, 1.0}, std::pair{77, 5.0}, std::pair{10, 0.6}}) {
    auto s = std::make_unique<ParamStore>(id);
    std::vector<uint8_t> b = BytesOf(v);
    s->SetValueBytes(b.data(), 8);
    store.Add(std::move(s));
  }
  host.calls.clear();
  log.clear();
  mgr->ApplyStore(store);
  EXPECT_EQ((Log{"set 11 1.000000", "begin 10", "automate 10 0.600000", "end 10"}), host.calls);
  EXPECT_EQ((Log{"a began", "a value 10", "a ended"}), log);

  log.clear();
  mgr.reset();
  EXPECT_EQ((Log{"a gone"}), log);
  EXPECT_TRUE(a.Providers().empty());
}
