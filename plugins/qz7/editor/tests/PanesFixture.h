#pragma once
// The editor's panes over the real synthesizer: a kernel with its engine and sound, the
// editor's parameter table made from the synth definition, a layout of rectangles the test
// sets, and the icon sets the controls are drawn from, painted here.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "PaneWindowTest.h"
#include "PanelShot.h"
#include "SynthDefFixture.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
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

// The controls' artwork: grooves that light amber, a fader cap, a knob with a pointer.
inline void PaintControlIcons() {
  IconSets& sets = GetIconSets();
  auto groove = [](bool horizontal) {
    const int w = horizontal ? 100 : 4, h = horizontal ? 4 : 100;
    return Strip(w, h, 2, [w, h](int n, CG::Context& c) {
      Box(c, 0, 0, static_cast<float>(w), static_cast<float>(h), 0.03f, 0.03f, 0.04f);
      if (n == 0)
        Box(c, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 0.2f, 0.21f, 0.24f);
      else
        Box(c, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 0.96f, 0.6f, 0.16f);
    });
  };
  sets.Set(33, groove(true));
  sets.Set(34, groove(false));
  auto cap = [](int w, int h) {
    return Strip(w, h, 1, [w, h](int, CG::Context& c) {
      Box(c, 0, 0, static_cast<float>(w), static_cast<float>(h), 0.06f, 0.06f, 0.07f);
      Box(c, 1, 1, static_cast<float>(w - 2), static_cast<float>(h - 2), 0.82f, 0.83f, 0.86f);
      if (w > h)
        Box(c, 1, static_cast<float>(h) / 2 - 0.5f, static_cast<float>(w - 2), 1, 0.1f, 0.1f,
            0.12f);
      else
        Box(c, static_cast<float>(w) / 2 - 0.5f, 1, 1, static_cast<float>(h - 2), 0.1f, 0.1f,
            0.12f);
    });
  };
  sets.Set(36, cap(8, 14));
  sets.Set(37, cap(14, 8));
  sets.Set(19, Strip(34, 34, 31, [](int n, CG::Context& c) {
             c.BeginPath();
             c.AddCircle(17, 17, 12, 0);
             c.SetRGBFillColor(0.17f, 0.18f, 0.2f, 1.0f);
             c.SetRGBStrokeColor(0.02f, 0.02f, 0.03f, 1.0f);
             c.SetLineWidth(2);
             c.FillAndStrokePath();
             const double a = (225.0 - 9.0 * n) * std::numbers::pi / 180.0;
             c.BeginPath();
             c.MoveToPoint(static_cast<float>(17 + 4 * std::cos(a)),
                           static_cast<float>(17 + 4 * std::sin(a)));
             c.AddLineToPoint(static_cast<float>(17 + 11 * std::cos(a)),
                              static_cast<float>(17 + 11 * std::sin(a)));
             c.SetRGBStrokeColor(0.96f, 0.96f, 0.98f, 1.0f);
             c.SetLineWidth(2.5f);
             c.StrokePath();
           }));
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
    PaintControlIcons();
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
