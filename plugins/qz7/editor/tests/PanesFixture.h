#pragma once
// The editor's panes over the real synthesizer: a kernel with its engine and sound, the
// editor's parameter table made from the synth definition, a layout of rectangles the test
// sets, and the bundle's images the controls are drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "PaneWindowTest.h"
#include "PanelShot.h"
#include "SynthDefFixture.h"
#include "core/module/ModuleGlobals.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/editor/ImageList.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/kernel/StereoZunKernel.h"

namespace qz7::test {

class FakeLayout final : public InterfaceForPluginSubpane {
 public:
  void Set(int set, int id, const QD::Rect& r) { fRects[{set, id}] = r; }
  void RequestFocus(PluginSubpane*) override {}
  PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int set, int id,
                                     PluginCompoundPane* parent) override {
    pane->SetFrame(GetLayoutRect(set, id));
    return parent->AddChild(pane);
  }
  QD::Rect GetLayoutRect(int set, int id) override {
    auto it = fRects.find({set, id});
    if (it == fRects.end()) throw std::out_of_range("layout rect");
    return it->second;
  }

 private:
  std::map<std::pair<int, int>, QD::Rect> fRects;
};

// The modulation pane's rectangles: its place in the settings view (off to the side, where
// no test clicks; a test that looks at it moves it), its captions, meter and sixteen rows,
// and the parts of a row.
inline void SetModulationLayout(FakeLayout& layout) {
  const auto r = [](int top, int left, int bottom, int right) {
    return QD::Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                    static_cast<int16_t>(bottom), static_cast<int16_t>(right));
  };
  layout.Set(1029, 105, r(0, 2000, 236, 2140));
  layout.Set(1003, 6002, r(2, 18, 11, 74));
  layout.Set(1003, 6003, r(2, 80, 11, 136));
  for (int i = 0; i < 16; ++i) layout.Set(1003, 3000 + i, r(13 + 13 * i, 2, 25 + 13 * i, 138));
  layout.Set(1003, 101, r(225, 18, 231, 136));
  layout.Set(1019, 3000, r(0, 1, 12, 13));
  layout.Set(1019, 3001, r(1, 16, 11, 74));
  layout.Set(1019, 3002, r(1, 78, 11, 136));
}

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
    SetModulationLayout(layout);
  }
  void TearDown() override {
    root.reset();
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
  VEXA_QXR_Lumora::AnalogSynth::SndInterface& Sound() const {
    return dynamic_cast<VEXA_QXR_Lumora::AnalogSynth::SndInterface&>(*kernel->GetSoundInterface());
  }

  RampSetRecord record;
  VEXA_QXR_Lumora::SoundDefGlue definition{deftest::SynthDef()};
  std::unique_ptr<StereoZunKernel> kernel;
  VariantInfo variant{0, 0};
  std::unique_ptr<ParameterMgr> manager;
  FakeLayout layout;
};

}  // namespace qz7::test
