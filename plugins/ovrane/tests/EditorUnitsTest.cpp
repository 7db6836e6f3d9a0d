// The editor's parameter units, knob rings, readout and modulation assignment, in trees
// built without a window from the built bundle, driven by scripted mouse events.
#include <gtest/gtest.h>

#include <cmath>

#include "EditorResources.h"
#include "EditorTestSupport.h"
#include "KnobRingPane.h"
#include "MainParamPane.h"
#include "ModAssign.h"
#include "OvraneStrings.h"
#include "PaneBuilding.h"
#include "ReadoutPane.h"
#include "RoutingEditor.h"
#include "core/text/UtfConvert.h"
#include "gui/controls/KnobPane.h"
#include "gui/menupanes/MenuPane.h"

using namespace ovrane;
using namespace ovrane::test;

namespace {

UnitMenus MakeMenus() {
  UnitMenus menus{std::make_shared<Menu>(0), std::make_shared<Menu>(0)};
  for (const LocalStr* s : kModulatorValueList) menus.modulators->AppendItem(s->GetText());
  for (const LocalStr* s : kMacrosValueList) menus.macros->AppendItem(s->GetText());
  return menus;
}

QD::Point CentreInRoot(PluginSubpane& pane) {
  const QD::Rect r = pane.GetFrame() + pane.GetRootOffset();
  return QD::Point(int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
}

std::string Shown(const StringPane* pane) { return ToUtf8(pane->GetText()); }

// The assignment's parts as the editor places them: the readout, the helper, the eight
// connectors on their pages, the ten units in their sections and the line over everything.
struct AssignTree {
  explicit AssignTree(int32_t variant) : h(variant) {
    DragRoot& r = *h.root;
    readout = AddPaneAtLayoutRect(r, std::make_unique<ReadoutPane>(r, h.Proxy(0)), 88, &r);
    assign = AddPaneAtLayoutRect(
        r, std::make_unique<ModAssignHelper>(*h.proxies, variant == kMonoToStereoVariant), 0, &r);
    r.assign = assign;
    routing = AddPaneAtLayoutRect(r, std::make_unique<RoutingHelper>(*h.proxies, *assign), 119, &r);
    assign->SetRoutingHelper(routing);
    r.routing = routing;

    auto* panel = AddPaneAtLayoutRect(r, std::make_unique<PluginCompoundPane>(), 1, &r);
    struct Placed {
      int page, base, rect;
    };
    const Placed connectors[] = {{0, 12, 120}, {0, 16, 121}, {0, 20, 122},  {1, 24, 120},
                                 {1, 28, 121}, {2, 32, 121}, {-1, 36, 123}, {-1, 40, 124}};
    for (int p = 0; p < 3; ++p)
      pages[p] = AddPaneAtLayoutRect(r, std::make_unique<PluginCompoundPane>(), 3, panel);
    for (const Placed& c : connectors) {
      auto* pane = AddPaneAtLayoutRect(r, MakeModConnectorPane(*assign, routing, *readout, c.base),
                                       c.rect, c.page < 0 ? panel : pages[c.page]);
      assign->AddConnector(pane);
    }
    ShowPage(1);

    const UnitMenus menus = MakeMenus();
    const int voiceRects[4] = {65, 64, 63, 62};
    for (int k = 0; k < 4; ++k) {
      auto* voice =
          AddPaneAtLayoutRect(r,
                              std::make_unique<VoicePane>(r, *readout, menus, kSubOctLabel + k,
                                                          param::TargetIds(k), *assign, *h.proxies),
                              voiceRects[k], &r);
      units.push_back(voice->GetUnit());
    }
    const int moduleRects[3] = {66, 67, 68};
    for (int m = 0; m < 3; ++m) {
      auto* module =
          AddPaneAtLayoutRect(r, std::make_unique<PluginCompoundPane>(), moduleRects[m], &r);
      for (int slot = 0; slot < 2; ++slot) {
        const int k = 4 + 2 * m + slot;
        const param::ModulatedIds ids =
            k < 9 ? param::TargetIds(k)
                  : (variant == kStereoVariant ? param::kStereoWidthIds : param::kPanIds);
        units.push_back(AddPaneAtLayoutRect(
            r, std::make_unique<MainParamPane>(r, *readout, menus, ids, *assign, *h.proxies),
            74 + slot, module));
      }
    }
    line = AddPaneAtLayoutRect(r, std::make_unique<ModLinePane>(), 0, &r);
    assign->SetLine(line);
  }

  void ShowPage(int page) {
    for (int p = 0; p < 3; ++p) pages[p]->SetVisible(p == page);
  }
  // Press on connector `c`, move in steps onto `target`, release there.
  void Drag(int c, PluginSubpane& target, bool release = true) {
    DragRoot& r = *h.root;
    const QD::Point from = CentreInRoot(*assign->GetConnectors()[size_t(c)]);
    const QD::Point to = CentreInRoot(target);
    r.MouseMove(from, false);
    r.MouseDown(from, ModifierKeys::Modifiers());
    for (int s = 1; s <= 8; ++s)
      r.MouseMove(QD::Point(int16_t(from.v + (to.v - from.v) * s / 8),
                            int16_t(from.h + (to.h - from.h) * s / 8)),
                  true);
    if (release) r.MouseUp(to, ModifierKeys::Modifiers());
  }

  EditorHarness h;
  ReadoutPane* readout = nullptr;
  ModAssignHelper* assign = nullptr;
  RoutingHelper* routing = nullptr;
  ModLinePane* line = nullptr;
  PluginCompoundPane* pages[3] = {};
  std::vector<MainParamPane*> units;
};

// The knob's look: its strip's frame at its value, as the knob draws it.
Shot KnobAs(KnobPane& knob, int32_t image) {
  const double lo = knob.GetScale()->GetMin(), hi = knob.GetScale()->GetMax();
  const double position = hi > lo ? (knob.GetValue() - lo) / (hi - lo) : 0;
  return RenderFrame(image, int(std::lround(position * (kKnobFrames - 1))));
}

// A drawing as it shows at the disabled amount knobs' opacity.
Shot Faint(const Shot& shot) {
  Shot out = shot;
  for (uint32_t& px : out.pixels) {
    uint32_t faded = 0;
    for (int c = 0; c < 32; c += 8)
      faded |= uint32_t(std::lround(((px >> c) & 0xFF) * kAmountKnobDisabledOpacity)) << c;
    px = faded;
  }
  return out;
}

}  // namespace

TEST(OvraneModAssign, DraggingLFO2OntoFilter2QSetsItsModulatorOnce) {
  AssignTree t(kMonoToStereoVariant);
  ASSERT_EQ(t.assign->GetConnectors().size(), 8u);
  ASSERT_EQ(t.assign->GetKnobs().size(), 10u);
  KnobPane& knob = *t.assign->GetKnobs()[7];
  t.h.host.calls.clear();

  t.Drag(4, knob, false);
  EXPECT_EQ(t.assign->GetDropTarget(), &knob);
  EXPECT_TRUE(SamePixels(Render(knob), KnobAs(knob, kKnobMagenta2))) << "LFO 2's knob under it";
  EXPECT_TRUE(
      SamePixels(Render(*t.assign->GetKnobs()[0]), KnobAs(*t.assign->GetKnobs()[0], kKnobWhite)))
      << "every other main knob lit up";
  EXPECT_EQ(t.assign->GetConnectors()[4]->GetFrameIndex(), 28 + 3) << "pressed";
  EXPECT_EQ(t.assign->GetConnectors()[3]->GetFrameIndex(), 24 + 1) << "dimmed";
  // The line runs from the connector's centre to the knob's, in LFO 2's line colour.
  ASSERT_TRUE(t.line->HasLine());
  const QD::Point knobCentre = CentreInRoot(knob);
  EXPECT_NEAR(t.line->GetEnd().x, knobCentre.h, 1.0);
  EXPECT_NEAR(t.line->GetEnd().y, t.assign->GetFrame().Height() - knobCentre.v, 1.0);
  const QD::Point connector = CentreInRoot(*t.assign->GetConnectors()[4]);
  EXPECT_NEAR(t.line->GetStart().x, connector.h, 1.0);
  EXPECT_NEAR(t.line->GetStart().y, t.assign->GetFrame().Height() - connector.v, 1.0);
  EXPECT_EQ(t.line->GetColour(), (CG::Color{0.741f, 0.349f, 0.824f, 0.5f}));

  t.h.root->MouseUp(knobCentre, ModifierKeys::Modifiers());
  // One set-value, no gesture.
  EXPECT_EQ(t.h.host.CallsFor(param::kFirstModulator + 7),
            std::vector<std::string>{"value 53 5.000000"});
  EXPECT_EQ(t.h.host.calls.size(), 1u) << "nothing else reached the host";
  EXPECT_EQ(t.h.Proxy(53).GetValue(), 5.0);
  EXPECT_FALSE(t.assign->IsDragging());
  EXPECT_FALSE(t.line->HasLine());
  EXPECT_TRUE(SamePixels(Render(knob), KnobAs(knob, kKnobGray))) << "grey again";
  EXPECT_EQ(t.assign->GetConnectors()[4]->GetFrameIndex(), 28) << "released away from it";
  EXPECT_EQ(t.assign->GetConnectors()[3]->GetFrameIndex(), 24);
  // The unit follows: its modulator amount knob is on, and the readout shows the unit.
  EXPECT_TRUE(t.units[7]->GetModAmountKnob()->IsEnabled());
  EXPECT_EQ(Shown(t.readout->Section()), "FILTER 2:");
  EXPECT_EQ(Shown(t.readout->ParamName()), "Q:");
  EXPECT_TRUE(t.readout->ModLabel()->IsVisible());
}

TEST(OvraneModAssign, DropsSetTheSelectionOfTheKnobsUnit) {
  struct Case {
    int32_t variant;
    int connector;
    int knob;
    int32_t id;
    double value;
  };
  const Case cases[] = {
      {kMonoToStereoVariant, 7, 9, param::kPanMacro, 2},            // Macro 2 onto pan
      {kStereoVariant, 7, 9, param::kStereoWidthMacro, 2},          // onto stereo width
      {kStereoVariant, 0, 9, param::kStereoWidthMod, 1},            // Envelope 1
      {kMonoToStereoVariant, 6, 5, param::kFirstMacro + 5, 1},      // Macro 1 onto Filter 1 Q
      {kMonoToStereoVariant, 3, 5, param::kFirstModulator + 5, 4},  // LFO 1 onto Filter 1 Q
      {kMonoToStereoVariant, 5, 0, param::kFirstModulator, 6},      // Pattern onto sub octave
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    AssignTree t(c.variant);
    t.ShowPage(c.connector <= 2 ? 0 : c.connector <= 4 ? 1 : 2);
    t.h.host.calls.clear();
    t.Drag(c.connector, *t.assign->GetKnobs()[size_t(c.knob)]);
    EXPECT_EQ(t.h.host.values[c.id], c.value);
    EXPECT_EQ(t.h.host.calls.size(), 1u);
  }
}

TEST(OvraneModAssign, ReleasingAwayFromTheKnobsAssignsNothing) {
  AssignTree t(kMonoToStereoVariant);
  t.h.host.calls.clear();
  // Over a knob and off it again: the line snaps to the knob, then leaves it where the
  // mouse left it.
  KnobPane& knob = *t.assign->GetKnobs()[2];
  t.Drag(3, knob, false);
  const QD::Point over = CentreInRoot(knob);
  t.h.root->MouseMove(QD::Point(int16_t(over.v + 3), int16_t(over.h + 2)), true);
  EXPECT_NEAR(t.line->GetEnd().x, over.h, 1.0) << "snapped to the knob's centre";
  t.h.root->MouseMove(QD::Point(5, 900), true);  // over the maker's plate, off the knob
  EXPECT_EQ(t.assign->GetDropTarget(), nullptr);
  EXPECT_NEAR(t.line->GetEnd().x, 900, 1.0);
  EXPECT_NEAR(t.line->GetEnd().y, t.assign->GetFrame().Height() - 5, 1.0);
  EXPECT_TRUE(SamePixels(Render(knob), KnobAs(knob, kKnobWhite)));
  t.h.root->MouseMove(QD::Point(8, 905), true);
  EXPECT_NEAR(t.line->GetEnd().x, 905, 1.0) << "then it follows the mouse again";
  t.h.root->MouseUp(QD::Point(8, 905), ModifierKeys::Modifiers());
  EXPECT_TRUE(t.h.host.calls.empty());
  for (ModConnectorPane* c : t.assign->GetConnectors())
    EXPECT_EQ(c->GetFrameIndex(), c->GetBaseFrame());
  for (KnobPane* k : t.assign->GetKnobs())
    EXPECT_TRUE(SamePixels(Render(*k), KnobAs(*k, kKnobGray)));
}

TEST(OvraneModAssign, ConnectorHoverShowsItsInstructions) {
  AssignTree t(kMonoToStereoVariant);
  ModConnectorPane& lfo = *t.assign->GetConnectors()[3];
  ModConnectorPane& macro = *t.assign->GetConnectors()[6];
  t.h.root->MouseMove(CentreInRoot(lfo), false);
  EXPECT_EQ(lfo.GetFrameIndex(), 24 + 2);
  EXPECT_TRUE(t.readout->InstructionLine(ReadoutPane::kModInstructions)->IsVisible());
  t.h.root->MouseMove(CentreInRoot(macro), false);
  EXPECT_EQ(lfo.GetFrameIndex(), 24);
  EXPECT_FALSE(t.readout->InstructionLine(ReadoutPane::kModInstructions)->IsVisible());
  EXPECT_TRUE(t.readout->InstructionLine(ReadoutPane::kMacroInstructions)->IsVisible());
  EXPECT_EQ(macro.GetFrameIndex(), 36 + 2);
}

// ---- units ------------------------------------------------------------------------------------

TEST(OvraneMainParamPane, SelectionsColourAndEnableTheAmountKnobs) {
  AssignTree t(kMonoToStereoVariant);
  MainParamPane& unit = *t.units[1];  // the input gain
  KnobPane& amount = *unit.GetModAmountKnob();
  struct Case {
    double modulator;
    bool enabled;
    int32_t image;
  };
  const Case cases[] = {{0, false, kSmallKnobGray},
                        {1, true, kSmallKnobGreen1},
                        {5, true, kSmallKnobMagenta2},
                        {9, true, kSmallKnobGray},
                        {0, false, kSmallKnobGray}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modulator);
    t.h.HostSets(param::kFirstModulator + 1, c.modulator);
    EXPECT_EQ(amount.IsEnabled(), c.enabled);
    // Disabled amount knobs draw faint.
    Shot expected = c.enabled ? KnobAs(amount, c.image) : Faint(KnobAs(amount, c.image));
    EXPECT_TRUE(NearPixels(Render(amount), expected, 1));
  }
  // The macro side the same way.
  t.h.HostSets(param::kFirstMacro + 1, 2);
  EXPECT_TRUE(unit.GetMacroAmountKnob()->IsEnabled());
  EXPECT_TRUE(SamePixels(Render(*unit.GetMacroAmountKnob()),
                         KnobAs(*unit.GetMacroAmountKnob(), kSmallKnobBlue2)));
}

TEST(OvraneMainParamPane, TheRingLiesUnderTheKnob) {
  AssignTree t(kStereoVariant);
  MainParamPane& unit = *t.units[9];
  int ring = -1, knob = -1, i = 0;
  for (auto it = unit.ChildrenBegin(); it != unit.ChildrenEnd(); ++it, ++i) {
    if (it->get() == unit.GetRing()) ring = i;
    if (it->get() == unit.GetMainKnob()) knob = i;
  }
  EXPECT_LT(ring, knob);
  EXPECT_EQ(t.h.host.values[param::kStereoWidth], 1.0);
  EXPECT_DOUBLE_EQ(unit.GetMainKnob()->GetValue(), 1.0) << "bound to stereo width";
}

// ---- the readout ------------------------------------------------------------------------------

TEST(OvraneReadout, UnitsAndSingleControls) {
  AssignTree t(kMonoToStereoVariant);
  ReadoutPane& r = *t.readout;
  for (StringPane* p : {r.Title(), r.Value(), r.Section(), r.ParamName(), r.ParamValue(),
                        r.ModLabel(), r.ModValue(), r.MacroLabel(), r.MacroValue()})
    EXPECT_FALSE(p->IsVisible()) << "blank before any hover";

  struct Case {
    int unit;
    double modulator, macro;
    const char *section, *name, *value, *mod, *macroText;
  };
  const Case cases[] = {
      {9, 0, 0, "AMP:", "Pan:", "0%", nullptr, nullptr},
      {4, 0, 0, "FILTER 1:", "Cut Off:", "20.00 kHz", nullptr, nullptr},
      {1, 4, 0, "INPUT:", "Gain:", "100%", "-50%", nullptr},
      {8, 0, 2, "AMP:", "Gain:", "100%", nullptr, "25%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainParamPane& unit = *t.units[size_t(c.unit)];
    const param::ModulatedIds ids = c.unit == 9 ? param::kPanIds : param::TargetIds(c.unit);
    t.h.HostSets(ids.modulator, c.modulator);
    t.h.HostSets(ids.macro, c.macro);
    t.h.HostSets(ids.modAmount, -0.5);
    t.h.HostSets(ids.macroAmount, 0.25);
    unit.MouseEnter(CentreInRoot(unit), false);
    EXPECT_EQ(Shown(r.Section()), c.section);
    EXPECT_EQ(Shown(r.ParamName()), c.name);
    EXPECT_EQ(Shown(r.ParamValue()), c.value);
    EXPECT_TRUE(r.ParamValue()->IsVisible());
    EXPECT_EQ(r.ModValue()->IsVisible(), c.mod != nullptr);
    if (c.mod) {
      EXPECT_EQ(Shown(r.ModValue()), c.mod);
    }
    EXPECT_EQ(r.MacroValue()->IsVisible(), c.macroText != nullptr);
    if (c.macroText) {
      EXPECT_EQ(Shown(r.MacroValue()), c.macroText);
    }
    // A knob moved while the mouse is over it shows at once.
    t.h.HostSets(ids.main,
                 ids.main == param::kPan ? -1.0 : (ids.main == 5 ? std::log2(440.0) : 0.5));
    EXPECT_EQ(Shown(r.ParamValue()),
              ids.main == param::kPan ? "-100%" : (ids.main == 5 ? "440 Hz" : "50%"));
    unit.MouseExit(false);
    for (StringPane* p : {r.Section(), r.ParamName(), r.ParamValue(), r.ModLabel(), r.ModValue(),
                          r.MacroLabel(), r.MacroValue()})
      EXPECT_FALSE(p->IsVisible());
  }

  // The master volume, a single control.
  ParamControllerOwner owner;
  KnobPane* volume = BuildMasterVolume(*t.h.root, owner, *t.h.root, *t.h.proxies, r);
  volume->MouseEnter(CentreInRoot(*volume), false);
  EXPECT_EQ(Shown(r.Title()), "Master Volume:");
  EXPECT_EQ(Shown(r.Value()), "0.0 dB");
  t.h.HostSets(param::kMasterVolume, 1.0);
  EXPECT_EQ(Shown(r.Value()), "+18.0 dB");
  volume->MouseExit(false);
  EXPECT_FALSE(r.Title()->IsVisible());
  EXPECT_FALSE(r.Value()->IsVisible());
}

// Knob 9's value: pan signed, stereo width (the same -1 to 1 range) as a percent of its travel.
TEST(OvraneReadout, PanIsSignedStereoWidthAPercentOfItsRange) {
  struct Case {
    int32_t variant, id;
    double value;
    const char *name, *text;
  };
  const Case cases[] = {
      {kMonoToStereoVariant, param::kPan, -0.5, "Pan:", "-50%"},
      {kMonoToStereoVariant, param::kPan, 1.0, "Pan:", "100%"},
      {kStereoVariant, param::kStereoWidth, -1.0, "Stereo Width:", "0%"},
      {kStereoVariant, param::kStereoWidth, 0.0, "Stereo Width:", "50%"},
      {kStereoVariant, param::kStereoWidth, 0.5, "Stereo Width:", "75%"},
      {kStereoVariant, param::kStereoWidth, 1.0, "Stereo Width:", "100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    AssignTree t(c.variant);
    t.h.HostSets(c.id, c.value);
    MainParamPane& unit = *t.units[9];
    unit.MouseEnter(CentreInRoot(unit), false);
    EXPECT_EQ(Shown(t.readout->Section()), "AMP:");
    EXPECT_EQ(Shown(t.readout->ParamName()), c.name);
    EXPECT_EQ(Shown(t.readout->ParamValue()), c.text);
  }
}

// ---- knob rings -------------------------------------------------------------------------------

namespace {

// A ring pane over one parameter and its modulation, drawn alone.
struct RingBench {
  RingBench() : h(kMonoToStereoVariant) {
    ring = AddPaneAtLayoutRect(
        *h.root,
        std::make_unique<KnobRingPane>(
            *h.root, h.Proxy(param::kFilter1Res), h.Proxy(param::kFirstModulator + 5),
            h.Proxy(param::kFirstModAmount + 5), h.Proxy(param::kFirstMacro + 5),
            h.Proxy(param::kFirstMacroAmount + 5)),
        83, h.root.get());
  }
  Shot Draw(double value, double modulator, double amount, double macro, double macroAmount) {
    h.HostSets(param::kFilter1Res, value);
    h.HostSets(param::kFirstModulator + 5, modulator);
    h.HostSets(param::kFirstModAmount + 5, amount);
    h.HostSets(param::kFirstMacro + 5, macro);
    h.HostSets(param::kFirstMacroAmount + 5, macroAmount);
    return Render(*ring);
  }
  EditorHarness h;
  KnobRingPane* ring;
};

// Angle (drawing coordinates, y up) and radius of a pixel's centre around the ring's centre.
void Polar(const Shot& s, int x, int y, double& angle, double& radius) {
  const double dx = x + 0.5 - s.width / 2.0, dy = s.height / 2.0 - (y + 0.5);
  angle = std::atan2(dy, dx);
  radius = std::hypot(dx, dy);
}

// Whether `angle` lies on the clockwise sweep from `from` down to `to`, `margin` inside it.
bool OnSweep(double angle, double from, double to, double margin) {
  if (from - to < 2 * margin) return false;
  double a = angle;
  while (a > from) a -= 2 * M_PI;
  while (a < to) a += 2 * M_PI;
  return a <= from - margin && a >= to + margin;
}

struct Band {
  double inner, outer;
};
constexpr Band kModulatorBand{37.0, 39.5};
constexpr Band kMacroBand{32.0, 34.5};

// Pixels of the band that differ between two drawings: every one must lie on one of the
// sweeps (with a pixel's slack), and every pixel well inside a sweep must differ.
void ExpectChangeOnlyOn(const Shot& before, const Shot& after, Band band,
                        const std::vector<std::pair<double, double>>& sweeps,
                        const std::string& what) {
  int inside = 0, changed = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      double angle, radius;
      Polar(after, x, y, angle, radius);
      if (radius < band.inner || radius > band.outer) continue;
      const bool differs = before.At(x, y) != after.At(x, y);
      bool deep = false, near = false;
      for (auto [from, to] : sweeps) {
        deep = deep || OnSweep(angle, from, to, 0.06);
        near = near || OnSweep(angle, from + 0.05, to - 0.05, 0.0);
      }
      if (differs && !near) ADD_FAILURE() << what << ": changed off the sweep at " << x << "," << y;
      if (deep) {
        ++inside;
        changed += differs;
        if (!differs) ADD_FAILURE() << what << ": unchanged on the sweep at " << x << "," << y;
      }
    }
  EXPECT_GT(inside, 0) << what;
}

constexpr double kLow = 4.102, kTravel = 5.062185589467184, kHigh = kLow - kTravel;

}  // namespace

TEST(OvraneKnobRing, SegmentsFollowTheAmountsAndTheKnob) {
  RingBench b;
  // Knob at half travel: straight up.
  const double up = kLow - 0.5 * kTravel;
  struct Case {
    const char* what;
    double modulator, amount, macro, macroAmount;
    Band band;
    std::vector<std::pair<double, double>> sweeps;
  };
  const Case cases[] = {
      {"LFO 1, +0.25: both directions",
       4,
       0.25,
       0,
       0,
       kModulatorBand,
       {{up + 0.25 * kTravel, up - 0.25 * kTravel}}},
      {"Envelope 1, +0.25: one direction",
       1,
       0.25,
       0,
       0,
       kModulatorBand,
       {{up, up - 0.25 * kTravel}}},
      {"Envelope 2, -0.25: towards the minimum",
       2,
       -0.25,
       0,
       0,
       kModulatorBand,
       {{up + 0.25 * kTravel, up}}},
      {"Macro 1, +0.4", 0, 0, 1, 0.4, kMacroBand, {{up, up - 0.4 * kTravel}}},
      {"Macro 2, -0.1", 0, 0, 2, -0.1, kMacroBand, {{up + 0.1 * kTravel, up}}},
  };
  for (const Case& c : cases) {
    const Shot rest = b.Draw(0.5, c.modulator, 0, c.macro, 0);
    const Shot moved = b.Draw(0.5, c.modulator, c.amount, c.macro, c.macroAmount);
    ExpectChangeOnlyOn(rest, moved, c.band, c.sweeps, c.what);
  }
  // The knob turned: the segment moves with it.
  const Shot rest = b.Draw(0.2, 1, 0, 0, 0);
  const Shot moved = b.Draw(0.2, 1, 0.1, 0, 0);
  const double at = kLow - 0.2 * kTravel;
  ExpectChangeOnlyOn(rest, moved, kModulatorBand, {{at, at - 0.1 * kTravel}}, "knob at 0.2");
}

TEST(OvraneKnobRing, OverflowMarksShowPastTheEnds) {
  RingBench b;
  // The knob at its maximum with a positive LFO amount: arc A is held at the end of the
  // travel and the mark shows just past it; arc B reaches back towards the minimum.
  const Shot rest = b.Draw(1.0, 4, 0, 0, 0);
  const Shot moved = b.Draw(1.0, 4, 0.3, 0, 0);
  EXPECT_TRUE(b.ring->GetModSegmentA().highClamped);
  EXPECT_FALSE(b.ring->GetModSegmentB().lowClamped);
  ExpectChangeOnlyOn(rest, moved, kModulatorBand,
                     {{kHigh + 0.3 * kTravel, kHigh}, {kHigh, kHigh - 0.305}}, "high end");
  // At the minimum with a negative envelope amount the mark shows before the start.
  const Shot restLow = b.Draw(0.0, 1, 0, 0, 0);
  const Shot movedLow = b.Draw(0.0, 1, -0.5, 0, 0);
  EXPECT_TRUE(b.ring->GetModSegmentA().lowClamped);
  ExpectChangeOnlyOn(restLow, movedLow, kModulatorBand, {{kLow + 0.305, kLow}}, "low end");
  // A macro pushed past the maximum marks its own ring.
  const Shot restMacro = b.Draw(0.9, 0, 0, 2, 0);
  const Shot movedMacro = b.Draw(0.9, 0, 0, 2, 0.5);
  EXPECT_TRUE(b.ring->GetMacroSegment().highClamped);
  const double at = kLow - 0.9 * kTravel;
  ExpectChangeOnlyOn(restMacro, movedMacro, kMacroBand, {{at, kHigh}, {kHigh, kHigh - 0.305}},
                     "macro high end");
}

TEST(OvraneKnobRing, NoSelectionNoRing) {
  RingBench b;
  const Shot none = b.Draw(0.5, 0, 0.5, 0, 0.5);
  EXPECT_EQ(b.ring->GetModulatorFrame(), -1);
  EXPECT_EQ(b.ring->GetMacroFrame(), -1);
  for (uint32_t px : none.pixels) ASSERT_EQ(px, 0u) << "nothing drawn";
  // The macro ring stays when the modulator goes.
  const Shot macroOnly = b.Draw(0.5, 0, 0.5, 2, 0.5);
  EXPECT_EQ(b.ring->GetMacroFrame(), 3);
  bool drawn = false;
  for (uint32_t px : macroOnly.pixels) drawn = drawn || px != 0;
  EXPECT_TRUE(drawn);
  // Frames by selection.
  const int modulatorFrames[8] = {-1, 6, 9, 12, 15, 18, 21, -1};
  for (int m = 0; m < 8; ++m) EXPECT_EQ(KnobRingPane::ModulatorRingFrame(m), modulatorFrames[m]);
  EXPECT_EQ(KnobRingPane::MacroRingFrame(1), 0);
  EXPECT_EQ(KnobRingPane::MacroRingFrame(2), 3);
  EXPECT_EQ(KnobRingPane::MacroRingFrame(3), -1);
}

TEST(OvraneKnobRing, RepaintsOnlyForItsOwnParameters) {
  RingBench b;
  b.Draw(0.5, 4, 0.2, 1, 0.2);
  const int before = b.h.root->invalidations;
  b.h.HostSets(param::kFirstModAmount + 2, 0.7);  // another unit's amount
  b.h.HostSets(param::kFilter2Res, 0.1);
  EXPECT_EQ(b.h.root->invalidations, before);
  b.h.HostSets(param::kFilter1Res, 0.9);
  EXPECT_GT(b.h.root->invalidations, before);
}
