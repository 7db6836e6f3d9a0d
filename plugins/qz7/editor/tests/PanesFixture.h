#pragma once
// The editor's panes over the real synthesizer: a kernel with its engine and sound, the
// editor's parameter table made from the synth definition, and the bundle's layout and
// images the panes are placed and drawn by.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PaneWindowTest.h"
#include "PanelShot.h"
#include "SynthDefFixture.h"
#include "core/module/ModuleGlobals.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/layout/LayoutResource.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/editor/ImageList.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/StereoZunKernel.h"

namespace qz7::test {

inline QD::Rect R(int top, int left, int bottom, int right) {
  return QD::Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                  static_cast<int16_t>(bottom), static_cast<int16_t>(right));
}
inline std::string Narrow(const WideString& w) { return std::string(w.begin(), w.end()); }

// The bundle's "Layout" file, as the plug-in reads it; a test may lay its own rectangles over
// it where it needs a special geometry. A rectangle neither gives is an error, so a set the
// file lacks fails the test that builds its pane.
class BundleLayout final : public InterfaceForPluginSubpane {
 public:
  BundleLayout()
      : fFile([](const char*) { return VexaPluginFramework::MakeNarrowPathWString(QZ7_LAYOUT); }) {}
  void Set(int set, int id, const QD::Rect& r) { fRects[{set, id}] = r; }
  void RequestFocus(PluginSubpane*) override {}
  PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int set, int id,
                                     PluginCompoundPane* parent) override {
    pane->SetFrame(GetLayoutRect(set, id));
    return parent->AddChild(pane);
  }
  QD::Rect GetLayoutRect(int set, int id) override {
    auto it = fRects.find({set, id});
    if (it != fRects.end()) return it->second;
    const QD::Rect r = fFile.GetRect(set, id);
    if (r == QD::Rect()) throw std::out_of_range("layout rect");
    return r;
  }

 private:
  std::map<std::pair<int, int>, QD::Rect> fRects;
  LayoutResource fFile;
};

// The controls draw from the bundle's images, as in the plug-in.
inline void LoadBundleImagesForTests() {
  LoadImages(VexaPluginFramework::MakeNarrowPathWString(QZ7_IMAGES));
}

class PanesTest : public PaneWindowTest {
 protected:
  void SetUp() override {
    PaneWindowTest::SetUp();
    VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
    vexahost::HostModel::Get().Reset();
    record.rampSet = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
    record.rampIter = ZunEffectRampSet_GetRampIter(record.rampSet);
    for (int32_t i = 0; i < def.GetNumScalarProperties(); ++i) {
      const int32_t id = def.GetScalarPropertyInfoByIndex(i)->GetID();
      if (id >= 2000 && (static_cast<uint32_t>(id) >> 16) != 0x4000u) continue;
      VexaErrorInfo error{};
      ZunEffectRampSet_AddRamp(record.rampSet, &error, id,
                               def.GetScalarPropertyInfo(id)->GetDefault());
      ++record.rampCount;
    }
    kernel = std::make_unique<StereoZunKernel>(record, 48000.0f, 64, nullptr);
    RegisterKernelParameters(variant, definition);
    manager = std::make_unique<ParameterMgr>(variant, *kernel);
    LoadBundleImagesForTests();
  }
  void TearDown() override {
    root.reset();
    vexahost::HostModel::Get().SetBuses({});
    RebuildBusMenus(1);
    manager.reset();
    kernel.reset();
    ZunEffectRampSet_Delete(record.rampSet);
    PaneWindowTest::TearDown();
  }
  const ParameterTable& Table() const { return manager->GetTable(); }
  template <typename T>
  TypedParameter<T>& Typed(int32_t id) const {
    auto* p = Table().FindTyped<T>(id);
    if (!p) throw std::out_of_range("test parameter");
    return *p;
  }
  int32_t Int(int32_t id) const { return Typed<int32_t>(id).GetValue(); }
  // A host edit: the value, then the notice the editor's poll sends.
  void Edit(int32_t id, double v) const {
    ScalarParameter* p = Table().Find(id);
    p->SetValueAsEditFromDouble(v);
    p->NotifyWithValue(0, nullptr);
  }
  // The host and the kernel both count `n` buses, "A", "B", ...
  void Buses(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::string(1, static_cast<char>('A' + i)));
    vexahost::HostModel::Get().SetBuses(names);
    RebuildBusMenus(1);
    kernel->SetBusCount(n);
  }
  // Blocks of the engine with the transport stopped.
  void RunBlocks(int blocks) {
    float left[64] = {}, right[64] = {};
    float* outputs[2] = {left, right};
    uint8_t silent[2] = {1, 1};
    vexahost::HostModel::Get().SetBlockLength(record.rampSet, 64);
    for (int i = 0; i < blocks; ++i)
      kernel->ProcessBlock(outputs, silent, true, 0.0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0,
                           nullptr);
  }
  VEXA_QXR_Lumora::AnalogSynth::SndInterface& Sound() const {
    return dynamic_cast<VEXA_QXR_Lumora::AnalogSynth::SndInterface&>(*kernel->GetSoundInterface());
  }

  RampSetRecord record;
  VEXA_QXR_Lumora::SoundDefGlue definition{deftest::SynthDef()};
  std::unique_ptr<StereoZunKernel> kernel;
  VariantInfo variant{0, 0};
  std::unique_ptr<ParameterMgr> manager;
  BundleLayout layout;
};

}  // namespace qz7::test
