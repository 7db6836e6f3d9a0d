#pragma once
// A follower's editor over the product's own table and the build's bundle, checked for each
// product that builds one: every control on its layout rectangle with its text, readouts that
// follow the host and step the setting, the percentages typed back, and the LED following the
// live kernel's trigger on the refresh tick. A product's test instantiates the checks with its
// column (and names its bundle, so that the editor finds its artwork).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FollowerDefinition.h"
#include "FollowerFormaters.h"
#include "FollowerMainPane.h"
#include "FollowerTestSupport.h"
#include "LayoutBridge.h"
#include "SynthFollowerKernel.h"
#include "core/module/ModuleGlobals.h"
#include "core/params/ParamProxyMgr.h"
#include "core/text/UtfConvert.h"
#include "editvalue/EditValuePane.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/KnobPane.h"
#include "gui/layout/LayoutResource.h"
#include "gui/strings/StringPane.h"

namespace drommel::testing {

struct FollowerEditorProduct {
  const char* name;
  std::unique_ptr<VexaPluginFramework::PluginVariantMgr> (*make)(
      std::shared_ptr<VexaPluginFramework::PluginUIFactory>);
  std::function<std::unique_ptr<FollowerMainPane>(InterfaceForPluginSubpane*,
                                                  VexaPluginFramework::ParamProxyMgr*)>
      makePane;
  const char* dryLabel;
  const char* led;       // the bundle's LED image
  const char* otherLed;  // the other product's, which this one never loads
};

inline std::ostream& operator<<(std::ostream& out, const FollowerEditorProduct& p) {
  return out << p.name;
}

// The host's side of the editor: the settings' values, the edits it receives, and the trigger
// indicator read from a live kernel through its parameter.
class EditorHost : public VexaPluginFramework::EditorToHostInterface {
 public:
  EditorHost(const VexaPluginFramework::PluginVariantMgr& mgr, VexaPluginFramework::Kernel& kernel)
      : fMgr(mgr), fKernel(kernel) {
    for (const auto& [id, def] : mgr.GetParamDefs())
      if (auto* scalar = mgr.GetScalarParamDef(id)) values[id] = scalar->GetDefault();
  }
  void BeginGesture(int32_t) override {}
  void EndGesture(int32_t) override {}
  void WriteAutomation(int32_t id, double v) override { values[id] = v; }
  double ReadAutomatableValue(int32_t id) override { return values[id]; }
  double ConstrainValue(double v) override { return v; }
  void SetValue(int32_t id, double v) override { values[id] = v; }
  double ReadValue(int32_t id) override {
    const auto* def = fMgr.GetScalarParamDef(id);
    if (def && def->GetManipulator()) return def->GetManipulator()->GetValue(&fKernel);
    return values[id];
  }
  std::map<int32_t, double> values;

 private:
  const VexaPluginFramework::PluginVariantMgr& fMgr;
  VexaPluginFramework::Kernel& fKernel;
};

class FollowerEditor : public ::testing::TestWithParam<FollowerEditorProduct> {
 protected:
  static void SetUpTestSuite() { VexaPluginFramework::InitializeModuleGlobals(nullptr); }
  FollowerEditor()
      : mgr(GetParam().make(nullptr)),
        kernel(mgr->GetVariant(kMonoVariant).CreateKernel()),
        host(*mgr, *kernel) {
    std::vector<std::unique_ptr<VexaPluginFramework::ParamProxy>> list;
    for (const auto& [id, def] : mgr->GetVariant(kMonoVariant).GetParams())
      list.push_back(def->NewProxy(&host));
    proxies.AddProxies(std::move(list));
    pane = GetParam().makePane(&bridge, &proxies);
  }
  VexaPluginFramework::ScalarParamProxy& Proxy(int32_t id) {
    return dynamic_cast<VexaPluginFramework::ScalarParamProxy&>(*proxies.GetProxy(uint32_t(id)));
  }
  std::string ReadoutText(int32_t id) {
    FollowerKnobPane* knobPane = pane->GetKnobPane(id);
    if (auto* p = dynamic_cast<KnobLabelAndReadoutPane*>(knobPane))
      return ToUtf8(p->GetReadout()->GetText());
    return ToUtf8(
        dynamic_cast<MasterVolumeKnobLabelAndReadoutPane&>(*knobPane).GetReadout()->GetText());
  }

  std::unique_ptr<VexaPluginFramework::PluginVariantMgr> mgr;
  std::unique_ptr<VexaPluginFramework::Kernel> kernel;
  EditorHost host;
  VexaPluginFramework::ParamProxyMgr proxies{nullptr};
  LayoutBridge bridge;
  std::unique_ptr<FollowerMainPane> pane;
};

TEST_P(FollowerEditor, EveryControlOnItsRectangle) {
  const FollowerEditorProduct& p = GetParam();
  LayoutResource layout;
  EXPECT_EQ(pane->GetFrame(), layout.GetRect(0, kPanelRect));
  EXPECT_FALSE(pane->GetFrame().IsEmpty()) << "the build's bundle has no layout";
  const char* labels[kSettingCount] = {"Trigger",     "Sub Octave", p.dryLabel, "Octave",
                                       "Square Wave", "Start Freq", "End Freq", "Sweep Rate",
                                       "Resonance",   "Master"};
  // A new instance's settings as their readouts show them.
  const char* readouts[kSettingCount] = {"50%", "0%",   "100%", "0%",  "0%",
                                         "0%",  "100%", "50%",  "50%", "0.0 dB"};
  for (int32_t id = 0; id < kSettingCount; ++id) {
    SCOPED_TRACE(id);
    FollowerKnobPane* knobPane = pane->GetKnobPane(id);
    ASSERT_NE(knobPane, nullptr);
    EXPECT_EQ(knobPane->GetFrame(), layout.GetRect(0, kFirstKnobPaneRect + id));
    ASSERT_NE(knobPane->GetKnob(), nullptr);
    EXPECT_EQ(knobPane->GetKnob()->GetFrame(),
              layout.GetRect(0, id == kMasterVolumeId ? kMasterKnobRect : kKnobRect));
    EXPECT_DOUBLE_EQ(knobPane->GetKnob()->GetValue(), Proxy(id).GetValue());
    EXPECT_EQ(ToUtf8(knobPane->GetLabel()->GetText()), labels[id]);
    EXPECT_EQ(ReadoutText(id), readouts[id]);
  }
  EXPECT_EQ(pane->GetLed()->GetFrame(), layout.GetRect(0, kLedRect));
  ASSERT_NE(pane->GetLed()->GetIconSet(), nullptr) << "no " << p.led << " in the bundle";
  EXPECT_EQ(pane->GetBypassSwitch()->GetFrame(), layout.GetRect(0, kBypassRect));
  EXPECT_EQ(pane->GetBypassSwitch()->GetValue(), 0.0);
  // The product's LED is in its bundle, the other product's is not.
  EXPECT_FALSE(VexaPluginFramework::GetBundleResourcePath(p.led, "png", "Images").empty());
  EXPECT_TRUE(VexaPluginFramework::GetBundleResourcePath(p.otherLed, "png", "Images").empty());
}

// The host's changes reach knobs and readouts (percentages of the sweep's log2 range, decibels
// for the master volume); the wheel on a readout steps its setting by 0.05 and tells the host.
TEST_P(FollowerEditor, ReadoutsFollowTheHostAndStepTheSetting) {
  const double low = mgr->GetScalarParamDef(kSweepStartFreqId)->GetMin();
  const double high = mgr->GetScalarParamDef(kSweepStartFreqId)->GetMax();
  struct Case {
    int32_t id;
    double value;
    const char* text;
  } cases[] = {
      {kTriggerLevelId, 0.37, "37%"},       {kSweepStartFreqId, (low + high) / 2, "50%"},
      {kSweepEndFreqId, low, "0%"},         {kResonanceId, 1.0, "100%"},
      {kMasterVolumeId, 0.0, "-\u221E dB"}, {kMasterVolumeId, 0.25, "-11.2 dB"},
      {kMasterVolumeId, 0.75, "+9.3 dB"},
  };
  for (const Case& c : cases) {
    Proxy(c.id).SetValue(c.value, nullptr);
    EXPECT_EQ(ReadoutText(c.id), c.text) << c.id << " at " << c.value;
    EXPECT_NEAR(pane->GetKnobPane(c.id)->GetKnob()->GetValue(), c.value, 1e-6);
  }
  auto* readout =
      dynamic_cast<KnobLabelAndReadoutPane&>(*pane->GetKnobPane(kSubOctaveGainId)).GetReadout();
  readout->WheelGestureBegin({});
  readout->WheelStep(QD::Point(), 120, true, {});
  readout->WheelStep(QD::Point(), 120, true, {});
  readout->WheelGestureEnd();
  EXPECT_NEAR(host.values[kSubOctaveGainId], 0.1, 1e-6);
  EXPECT_EQ(ReadoutText(kSubOctaveGainId), "10%");
}

// The master volume's decibels stand at the right edge of their rectangle, vertically centred,
// whatever their length; the percentages stand in the middle of theirs.
TEST_P(FollowerEditor, MasterReadoutIsRightAligned) {
  auto& master =
      dynamic_cast<MasterVolumeKnobLabelAndReadoutPane&>(*pane->GetKnobPane(kMasterVolumeId));
  auto& drawer = dynamic_cast<StandardCGStringDrawer&>(*master.GetReadout()->GetDrawer());
  const QD::Rect frame = master.GetReadout()->GetFrame();
  ASSERT_GT(frame.Width(), 40);
  for (double value : {0.0, 0.5, 1.0}) {
    Proxy(kMasterVolumeId).SetValue(value, nullptr);
    const CG::Rect text = drawer.GetTextDrawer().GetTextBounds();
    SCOPED_TRACE(ReadoutText(kMasterVolumeId));
    EXPECT_NEAR(text.x + text.width, frame.Width(), 1.0);
    EXPECT_GT(text.x, 2.0f);
    EXPECT_NEAR(text.y + text.height / 2, frame.Height() / 2.0, 2.0);
  }
}

// Typed percentages read back over the setting's range: 0% is the range's bottom (330 Hz or
// 700 Hz for the sweep), text that is no number or lies outside the range is refused.
TEST_P(FollowerEditor, PercentagesTypedBack) {
  const double low = mgr->GetScalarParamDef(kSweepStartFreqId)->GetMin();
  const double high = mgr->GetScalarParamDef(kSweepStartFreqId)->GetMax();
  struct Case {
    double minimum, maximum;
    const char16_t* text;
    double value;  // NaN: refused
  } cases[] = {
      {0, 1, u"37", 0.37},    {0, 1, u" 37%", 0.37},     {0, 1, u"100", 1.0},
      {low, high, u"0", low}, {low, high, u"100", high}, {low, high, u"50", (low + high) / 2},
      {0, 1, u"150", NAN},    {0, 1, u"-5", NAN},        {0, 1, u"loud", NAN},
  };
  for (const Case& c : cases) {
    PercentFormater f;
    f.SetRange(float(c.minimum), float(c.maximum));
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(f.IsValidText(c.text), !std::isnan(c.value));
    if (!std::isnan(c.value)) {
      EXPECT_NEAR(f.TextToValue(c.text), c.value, 1e-5);
    }
  }
}

// The LED lights while a note holds the kernel's gate open and goes dark once it has gone, as
// the window's refresh tick reads the indicator.
TEST_P(FollowerEditor, LedFollowsTheTriggerOnTheRefreshTick) {
  auto& k = dynamic_cast<SynthFollowerKernel&>(*kernel);
  k.SetSampleRate(48000.0);
  k.SetMaxFrames(4800);
  Bus in(1, 4800), out(1, 4800);
  const auto params = Settings().Host();
  auto slice = [&](float amplitude) {
    for (size_t i = 0; i < in.data[0].size(); ++i)
      in.data[0][i] = amplitude * float(std::sin(2 * M_PI * 110.0 * double(i) / 48000.0));
    in.Flag(amplitude == 0.0f);
    k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 4800);
    pane->Idle();
    return pane->GetLed()->GetFrameIndex();
  };
  EXPECT_EQ(slice(0.0f), 0);
  slice(0.5f);
  EXPECT_EQ(slice(0.5f), 1);
  slice(0.0f);
  EXPECT_EQ(slice(0.0f), 0);
}

}  // namespace drommel::testing
