// The editor's parts: the ratio and meter button rows against their parameters, the needle
// gauge, the attack knob's picture, the readouts' texts, the mini display and the editor's
// meter reads, over the product's own parameter table and bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ButtonGroups.h"
#include "CommandRoadSupport.h"
#include "Compressor1176Kernel.h"
#include "EditorResources.h"
#include "GaugePane.h"
#include "KnobLooks.h"
#include "LayoutBridge.h"
#include "MainPane.h"
#include "MiniDisplayPane.h"
#include "TorvelDefinition.h"
#include "TorvelEditor.h"
#include "core/module/BundleName.h"
#include "core/module/ModuleGlobals.h"
#include "core/params/ParamProxyMgr.h"
#include "core/text/UtfConvert.h"
#include "gui/bridge/PluginUIFactory.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/layout/LayoutResource.h"

VEXA_BUNDLE_NAME("QuenbyTorvel");

namespace torvel {
namespace {

using namespace VexaPluginFramework;

// The editor's parameter cache, as far as the button rows use it: values by id.
class ValueHost : public EditorToHostInterface {
 public:
  void BeginGesture(int32_t) override {}
  void EndGesture(int32_t) override {}
  void WriteAutomation(int32_t id, double v) override { values[id] = v; }
  double ReadAutomatableValue(int32_t id) override { return values[id]; }
  double ConstrainValue(double v) override { return v; }
  void SetValue(int32_t id, double v) override { values[id] = v; }
  double ReadValue(int32_t id) override { return values[id]; }
  std::map<int32_t, double> values;
};

std::unique_ptr<ButtonPane> Button() {
  std::unique_ptr<ButtonDrawer> drawer = std::make_unique<IconButtonDrawer>(nullptr, 0, 0, false);
  return std::make_unique<ButtonPane>(2, drawer);
}

class ButtonRows : public ::testing::Test {
 protected:
  void Build(double ratio, double attack = 4, double meter = 3, double bypass = 0) {
    host.values = {{kCompressionRatioId, ratio},
                   {kAttackId, attack},
                   {kMeterSettingId, meter},
                   {kBypassId, bypass}};
    for (int32_t id : {kCompressionRatioId, kAttackId, kMeterSettingId, kBypassId}) {
      std::unique_ptr<ParamProxy> p = mgr->GetParamDef(id)->NewProxy(&host);
      proxies[id].reset(static_cast<ScalarParamProxy*>(p.release()));
    }
    for (auto& b : ratioButtons) b = Button();
    for (auto& b : meterButtons) b = Button();
    compression = std::make_unique<CompressionButtonCombinationGroup>(
        ratioButtons[0].get(), ratioButtons[1].get(), ratioButtons[2].get(), ratioButtons[3].get(),
        ratioButtons[4].get(), proxies[kCompressionRatioId].get(), proxies[kAttackId].get());
    meterGroup = std::make_unique<MeterButtonCombinationGroup>(
        meterButtons[0].get(), meterButtons[1].get(), meterButtons[2].get(), meterButtons[3].get(),
        proxies[kMeterSettingId].get(), proxies[kBypassId].get());
  }
  // A click: the button's state advances, then its listeners hear it.
  void Click(ButtonPane& b, bool option = false) {
    ModifierKeys::Modifiers m;
    m.SetOption(option);
    b.Advance(m);
  }
  ButtonPane& Ratio(const std::string& name) {
    const std::map<std::string, int> order = {{"4", 0}, {"8", 1}, {"12", 2}, {"20", 3}, {"all", 4}};
    return *ratioButtons[size_t(order.at(name))];
  }
  // The lit ratio buttons, "4" first.
  std::string Lit() {
    std::string s;
    for (const char* n : {"4", "8", "12", "20"})
      if (Ratio(n).GetValue() == 1.0) s += std::string(s.empty() ? "" : "+") + n;
    return s.empty() ? "none" : s;
  }
  std::string LitMeter() {
    const char* names[] = {"off", "+4", "+8", "GR"};
    std::string s;
    for (int k = 0; k < 4; ++k)
      if (meterButtons[size_t(k)]->GetValue() == 1.0)
        s += std::string(s.empty() ? "" : "+") + names[k];
    return s.empty() ? "none" : s;
  }
  double Value(int32_t id) { return proxies[id]->GetValue(); }
  void SetFromHost(int32_t id, double v) { proxies[id]->SetValue(v, nullptr); }

  std::unique_ptr<PluginVariantMgr> mgr = MakeCompressorVariantMgr();
  ValueHost host;
  std::map<int32_t, std::unique_ptr<ScalarParamProxy>> proxies;
  std::unique_ptr<ButtonPane> ratioButtons[5];  // "4", "8", "12", "20", combination
  std::unique_ptr<ButtonPane> meterButtons[4];  // off, "+4 dB", "+8 dB", "Gain Reduction"
  std::unique_ptr<CompressionButtonCombinationGroup> compression;
  std::unique_ptr<MeterButtonCombinationGroup> meterGroup;
};

TEST_F(ButtonRows, RadioMode) {
  struct Row {
    double ratio;
    const char* click;
    double after;
    const char* lit;
  };
  const Row rows[] = {
      {2, "20", 4, "20"},                       // "8" engaged: another button takes over
      {2, "8", 0, "none"},                      // the only engaged button released: no compression
      {3, "12", 0, "none"}, {13, "8", 2, "8"},  // "4 & 8 & 20" shown, the lit "8" alone remains
      {13, "12", 3, "12"},                      // the dark "12" alone
      {0, "4", 1, "4"},     {5, "20", 4, "20"},
  };
  for (const Row& r : rows) {
    Build(r.ratio);
    Click(Ratio(r.click));
    EXPECT_EQ(r.after, Value(kCompressionRatioId)) << r.ratio << " click " << r.click;
    EXPECT_EQ(r.lit, Lit()) << r.ratio << " click " << r.click;
    EXPECT_EQ(0.0, Ratio("all").GetValue());
  }
}

TEST_F(ButtonRows, CombinationModeAndOptionClick) {
  Build(1);
  EXPECT_EQ("4", Lit());
  Click(Ratio("all"));  // a plain click only switches the mode
  EXPECT_EQ(1.0, Ratio("all").GetValue());
  EXPECT_EQ(1, Value(kCompressionRatioId));
  Click(Ratio("20"));
  EXPECT_EQ(8, Value(kCompressionRatioId));  // "4 & 20"
  EXPECT_EQ("4+20", Lit());
  Click(Ratio("4"));
  EXPECT_EQ(4, Value(kCompressionRatioId));  // "20"
  EXPECT_EQ("20", Lit());
  Click(Ratio("all"));  // back to radio mode
  EXPECT_EQ(0.0, Ratio("all").GetValue());
  Click(Ratio("all"), true);  // Option-click: every button
  EXPECT_EQ(5, Value(kCompressionRatioId));
  EXPECT_EQ("4+8+12+20", Lit());
  EXPECT_EQ(1.0, Ratio("all").GetValue());
}

TEST_F(ButtonRows, TheAttacksOffPositionSwitchesTheRatio) {
  Build(7);
  EXPECT_EQ("4+12", Lit());
  SetFromHost(kAttackId, 0);
  EXPECT_EQ(0, Value(kCompressionRatioId));
  EXPECT_EQ("none", Lit());
  SetFromHost(kAttackId, 0.05);  // still off: nothing more
  EXPECT_EQ(0, Value(kCompressionRatioId));
  SetFromHost(kAttackId, 2);
  EXPECT_EQ(7, Value(kCompressionRatioId));
  EXPECT_EQ("4+12", Lit());
  // A ratio chosen while the attack is off moves the attack to 1.
  SetFromHost(kAttackId, 0);
  Click(Ratio("8"));
  EXPECT_EQ(2, Value(kCompressionRatioId));
  EXPECT_EQ(1.0, Value(kAttackId));
  EXPECT_EQ("8", Lit());
  // The host moving the ratio relights the buttons.
  SetFromHost(kCompressionRatioId, 11);
  EXPECT_EQ("12+20", Lit());
}

TEST_F(ButtonRows, MeterRow) {
  Build(1, 4, 3, 0);
  EXPECT_EQ("GR", LitMeter());
  Click(*meterButtons[1]);  // "+4 dB"
  EXPECT_EQ(1, Value(kMeterSettingId));
  EXPECT_EQ("+4", LitMeter());
  Click(*meterButtons[1]);  // clicking the lit button keeps it lit
  EXPECT_EQ("+4", LitMeter());
  EXPECT_EQ(1, Value(kMeterSettingId));
  EXPECT_EQ(0, Value(kBypassId));
  Click(*meterButtons[0]);  // off: bypass, the meter setting stays
  EXPECT_EQ(1, Value(kBypassId));
  EXPECT_EQ(1, Value(kMeterSettingId));
  EXPECT_EQ("off", LitMeter());
  SetFromHost(kBypassId, 0);  // the host clears bypass: the meter's button again
  EXPECT_EQ("+4", LitMeter());
  Click(*meterButtons[3]);
  EXPECT_EQ(3, Value(kMeterSettingId));
  EXPECT_EQ("GR", LitMeter());
}

// ---------------------------------------------------------------------------------------------

NeedleGaugeDrawer EditorNeedle(QD::Rect frame = QD::Rect(0, 0, 100, 220)) {
  NeedleGaugeDrawer d(139.0, 2.0, 0.8, 8, CG::Point(0.0f, -75.0f), GaugeZeroAngle());
  d.SetFrame(frame);
  return d;
}

TEST(Needle, TipsOfTheEditorsNeedle) {
  struct Row {
    float angle;
    float dx, dy;  // from the pivot
  };
  const Row rows[] = {{0.1110417f, -104, 92}, {1.83218805f, 106, 89}, {0.0f, -114, 80}};
  for (const Row& r : rows) {
    NeedleGaugeDrawer d = EditorNeedle();
    const float values[8] = {r.angle, r.angle, r.angle, r.angle,
                             r.angle, r.angle, r.angle, r.angle};
    d.SetAngles(values, 8, 3);
    EXPECT_EQ(110.0f, d.GetPivot().x);
    EXPECT_EQ(-75.0f, d.GetPivot().y);
    EXPECT_EQ(110.0f + r.dx, d.GetTip(0).x) << r.angle;
    EXPECT_EQ(-75.0f + r.dy, d.GetTip(0).y) << r.angle;
  }
}

TEST(Needle, WhenItAsksForARedraw) {
  NeedleGaugeDrawer d = EditorNeedle();
  float v[8] = {};
  EXPECT_TRUE(d.SetAngles(v, 8, 7));   // the first time, even with nothing moved
  EXPECT_FALSE(d.SetAngles(v, 8, 2));  // same angles, another newest slot
  v[2] = 1.0f;
  EXPECT_TRUE(d.SetAngles(v, 8, 5));  // spread crosses 0.09
  EXPECT_FALSE(d.SetAngles(v, 8, 5));
  v[2] = 1.001f;  // too small a change to move a tip
  EXPECT_FALSE(d.SetAngles(v, 8, 5));
  for (float& a : v) a = 0.5f;
  EXPECT_TRUE(d.SetAngles(v, 8, 0));  // back under 0.09: one needle again
  v[0] = 0.52f;                       // only an older tip moves under 0.09
  EXPECT_FALSE(d.SetAngles(v, 8, 1));
  EXPECT_TRUE(d.SetAngles(v, 8, 0));  // the newest moves
}

int OpaquePixels(NeedleGaugeDrawer& d) {
  auto bitmap = CG::BitmapContext::Create(220, 100);
  d.Draw(*bitmap, QD::Rect(0, 0, 100, 220));
  CG::Pixels p = bitmap->LockPixels();
  int count = 0;
  for (int i = 0; i < p.Width() * p.Height(); ++i)
    if ((p.Data()[i] >> 24) > 200) ++count;
  return count;
}

TEST(Needle, OneNeedleOrAFaintTrail) {
  NeedleGaugeDrawer d = EditorNeedle();
  EXPECT_EQ(0, OpaquePixels(d));  // nothing before the first angles
  float still[8] = {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
  d.SetAngles(still, 8, 0);
  EXPECT_GT(OpaquePixels(d), 60);
  float moving[8] = {0.8f, 0.82f, 0.84f, 0.86f, 0.88f, 0.9f, 0.85f, 0.81f};  // spread 0.1
  d.SetAngles(moving, 8, 5);
  EXPECT_EQ(0, OpaquePixels(d));
}

// ---------------------------------------------------------------------------------------------

TEST(Knobs, AttackPictureFrames) {
  struct Row {
    double position;
    int frame;
  };
  const Row rows[] = {{0.0, 53},        {0.1 / 7 - 1e-6, 53}, {0.1 / 7 + 1e-6, 0}, {0.5 / 7, 0},
                      {1.0 / 7, 0},     {4.0 / 7, 26},        {1.0, 52},           {2.0, 52},
                      {std::nan(""), 0}};
  for (const Row& r : rows) {
    AttackKnobDrawer d(nullptr);
    d.SetPosition(0.5, true, false);
    d.SetPosition(r.position, true, false);
    EXPECT_EQ(r.frame, d.CurrentFrame()) << r.position;
  }
  AttackKnobDrawer d(nullptr);
  EXPECT_TRUE(d.SetPosition(0.0, true, false));
  EXPECT_FALSE(d.SetPosition(0.0, true, false));
}

TEST(Knobs, ReadoutTexts) {
  struct Row {
    const NumericFormater* f;
    double value;
    const char* text;
  };
  const GainKnob1176Formater gain;
  const AttackKnob1176Formater attack;
  const Row rows[] = {
      {&gain, 1.0, "-\u221E dB"},
      {&gain, 1.05, "-59 dB"},
      {&gain, 2.0, "-48 dB"},
      {&gain, 2.999, "-36 dB"},
      {&gain, 3.0, "-36 dB"},
      {&gain, 5.0, "-24 dB"},
      {&gain, 8.99, "0 dB"},
      {&gain, 9.0, "0 dB"},
      {&attack, 0.0, "Off"},
      {&attack, 0.1, "1.0"},
      {&attack, 0.5, "1.0"},
      {&attack, 4.0, "4.0"},
      // Beyond the knob, as a preset may hold it: whole decibels while they fit an int.
      {&gain, 1e7, "59999946 dB"},
      {&gain, 1e300, "2147483647 dB"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.text, ToUtf8(r.f->Format(r.value))) << r.value;
}

// A preset can carry an attack far outside the knob's range: the readout is what "%.1f" puts
// in a 100-byte buffer, never stray bytes.
TEST(Knobs, AttackReadoutOfAnyValue) {
  const AttackKnob1176Formater attack;
  for (double x : {6.96, 1e20, 9.87654321e61, 1e62, 1e100, 1e300, DBL_MAX}) {
    char expected[100];
    std::snprintf(expected, sizeof expected, "%.1f", x);
    EXPECT_EQ(expected, ToUtf8(attack.Format(x))) << x;
  }
}

// ---------------------------------------------------------------------------------------------

// The editor and the mini display over a kernel: the bundle is the build's.
class Panes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeModuleGlobals(nullptr); }
  Panes() : mgr(MakeCompressorVariantMgr()), renderer(*mgr, kStereoVariant), editor(renderer) {
    std::vector<std::unique_ptr<ParamProxy>> list;
    for (const auto& [id, def] : mgr->GetVariant(kStereoVariant).GetParams())
      list.push_back(def->NewProxy(&editor));
    proxies.AddProxies(std::move(list));
  }
  Compressor1176Kernel& Kernel() {
    return dynamic_cast<Compressor1176Kernel&>(renderer.GetKernel());
  }

  std::unique_ptr<PluginVariantMgr> mgr;
  RendererForTest renderer;
  EditorForTest editor;
  ParamProxyMgr proxies{nullptr};
};

TEST_F(Panes, MiniDisplayFaceByWidth) {
  const std::shared_ptr<CGIconSet> face = GetEditorIconSet(kMiniMeterIcon);
  ASSERT_TRUE(face) << "the build's bundle has no mini meter";
  struct Row {
    float width, height;
    bool narrow;
    int w, h;
  };
  const Row rows[] = {{face->CellWidth() - 1, 40, true, int(face->CellWidth()) - 1, 40},
                      {face->CellWidth(), 40, false, int(face->CellWidth()), 40},
                      {120.7f, 40.2f, false, 120, 40}};
  for (const Row& r : rows) {
    MiniDisplayPane mini(&proxies, r.width, r.height);
    EXPECT_EQ(r.narrow, mini.IsNarrow()) << r.width;
    EXPECT_EQ(r.w, mini.GetFrame().Width()) << r.width;
    EXPECT_EQ(r.h, mini.GetFrame().Height()) << r.width;
    auto& needle = static_cast<NeedleGaugeDrawer&>(mini.GetGauge()->GetDrawer());
    EXPECT_FALSE(needle.IsShown());  // no needle before the first update
    EXPECT_EQ(r.narrow ? 10.0f : -3.0f, needle.GetPivot().y);
  }
}

TEST_F(Panes, TheMiniDisplayHoldsASamplerOfItsOwn) {
  {
    MiniDisplayPane mini(&proxies, 120, 40);
    EXPECT_EQ(1, Kernel().GetOpenSamplers());
    mini.Update(0, 0, 0);
    EXPECT_TRUE(static_cast<NeedleGaugeDrawer&>(mini.GetGauge()->GetDrawer()).IsShown());
  }
  EXPECT_EQ(0, Kernel().GetOpenSamplers());
}

// Premultiplied BGRA pixels of a drawing, rows top to bottom.
std::vector<uint32_t> Picture(InterfaceFromHostToMiniDisplay& display, int w, int h) {
  auto bitmap = CG::BitmapContext::Create(uint32_t(w), uint32_t(h));
  display.Draw(*bitmap);
  CG::Pixels p = bitmap->LockPixels();
  return std::vector<uint32_t>(p.Data(), p.Data() + p.Width() * p.Height());
}

int Brightness(uint32_t pixel) {
  return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
}

// Slices of a loud sine through the kernel, from slice `first` on.
void Play(Compressor1176Kernel& k, int first, int slices) {
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) in[c].assign(256, 0.0f), out[c].assign(256, 0.0f);
  const ZunRampValue ramps[kCircuitControls] = {{9, 0}, {5, 0}, {6, 0}, {5, 0}, {1, 0}, {0, 0}};
  for (int s = first; s < first + slices; ++s) {
    VexaPluginFramework::ChannelRecord inRecord(2), outRecord(2);
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < 256; ++i)
        in[c][size_t(i)] =
            0.8f * float(std::sin(2 * 3.14159265358979 * 300.0 * (s * 256 + i) / 48000.0));
      inRecord.buffers[c] = in[c].data();
      outRecord.buffers[c] = out[c].data();
    }
    k.Process(&inRecord, &outRecord, nullptr, 0, nullptr, 0, ramps, 0, 256);
  }
}

// As the host sees it: the bridge asks for a new picture only when the needle moved, the
// face and glass show before the first update, and the needle is white on the face.
TEST_F(Panes, TheMiniDisplayAsTheHostDrawsIt) {
  auto factory = std::dynamic_pointer_cast<PluginSubpaneUIFactory>(MakeCompressorEditorFactory());
  ASSERT_TRUE(factory);
  std::unique_ptr<InterfaceFromHostToMiniDisplay> display(
      factory->CreateMiniDisplayBridge(nullptr, &proxies, 120, 40));
  ASSERT_TRUE(display);
  EXPECT_EQ(1, Kernel().GetOpenSamplers());

  const std::vector<uint32_t> face = Picture(*display, 120, 40);
  int opaque = 0;
  for (uint32_t px : face) opaque += (px >> 24) == 0xFF;
  EXPECT_EQ(120 * 40, opaque) << "the face covers the display before the first update";

  EXPECT_TRUE(display->Update(0, 0, 0));  // the needle appears at its rest
  const std::vector<uint32_t> resting = Picture(*display, 120, 40);
  EXPECT_FALSE(display->Update(0, 0, 0));  // nothing moved: no new picture

  // The needle is what changed, and it is drawn bright on the face.
  int changed = 0, brighter = 0, brightest = 0;
  for (size_t i = 0; i < face.size(); ++i) {
    if (face[i] == resting[i]) continue;
    ++changed;
    brighter += Brightness(resting[i]) > Brightness(face[i]) + 150;
    brightest = std::max(brightest, Brightness(resting[i]));
  }
  EXPECT_GT(changed, 15);
  EXPECT_GT(brighter, 15);
  EXPECT_GT(brightest, 3 * 220);

  Compressor1176Kernel& k = Kernel();
  k.SetSampleRate(48000.0);
  k.SetMaxFrames(256);
  k.Activate();
  k.SetMeterMode(kMeterPlus4);  // the output level: gain reduction this deep would pin it at rest
  Play(k, 0, 60);
  EXPECT_TRUE(display->Update(0, 0, 0));  // the meter swung
  const std::vector<uint32_t> swung = Picture(*display, 120, 40);
  EXPECT_NE(resting, swung);
  display.reset();
  EXPECT_EQ(0, Kernel().GetOpenSamplers());
}

TEST_F(Panes, AnEditorThatFailsToBuildClosesItsSampler) {
  // Only the commands and the gains: the editor fails at the Attack knob, after it opened
  // its meter sampler.
  ParamProxyMgr partial(nullptr);
  std::vector<std::unique_ptr<ParamProxy>> list;
  for (int32_t id :
       {kInputGainId, kOutputGainId, kOpenMeterSamplerId, kCloseMeterSamplerId, kReadMeterDataId})
    list.push_back(mgr->GetParamDef(id)->NewProxy(&editor));
  partial.AddProxies(std::move(list));
  LayoutBridge bridge;
  EXPECT_THROW(MainPane(nullptr, &bridge, &partial), std::out_of_range);
  EXPECT_EQ(0, Kernel().GetOpenSamplers());
}

TEST_F(Panes, TheEditorsNeedleFollowsTheKernelWhileAudioRuns) {
  LayoutBridge bridge;
  MainPane pane(nullptr, &bridge, &proxies);
  EXPECT_EQ(QD::Rect(0, 0, 300, 760), pane.GetFrame());  // the bundle's layout
  EXPECT_EQ(1, Kernel().GetOpenSamplers());
  auto& needle = static_cast<NeedleGaugeDrawer&>(pane.GetGauge()->GetDrawer());
  const NeedleGaugeDrawer::Tip atZero = needle.GetTip(0);

  Compressor1176Kernel& k = Kernel();
  k.SetSampleRate(48000.0);
  k.SetMaxFrames(256);
  k.Activate();
  // The output level: deep gain reduction can hold the needle at its rest for a while.
  k.SetMeterMode(kMeterPlus4);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int slice = 0; !done.load(); ++slice) {
      Play(k, slice, 1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  // The window's refresh: the meter is read at most every 33 ms.
  for (int tick = 0; tick < 40; ++tick) {
    pane.Idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  done = true;
  audio.join();
  // Off the angle the editor starts with, and off the needle's rest.
  NeedleGaugeDrawer rest = EditorNeedle(pane.GetGauge()->GetFrame());
  const float atRest[8] = {0.1110417f, 0.1110417f, 0.1110417f, 0.1110417f,
                           0.1110417f, 0.1110417f, 0.1110417f, 0.1110417f};
  rest.SetAngles(atRest, 8, 0);
  EXPECT_FALSE(needle.GetTip(0) == atZero);
  EXPECT_FALSE(needle.GetTip(0) == rest.GetTip(0));
}

}  // namespace
}  // namespace torvel
