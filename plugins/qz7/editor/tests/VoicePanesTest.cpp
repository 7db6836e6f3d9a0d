// The voice's panels over the real synthesizer: envelopes, filters with the distortion, LFOs,
// chorus and the oscillator area; what they enable and show, their menus acting on the
// sound, and each panel drawn to a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "PanesFixture.h"
#include "core/module/ModuleGlobals.h"
#include "qz7/editor/ImageList.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SettingsPanels.h"
#include "qz7/editor/StringCompare.h"
#include "qz7/editor/VoicePanes.h"
#include "qz7/model/PropertyID.h"

namespace qz7::test {
namespace {

using R = QD::Rect;

std::string Narrow(const WideString& w) { return std::string(w.begin(), w.end()); }

R At(int top, int left, int bottom, int right) {
  return R(static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
           static_cast<int16_t>(right));
}

void Disc(CG::Context& c, float x, float y, float r, float red, float green, float blue) {
  c.BeginPath();
  c.AddCircle(x, y, r, 0);
  c.SetRGBFillColor(red, green, blue, 1.0f);
  c.FillPath();
}

// LED strips: frame f is lit when its state (f % 2) is 1.
std::shared_ptr<CGIconSet> Leds(int w, int h, int count, float r, float g, float b) {
  return Strip(w, h, count, [w, h, r, g, b](int f, CG::Context& c) {
    const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
    Disc(c, cx, cy, std::min(cx, cy) - 0.5f, 0.02f, 0.02f, 0.03f);
    if (f % 2 == 1)
      Disc(c, cx, cy, std::min(cx, cy) - 1.5f, r, g, b);
    else
      Disc(c, cx, cy, std::min(cx, cy) - 1.5f, 0.22f * r, 0.22f * g, 0.22f * b);
  });
}

// Keys with a lit band while their state is on.
std::shared_ptr<CGIconSet> Keys(int w, int h, int count, int states) {
  return Strip(w, h, count, [w, h, states](int f, CG::Context& c) {
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    Box(c, 0, 0, fw, fh, 0.02f, 0.02f, 0.03f);
    Box(c, 1, 1, fw - 2, fh - 2, 0.2f, 0.21f, 0.24f);
    const int state = f % states;
    if (state > 0)
      Box(c, 3, 2, (fw - 6) * static_cast<float>(state) / (states - 1), 2, 0.96f, 0.6f, 0.16f);
  });
}

constexpr float kLit[3] = {0.96f, 0.6f, 0.16f};

// The topology artwork: dark cells, lit when chosen, with one bar per stage of the layout.
void PaintTopologyIcons() {
  IconSets& sets = GetIconSets();
  auto cells = [](bool chosen) {
    return Strip(14, 12, 14, [chosen](int, CG::Context& c) {
      Box(c, 0, 0, 14, 12, 0.02f, 0.02f, 0.03f);
      if (chosen)
        Box(c, 1, 1, 12, 10, kLit[0], kLit[1], kLit[2]);
      else
        Box(c, 1, 1, 12, 10, 0.16f, 0.17f, 0.19f);
    });
  };
  sets.Set(17, cells(false));
  sets.Set(18, cells(true));
  sets.Set(16, Strip(14, 12, 14, [](int f, CG::Context& c) {
             const int stages = 1 + f % 3;
             for (int s = 0; s < stages; ++s)
               Box(c, 3.0f + 3.0f * static_cast<float>(s), f >= 6 ? 3.0f : 5.0f, 2,
                   f >= 6 ? 6.0f : 2.0f, 0.9f, 0.92f, 0.95f);
           }));
}

void PaintVoiceIcons() {
  IconSets& sets = GetIconSets();
  sets.Set(29, Keys(20, 10, 16, 2));  // envelope tabs: 4n + state, pressed 4n + 2 + state
  sets.Set(31, Leds(8, 8, 8, 0.3f, 0.95f, 0.35f));
  sets.Set(23, Leds(12, 12, 24, kLit[0], kLit[1], kLit[2]));
  sets.Set(22, Keys(22, 10, 6, 3));
  sets.Set(21, Keys(22, 10, 4, 2));
  sets.Set(26, Keys(36, 12, 4, 2));
  PaintTopologyIcons();
}

class VoicePanes : public PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    PaintVoiceIcons();
    settings = root->Adopt(std::make_unique<SettingsPane>(Table(), &layout, kernel.get()),
                           At(0, 0, 600, 800));
  }
  // A panel's size in the settings view, at the window's origin.
  R ViewFrame(int rect) {
    const R r = layout.GetLayoutRect(SettingsPane::kLayoutSet, rect);
    return At(0, 0, r.Height(), r.Width());
  }
  // Into the settings view, keeping the frame the pane gave itself.
  template <class P>
  P* Add(std::unique_ptr<P> pane) {
    const R frame = pane->GetFrame();
    return AddOwned(*settings, std::move(pane), frame);
  }
  // As a host edit: the value, then the parameter re-read.
  void Set(int32_t id, double v) {
    ScalarParameter& p = Table().GetById(id);
    p.SetValueAsEditFromDouble(v);
    p.Refresh();
  }
  double Get(int32_t id) {
    ScalarParameter& p = Table().GetById(id);
    p.Refresh();
    return p.GetValueAsDouble();
  }
  float SoundValue(int32_t id) { return Sound().GetParameterValue(id); }
  void SoundSet(int32_t id, float v) {
    Sound().SetParameterValue(id, v, 0);
    kernel->Idle();
  }
  static std::vector<std::string> Labels(ContextMenuHandler& handler) {
    std::shared_ptr<Menu> menu;
    handler.GetMenu(menu);
    std::vector<std::string> out;
    for (int i = 0; i < menu->Count(); ++i) out.push_back(Narrow(menu->GetItem(i)->GetLabel()));
    return out;
  }
  // A click on a button as its controller sees it: press, new state, release.
  template <class Controller>
  static void Click(Controller& controller, ButtonPane& button, int state) {
    controller.PressBegan(&button, ModifierKeys::Modifiers());
    button.SetStateAndNotify(state, ModifierKeys::Modifiers());
    controller.PressEnded(&button, ModifierKeys::Modifiers());
  }
  void Perform(ContextMenuHandler& handler, int tag) {
    std::shared_ptr<Menu> menu;
    handler.GetMenu(menu);
    handler.Perform(tag);
    kernel->Idle();
  }

  SettingsPane* settings = nullptr;
};

// ---- distortion and chorus ------------------------------------------------------------------

TEST_F(VoicePanes, FilterLayoutEnablesTheFilterMixKnobForParallelLayoutsOnly) {
  auto* pane = Add(std::make_unique<DistortionPane>(settings, Table(), &layout, kernel.get()));
  const struct {
    int layout;
    bool enabled;
  } cases[] = {{0, false}, {5, false}, {6, true}, {11, true}, {12, false}, {13, false}, {8, true}};
  for (const auto& c : cases) {
    Set(DistortionPane::kFilterLayout, c.layout);
    EXPECT_EQ(pane->GetFilterMixKnob()->IsEnabled(), c.enabled) << "layout " << c.layout;
    EXPECT_EQ(pane->GetLayoutMenu()->GetValue(), c.layout);
  }
}

TEST_F(VoicePanes, TopologyMenuPlacesLayoutsAndDropsTheStereoColumnInMono) {
  // Cells: serial on top, parallel below, stereo in the last column; a click picks by cell.
  TopoTranslator topo;
  for (int v = 0; v < 14; ++v) {
    int column = -1, row = -1;
    topo.CellOf(v, column, row);
    EXPECT_EQ(column, v >= 12 ? 6 : v % 6) << v;
    EXPECT_EQ(row, v >= 12 ? v - 12 : v / 6) << v;
    EXPECT_EQ(topo.ValueAt(column, row), v);
  }
  EXPECT_EQ(topo.ValueAt(7, 0), -1);

  auto* pane =
      root->Adopt(std::make_unique<DistortionPane>(settings, Table(), &layout, kernel.get()),
                  At(100, 100, 240, 220));
  IconMenuPane* menu = pane->GetLayoutMenu();
  Set(DistortionPane::kStereoMode, 1);
  EXPECT_EQ(menu->GetColumnCount(), 7);
  const R cell13 = menu->CellRect(13);
  Press(100 + cell13.left + 2, 100 + cell13.top + 2);
  EXPECT_EQ(Get(DistortionPane::kFilterLayout), 13.0);
  const R cell7 = menu->CellRect(7);
  EXPECT_EQ(cell7.top - menu->GetFrame().top, 12);  // the second parallel layout, bottom row
  EXPECT_EQ(cell7.left - menu->GetFrame().left, 14);

  // Mono: six columns; the stored stereo layout stays and no cell shows chosen.
  Set(DistortionPane::kStereoMode, 0);
  EXPECT_EQ(menu->GetColumnCount(), 6);
  EXPECT_EQ(menu->GetItemCount(), 12);
  EXPECT_EQ(Get(DistortionPane::kFilterLayout), 13.0);
  auto lit = [&] {
    const Shot shot = DrawPanel(*pane, "qz7_topology_probe.png");
    int n = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.Red(x, y) > 200 && shot.Green(x, y) > 120 && shot.Green(x, y) < 180 &&
            shot.Blue(x, y) < 60)
          ++n;
    return n;
  };
  EXPECT_EQ(lit(), 0);
  Set(DistortionPane::kFilterLayout, 7);
  EXPECT_GT(lit(), 0);
  Set(DistortionPane::kStereoMode, 1);
  EXPECT_EQ(menu->GetColumnCount(), 7);
}

TEST_F(VoicePanes, ChorusKnobsStepByTheirRows) {
  auto* pane = Add(std::make_unique<ChorusPane>(settings, Table(), &layout, kernel.get()));
  const double steps[] = {0.01, 0.1, 0.01, 0.01};  // rate, delay, depth, mix
  for (size_t i = 0; i < 4; ++i) {
    ModKnobPane* knob = pane->GetKnob(i)->GetKnob();
    EXPECT_EQ(pane->GetKnob(i)->GetBaseParameter()->GetID(), 1901 + static_cast<int>(i));
    EXPECT_NEAR(knob->GetScale()->GetStep(), steps[i], 1e-7) << i;
    EXPECT_NEAR(knob->GetScale()->GetFineStep(), steps[i], 1e-7) << i;
  }
}

// ---- envelopes ------------------------------------------------------------------------------

TEST_F(VoicePanes, EnvelopeViewShowsOnePaneAndLightsItsTab) {
  auto* area = Add(std::make_unique<EnvelopesPane>(settings, Table(), &layout, kernel.get()));
  for (int view : {2, 0, 3}) {
    Set(EnvelopesPane::kEnvelopeView, view);
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(area->GetEnvelope(static_cast<size_t>(n))->IsVisible(), n == view) << view;
      EXPECT_EQ(area->GetTabs()->GetButton(static_cast<size_t>(n))->GetState(), n == view ? 1 : 0);
    }
  }
}

TEST_F(VoicePanes, EnvelopeSlidersAndTriggerMenus) {
  auto* area = Add(std::make_unique<EnvelopesPane>(settings, Table(), &layout, kernel.get()));
  EnvelopePane* env3 = area->GetEnvelope(2);
  auto valueAt = [env3](size_t row, double position) {
    return static_cast<ModulatedSliderPane*>(env3->GetSlider(row))
        ->GetSlider()
        ->ValueAtPosition(position);
  };
  // Times: 1 ms at 0.1, 40 at 0.2, 500 at 0.7; hold symmetric about 0 at 0.5; sustain 0.5 at 0.75.
  const double holdMin = Typed<float>(EnvelopeParamIDBase(2) + 5).GetMinValue();
  const struct {
    size_t row;
    double position, value;
  } points[] = {{0, 0.1, 1},   {1, 0.2, 40},
                {2, 0.7, 500}, {5, 0.7, 500},
                {4, 0.5, 0},   {4, 0.35, holdMin + 500},
                {4, 0.6, 40},  {4, 0.05, holdMin + 1},
                {3, 0.75, 0.5}};
  for (const auto& p : points) EXPECT_NEAR(valueAt(p.row, p.position), p.value, 1e-6) << p.row;
  EXPECT_EQ(env3->GetSlider(4)->GetBaseParameter()->GetID(), EnvelopeParamIDBase(2) + 5);

  // Envelope 1 has five trigger modes, the others six, relabelled.
  const auto& first = *area->GetEnvelope(0)->GetTriggerMenu()->GetMenu();
  const auto& third = *env3->GetTriggerMenu()->GetMenu();
  EXPECT_EQ(first.Count(), 5);
  ASSERT_EQ(third.Count(), 6);
  EXPECT_EQ(Narrow(third.GetItem(1)->GetLabel()), "Poly Rels");
  EXPECT_EQ(Narrow(third.GetItem(5)->GetLabel()), "Sequenced");
  env3->GetTriggerMenu()->SetSelection({5});
  EXPECT_EQ(Get(EnvelopeParamIDBase(2)), 0.0);  // a quiet selection writes nothing
  Set(EnvelopeParamIDBase(2), 5);
  EXPECT_EQ(GetSelectedValue(*env3->GetTriggerMenu()), 5);
}

TEST_F(VoicePanes, EnvelopeMenusCopyAndRandomizeTheSiblings) {
  auto* area = Add(std::make_unique<EnvelopesPane>(settings, Table(), &layout, kernel.get()));
  const int32_t hold = EnvelopeParamIDBase(1) + 5;
  ASSERT_EQ(hold, 1315);
  SoundSet(hold, 250);
  SoundSet(EnvelopeSubIDBase2(1) + 64 + 2, 40);  // a hold amount on envelope 2
  SoundSet(EnvelopeSubIDBase2(0) + 64 + 2, 7);   // and another on envelope 1
  EnvelopePane* env2 = area->GetEnvelope(1);
  auto& copy = *env2->GetMenus().copy.at(4);
  EXPECT_EQ(Labels(copy), (std::vector<std::string>{"Copy this setting to all envelopes",
                                                    "Copy this setting and modulations to all "
                                                    "envelopes"}));
  Perform(copy, 0);
  for (int n : {0, 2, 3}) EXPECT_NEAR(SoundValue(EnvelopeParamIDBase(n) + 5), 250, 1e-3) << n;
  EXPECT_NEAR(SoundValue(EnvelopeSubIDBase2(0) + 64 + 2), 7.0f, 0.01f);
  Perform(copy, 1);
  EXPECT_NEAR(SoundValue(EnvelopeSubIDBase2(0) + 64 + 2), 40.0f, 0.01f);

  // Randomize: the header names the envelope the menu was opened on.
  EXPECT_EQ(Labels(*area->GetEnvelope(0)->GetMenus().randomize).at(0), "Envelope 1:");
  auto& random3 = *area->GetEnvelope(2)->GetMenus().randomize;
  EXPECT_EQ(Labels(random3),
            (std::vector<std::string>{"Envelope 3:", "Randomize envelope base values",
                                      "Randomize envelope base and modulations values"}));
  std::vector<float> before;
  for (int k = 1; k <= 6; ++k) before.push_back(SoundValue(EnvelopeParamIDBase(2) + k));
  const float other = SoundValue(EnvelopeParamIDBase(3) + 3);
  Perform(random3, 0);
  std::vector<float> after;
  for (int k = 1; k <= 6; ++k) after.push_back(SoundValue(EnvelopeParamIDBase(2) + k));
  EXPECT_NE(after, before);
  EXPECT_EQ(SoundValue(EnvelopeParamIDBase(3) + 3), other);

  // Section copy: envelope 3 to all others.
  Perform(*area->GetEnvelope(2)->GetMenus().section, 0);
  for (int n : {0, 1, 3}) EXPECT_NEAR(SoundValue(EnvelopeParamIDBase(n) + 3), after[2], 1e-3) << n;
}

// ---- filters --------------------------------------------------------------------------------

TEST_F(VoicePanes, FilterPanesFollowTheLayoutAndResonanceTheModeAndOrder) {
  auto* area = root->Adopt(std::make_unique<FiltersPane>(settings, Table(), &layout, kernel.get()),
                           ViewFrame(SettingsPane::kFiltersRect));
  FilterPane* f1 = area->GetFilter(0);
  FilterPane* f2 = area->GetFilter(1);
  const struct {
    int layout;
    bool first, second;
  } cases[] = {{0, false, false}, {1, true, false}, {4, true, false},
               {2, true, true},   {13, true, true}, {5, true, true}};
  for (const auto& c : cases) {
    Set(FilterPane::kFilterLayout, c.layout);
    EXPECT_EQ(f1->IsEnabled(), c.first) << c.layout;
    EXPECT_EQ(f2->IsEnabled(), c.second) << c.layout;
  }
  const int32_t mode = FilterParamIDBase(0), order = mode + 1;
  const struct {
    int mode, order;
    bool resonance;
  } modes[] = {{0, 1, false}, {0, 2, true}, {1, 1, true},
               {3, 1, false}, {2, 1, true}, {3, 4, true}};
  for (const auto& m : modes) {
    Set(mode, m.mode);
    Set(order, m.order);
    EXPECT_EQ(f1->GetSlider(1)->IsEnabled(), m.resonance) << m.mode << "/" << m.order;
  }
  // Order 1 is the first button; the third button stores order 3.
  Set(order, 1);
  EXPECT_EQ(f1->GetOrderGroup()->GetButton(0)->GetState(), 1);
  Click(*f1->GetOrderGroup(), *f1->GetOrderGroup()->GetButton(2), 1);
  EXPECT_EQ(Get(order), 3.0);
  // Mode buttons in the order low, band, notch, high.
  Click(*f1->GetModeGroup(), *f1->GetModeGroup()->GetButton(2), 1);
  EXPECT_EQ(Get(mode), 2.0);
}

TEST_F(VoicePanes, FilterQuantizeAndCopyMenus) {
  auto* area = Add(std::make_unique<FiltersPane>(settings, Table(), &layout, kernel.get()));
  FilterPane* f2 = area->GetFilter(1);
  auto& quantize = *f2->GetQuantizeHandler();
  const int32_t freq = FilterParamIDBase(1) + 3, key = freq - 1;
  Set(ModulatedPane::kModulatorSelection, -1);
  EXPECT_TRUE(Labels(quantize).empty());

  // A special source or shaper makes the range bipolar.
  const struct {
    int source, shaper;  // of modulator 2
    float freq, amount;
  } cases[] = {{8, -1, 0, 6000},
               {0, -1, -6000, 12000},
               {26, -1, 0, 6000},
               {5, -1, -6000, 12000},
               {0, 8, 0, 6000}};
  Set(ModulatedPane::kModulatorSelection, 2);
  for (const auto& c : cases) {
    Set(ModSourceParamIDBase(2), c.source);
    Set(ModSourceParamIDBase(2) + 1, c.shaper);
    Set(key, 0.5);
    Set(freq, 1234);
    ASSERT_EQ(Labels(quantize),
              std::vector<std::string>{"Set the modulation range for quantizing"});
    Perform(quantize, 0);
    EXPECT_EQ(Get(freq), c.freq) << c.source << "/" << c.shaper;
    EXPECT_EQ(Get(key), 0.0);
    EXPECT_EQ(Get(FilterSubIDBase2(1) + 16 + 2), c.amount) << c.source;
    EXPECT_EQ(Get(FilterSubIDBase1(1) + 16 + 2), 0.0);  // the slot's switch is left alone
  }

  // Copy the frequency to filter 1, then the whole filter.
  SoundSet(freq, 3000);
  auto& copy = *f2->GetMenus().copy.at(0);
  EXPECT_EQ(Labels(copy).at(0), "Copy this setting to all filters");
  Perform(copy, 0);
  EXPECT_NEAR(SoundValue(FilterParamIDBase(0) + 3), 3000, 1e-3);
  SoundSet(FilterParamIDBase(1) + 4, 0.625f);
  EXPECT_EQ(Labels(*f2->GetMenus().randomize).at(0), "Filter 2:");
  Perform(*f2->GetMenus().section, 0);
  EXPECT_NEAR(SoundValue(FilterParamIDBase(0) + 4), 0.625f, 1e-6);
}

// ---- LFOs -----------------------------------------------------------------------------------

TEST_F(VoicePanes, LFOViewShowsOnePaneAndLightsItsButton) {
  auto* area = Add(std::make_unique<LFOsPane>(settings, Table(), &layout, kernel.get()));
  for (int view : {3, 0, 5}) {
    Set(LFOsPane::kLFOView, view);
    for (int n = 0; n < 6; ++n) {
      EXPECT_EQ(area->GetLFO(static_cast<size_t>(n))->IsVisible(), n == view) << view;
      EXPECT_EQ(area->GetButtons()->GetButton(static_cast<size_t>(n))->GetState(),
                n == view ? 1 : 0);
    }
  }
}

TEST_F(VoicePanes, LFOPaneSyncSymmetryMonoAndWaveformMenu) {
  auto* area = root->Adopt(std::make_unique<LFOsPane>(settings, Table(), &layout, kernel.get()),
                           ViewFrame(SettingsPane::kLFOsRect));
  Set(LFOsPane::kLFOView, 1);
  LFOPane* lfo = area->GetLFO(1);
  const int32_t base = LFOParamIDBase(1);
  for (int sync : {0, 1, 2, 0}) {
    Set(base + 1, sync);
    EXPECT_EQ(lfo->GetRateArc()->IsVisible(), sync == 0) << sync;
    EXPECT_EQ(lfo->GetPeriodArc()->IsVisible(), sync != 0) << sync;
    EXPECT_EQ(lfo->GetSyncButton()->GetState(), sync);
  }
  EXPECT_EQ(lfo->GetRateArc()->GetFrame(), lfo->GetPeriodArc()->GetFrame());
  for (int wave : {0, 1, 2, 3, 4, 5, 0}) {
    Set(base, wave);
    EXPECT_EQ(lfo->GetSymmetryArc()->IsEnabled(), wave < 3 || wave > 5) << wave;
  }
  Set(base + 5, 0);
  EXPECT_EQ(lfo->GetMonoButton()->GetState(), 1);
  Click(*lfo->GetMonoController(), *lfo->GetMonoButton(), 0);
  EXPECT_EQ(Get(base + 5), 1.0);
  EXPECT_EQ(lfo->GetMonoButton()->GetState(), 0);

  const Menu& waves = *lfo->GetWaveformMenu()->GetMenu();
  ASSERT_GE(waves.Count(), 6);
  EXPECT_EQ(Narrow(waves.GetItem(3)->GetLabel()), "S & H");
  EXPECT_EQ(Narrow(waves.GetItem(4)->GetLabel()), "S & R");
  EXPECT_EQ(Narrow(waves.GetItem(5)->GetLabel()), "RND WALK");

  // The rate arc: 1 Hz at a quarter, 2 Hz at the half.
  auto* rate = static_cast<ModulatedArcSliderPane*>(lfo->GetRateArc());
  EXPECT_EQ(rate->GetBaseParameter()->GetID(), base + 6);
  EXPECT_NEAR(rate->GetArc()->GetScale()->PositionToValue(0.25), 1.0, 1e-9);
  EXPECT_NEAR(rate->GetArc()->GetScale()->PositionToValue(0.5), 2.0, 1e-9);
}

// The arcs share one frame around the display: each caption sits beside its own arc, inside
// the frame, apart from the others and off every arc's ring (the thumbs reach two pixels out).
TEST_F(VoicePanes, LFOArcCaptionsLieBesideTheirArcsApart) {
  auto* area = Add(std::make_unique<LFOsPane>(settings, Table(), &layout, kernel.get()));
  LFOPane* lfo = area->GetLFO(0);
  std::vector<std::pair<std::string, R>> captions;
  R frame;
  for (auto it = lfo->ChildrenBegin(); it != lfo->ChildrenEnd(); ++it) {
    auto* arc = dynamic_cast<PluginCompoundPane*>(it->get());
    if (!arc || arc->ChildCount() < 2) continue;
    frame = arc->GetFrame();
    for (auto c = arc->ChildrenBegin(); c != arc->ChildrenEnd(); ++c)
      if (auto* label = dynamic_cast<StringPane*>(c->get()))
        captions.emplace_back(Narrow(label->GetText()), label->GetFrame());
  }
  std::vector<std::string> names;
  for (const auto& c : captions) names.push_back(c.first);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"delay", "period", "phase", "ramp", "rate", "sym"}));
  const float cx = frame.Width() / 2.0f, cy = frame.Height() / 2.0f, ring = 29.0f + 2.0f;
  for (size_t i = 0; i < captions.size(); ++i) {
    const R r = captions[i].second;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= frame.Width() && r.bottom <= frame.Height())
        << captions[i].first;
    // The box's nearest point to the centre lies outside the ring.
    const float nx = std::clamp(cx, static_cast<float>(r.left), static_cast<float>(r.right));
    const float ny = std::clamp(cy, static_cast<float>(r.top), static_cast<float>(r.bottom));
    EXPECT_GT(std::hypot(nx - cx, ny - cy), ring) << captions[i].first;
    for (size_t j = i + 1; j < captions.size(); ++j) {
      const R o = captions[j].second;
      const bool apart =
          r.right <= o.left || o.right <= r.left || r.bottom <= o.top || o.bottom <= r.top;
      // Rate and period take turns in one place.
      const bool turns = (captions[i].first == "rate" && captions[j].first == "period") ||
                         (captions[i].first == "period" && captions[j].first == "rate");
      EXPECT_TRUE(apart || turns) << captions[i].first << " / " << captions[j].first;
    }
  }
}

TEST_F(VoicePanes, LFOMenusCopyTheStartPhaseOnlyAndRandomizeTheirLFO) {
  auto* area = Add(std::make_unique<LFOsPane>(settings, Table(), &layout, kernel.get()));
  LFOPane* lfo = area->GetLFO(0);
  const auto& copies = lfo->GetMenus().copy;
  ASSERT_EQ(copies.size(), 6u);  // ramp, delay, symmetry, rate, period, phase
  SoundSet(LFOParamIDBase(0) + 4, 90);
  SoundSet(LFOParamIDBase(0) + 3, 0.3f);
  const float symmetry5 = SoundValue(LFOParamIDBase(4) + 3);
  Perform(*copies[5], 1);
  for (int n = 1; n < 6; ++n) EXPECT_EQ(SoundValue(LFOParamIDBase(n) + 4), 90.0f) << n;
  EXPECT_EQ(SoundValue(LFOParamIDBase(4) + 3), symmetry5);
  EXPECT_EQ(Labels(*copies[5]).at(1), "Copy this setting and modulations to all LFOs");

  EXPECT_EQ(Labels(*area->GetLFO(3)->GetMenus().randomize).at(0), "LFO 4:");
  const float rate = SoundValue(LFOParamIDBase(3) + 6);
  const float rate1 = SoundValue(LFOParamIDBase(0) + 6);
  Perform(*area->GetLFO(3)->GetMenus().randomize, 0);
  EXPECT_NE(SoundValue(LFOParamIDBase(3) + 6), rate);
  EXPECT_EQ(SoundValue(LFOParamIDBase(0) + 6), rate1);
  Perform(*area->GetLFO(3)->GetMenus().section, 0);
  EXPECT_NEAR(SoundValue(LFOParamIDBase(0) + 6), SoundValue(LFOParamIDBase(3) + 6), 1e-4);
}

// ---- the oscillator area ----------------------------------------------------------------------

TEST_F(VoicePanes, ControlAreaHoldsThreeOscillatorsAndTheSyncButton) {
  auto* area =
      root->Adopt(std::make_unique<ControlAreaPane>(settings, Table(), &layout, kernel.get()),
                  ViewFrame(SettingsPane::kOscillatorsRect));
  EXPECT_EQ(area->ChildCount(), 4u);
  Set(ControlAreaPane::kOsc2Sync, 1);
  EXPECT_EQ(area->GetSyncButton()->GetState(), 1);
  Click(*area->GetSyncController(), *area->GetSyncButton(), 0);
  EXPECT_EQ(Get(ControlAreaPane::kOsc2Sync), 0.0);
}

// ---- pictures -------------------------------------------------------------------------------

// Each panel on the settings view's dark ground, written next to the test binary.
TEST_F(VoicePanes, EachPanelDrawsAsPartOfTheInstrument) {
  LoadImages(VexaPluginFramework::MakeNarrowPathWString(QZ7_IMAGES));
  PaintVoiceIcons();  // the test's own controls stay as the other tests check them
  Set(EnvelopeParamIDBase(0) + 2, 30);
  Set(EnvelopeParamIDBase(0) + 3, 300);
  Set(EnvelopeParamIDBase(0) + 4, 0.6);
  Set(EnvelopeParamIDBase(0) + 6, 500);
  Set(FilterParamIDBase(0) + 4, 0.7);
  Set(FilterParamIDBase(0) + 1, 4);
  Set(FilterPane::kFilterLayout, 8);
  Set(DistortionPane::kStereoMode, 1);
  Set(LFOParamIDBase(0) + 6, 1.5);
  Set(LFOParamIDBase(0) + 4, 90);
  struct {
    const char* file;
    std::unique_ptr<PluginSubpane> pane;
    R frame;
  } shots[] = {
      {"qz7_envelopes.png",
       std::make_unique<EnvelopesPane>(settings, Table(), &layout, kernel.get()),
       ViewFrame(SettingsPane::kEnvelopesRect)},
      {"qz7_filters.png", std::make_unique<FiltersPane>(settings, Table(), &layout, kernel.get()),
       ViewFrame(SettingsPane::kFiltersRect)},
      {"qz7_lfos.png", std::make_unique<LFOsPane>(settings, Table(), &layout, kernel.get()),
       ViewFrame(SettingsPane::kLFOsRect)},
      {"qz7_oscillators.png",
       std::make_unique<ControlAreaPane>(settings, Table(), &layout, kernel.get()),
       ViewFrame(SettingsPane::kOscillatorsRect)},
  };
  for (auto& s : shots) {
    auto panel = std::make_unique<Panel>();
    Panel* raw = root->Adopt(std::move(panel), s.frame);
    std::unique_ptr<PluginSubpane> child = std::move(s.pane);
    child->SetFrame(R(0, 0, s.frame.Height(), s.frame.Width()));
    raw->AddChild(child);
    const Shot shot = DrawPanel(*raw, s.file);
    // Something beyond the ground was drawn over most of the panel's rows.
    int rows = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x)
        if (shot.Red(x, y) > 60 || shot.Green(x, y) > 60) {
          ++rows;
          break;
        }
    }
    EXPECT_GT(rows, shot.height / 3) << s.file;
    raw->SetVisible(false);
  }
}

// The settings view as the bundle lays it out: every panel built so far on its plate of the
// background, none reaching past its plate or over another.
TEST_F(VoicePanes, SettingsViewPlacesEveryPanelOnItsPlate) {
  LoadBundleImagesForTests();  // the bundle's artwork, not the test's painted controls
  // The view is as large as its background.
  const auto background = GetIconSets().Get(1);
  const R view = At(0, 0, static_cast<int>(background->CellHeight()),
                    static_cast<int>(background->CellWidth()));
  auto* pane = root->Adopt(std::make_unique<SettingsPane>(Table(), &layout, kernel.get()), view);
  pane->AddPanel(std::make_unique<MixerPane>(pane, Table(), &layout, kernel.get()),
                 SettingsPane::kMixerRect);
  pane->AddPanel(std::make_unique<FiltersPane>(pane, Table(), &layout, kernel.get()),
                 SettingsPane::kFiltersRect);
  pane->AddPanel(std::make_unique<EnvelopesPane>(pane, Table(), &layout, kernel.get()),
                 SettingsPane::kEnvelopesRect);
  pane->AddPanel(std::make_unique<LFOsPane>(pane, Table(), &layout, kernel.get()),
                 SettingsPane::kLFOsRect);
  pane->AddPanel(
      std::make_unique<ModesPane>(pane->GetReadoutPane(), Table(), &layout, kernel.get()),
      SettingsPane::kModesRect);
  pane->AddPanel(std::make_unique<MasterPane>(pane, Table(), &layout, kernel.get()),
                 SettingsPane::kMasterRect);
  pane->AddPanel(std::make_unique<ControlAreaPane>(pane, Table(), &layout, kernel.get()),
                 SettingsPane::kOscillatorsRect);
  // Each panel inside the view, its children inside the panel, and no two panels overlapping.
  std::vector<R> panels;
  for (auto it = pane->ChildrenBegin(); it != pane->ChildrenEnd(); ++it) {
    const R f = (*it)->GetFrame();
    EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.right <= view.right && f.bottom <= view.bottom);
    for (const R& other : panels)
      EXPECT_FALSE(f.left < other.right && other.left < f.right && f.top < other.bottom &&
                   other.top < f.bottom);
    panels.push_back(f);
    if (auto* compound = dynamic_cast<PluginCompoundPane*>(it->get()))
      for (auto c = compound->ChildrenBegin(); c != compound->ChildrenEnd(); ++c) {
        const R inner = (*c)->GetFrame();
        EXPECT_TRUE(inner.left >= 0 && inner.top >= 0 && inner.right <= f.Width() &&
                    inner.bottom <= f.Height());
      }
  }
  EXPECT_EQ(panels.size(), 9u);  // the modulation column, the read-out and seven panels
  Set(FilterPane::kFilterLayout, 2);
  Set(EnvelopeParamIDBase(0) + 3, 300);
  Set(EnvelopeParamIDBase(0) + 4, 0.6);
  Set(FilterParamIDBase(0) + 4, 0.6);
  DrawPanel(*pane, "qz7_settings_view.png");
}

}  // namespace
}  // namespace qz7::test
