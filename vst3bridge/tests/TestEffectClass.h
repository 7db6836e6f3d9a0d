#pragma once
// The bridge's class object over the project's test effect, on a fresh host whose information
// cache knows the class by an older stamp, so that its record is gathered from the plug-in.
#include <gtest/gtest.h>

#include <cstring>

#include "TestModules.h"
#include "TestSupport.h"
#include "cache/InfoCache.h"
#include "host/HostModel.h"
#include "host/HostRender.h"
#include "host/HostServices.h"
#include "shell/ZunVST3SupportClass.h"
#include "shell/ZunVST3SupportEffect.h"
#include "win/Clock.h"

inline ZunVST3SupportClass* MakeTestEffectClass(
    const char* bundle = vst3test::kEffectBundle,
    const Steinberg::InterfaceId& classId = vst3test::kEffectComponentId) {
  vexahost::HostModel::Get().Reset();
  vexahost::HostServices::Get().Reset();
  ZunVST3InfoCache::DestroyInstance();
  ClassID id{};
  std::memcpy(id.data(), classId.bytes, 16);
  const VST_Class_Spec spec(VST_DLL_Info(vst3test::BundlePath(bundle), 2, bundle), id, "listed");
  bridge::ClassInfo stored;
  stored.fName = "stored";
  stored.SetClassID(id);
  stored.fVersion = 1;
  stored.fState = bridge::ClassInfo::kPassed;
  ZunVST3InfoCache::Instance().Store(spec, stored);
  return new ZunVST3SupportClass(spec);
}

// An effect of the class for the variant with these channel counts (mode 7), or null.
inline ZunVST3SupportEffect* MakeTestEffect(ZunVST3SupportClass* cls, int32_t ins, int32_t outs) {
  int32_t variant = 0;
  for (int32_t i = 0; i < cls->GetVariantCount(); ++i) {
    int32_t in = 0, out = 0;
    cls->GetVariantChannels(cls->GetVariantIDAt(i), &in, &out);
    if (in == ins && out == outs) variant = cls->GetVariantIDAt(i);
  }
  VexaErrorInfo error{};
  IZunEffect* effect = cls->CreateEffect(&error, variant, 7);
  EXPECT_TRUE(effect) << error.text3;
  return static_cast<ZunVST3SupportEffect*>(effect);
}

// Undoes a test's effect, its processor and the class, each released once, and the host with
// them; the effect and the class must then be gone.
inline void ReleaseTestEffect(IZunEffectProc* proc, IZunEffect* effect, ZunVST3SupportClass* cls) {
  if (proc) proc->Release();
  vexahost::HostModel::Get().WaitForTasks();
  if (effect) {
    EXPECT_EQ(0, effect->Release());
  }
  EXPECT_EQ(0, cls->Release());
  ZunVST3InfoCache::DestroyInstance();
  win::fakeclock::Uninstall();
  vexahost::HostServices::Get().Reset();
  vexahost::HostModel::Get().Reset();
}

// A processing context that passes everything on to the host's; tests override Query to watch
// or disturb the processor's requests.
class ForwardingContext : public IZunProcessingContext {
 public:
  explicit ForwardingContext(vexahost::HostProcessingContext& host) : fHost(host) {}
  int32_t QueryInterface(const void* iid, void** out) override {
    return fHost.QueryInterface(iid, out);
  }
  int32_t AddRef() override { return fHost.AddRef(); }
  int32_t Release() override { return fHost.Release(); }
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  bool BindSideChainChannel(int32_t bus, int32_t input) override {
    return fHost.BindSideChainChannel(bus, input);
  }
  float* GetSideChainBuffer(VexaErrorInfo* error, int32_t channel, uint32_t* flags) override {
    return fHost.GetSideChainBuffer(error, channel, flags);
  }
  bool Query(int32_t kind, intptr_t word, void* out) override {
    return fHost.Query(kind, word, out);
  }

 protected:
  vexahost::HostProcessingContext& fHost;
};
