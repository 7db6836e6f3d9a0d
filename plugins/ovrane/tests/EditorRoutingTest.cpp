// The routing editor and the module dimming: scripted drags and clicks in a tree of the
// routing helper, its six sources, four destinations and pictures, and the dimming boxes;
// the filter and amplifier sections.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "EditorResources.h"
#include "EditorTestSupport.h"
#include "MainParamPane.h"
#include "ModAssign.h"
#include "OvraneStrings.h"
#include "PaneBuilding.h"
#include "ReadoutPane.h"
#include "RoutingCodes.h"
#include "RoutingEditor.h"
#include "core/text/UtfConvert.h"
#include "gui/controls/KnobPane.h"

using namespace ovrane;
using namespace ovrane::test;

namespace {

QD::Point CentreInRoot(PluginSubpane& pane) {
  const QD::Rect r = pane.GetFrame() + pane.GetRootOffset();
  return QD::Point(int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
}

enum Box { kSquare, kOctave, kInput, kSubOctave, kFilter1, kFilter2, kAmp, kOut, kOut2 };

// The routing parts as the editor places them.
struct RoutingTree {
  explicit RoutingTree(int32_t variant = kMonoToStereoVariant) : h(variant) {
    DragRoot& r = *h.root;
    dimming = AddPaneAtLayoutRect(r, std::make_unique<DimmingModuleBoxes>(r, *h.proxies), 0, &r);
    readout = AddPaneAtLayoutRect(r, std::make_unique<ReadoutPane>(r, h.Proxy(0)), 88, &r);
    assign = AddPaneAtLayoutRect(r, std::make_unique<ModAssignHelper>(*h.proxies, true), 0, &r);
    routing = AddPaneAtLayoutRect(r, std::make_unique<RoutingHelper>(*h.proxies, *assign), 119, &r);
    assign->SetRoutingHelper(routing);
    r.routing = routing;
    r.assign = assign;
    BuildRoutingIndicators(r, r, *routing);
    auto* panel = AddPaneAtLayoutRect(r, std::make_unique<PluginCompoundPane>(), 1, &r);
    connector =
        AddPaneAtLayoutRect(r, MakeModConnectorPane(*assign, routing, *readout, 36), 123, panel);
    assign->AddConnector(connector);
    line = AddPaneAtLayoutRect(r, std::make_unique<RoutingLinePane>(), 119, &r);
    routing->SetLine(line);
    for (int i = 0; i < kSourceCount; ++i)
      routing->AddSource(AddPaneAtLayoutRect(
          r, MakeSourcePane(*routing, *assign, *readout, i, *h.proxies), 108 + i, &r));
    for (int d = 0; d < kDestinationCount; ++d)
      routing->AddDestination(AddPaneAtLayoutRect(
          r,
          std::make_unique<DestinationPane>(*routing, RequireBundleImage(kAssignButtonsImage), 8),
          115 + d, &r));
    h.host.calls.clear();
  }

  SourcePane& Source(int i) { return *routing->GetSources()[size_t(i)]; }
  DestinationPane& Destination(int d) { return *routing->GetDestinations()[size_t(d)]; }
  IconPane& Indicator(int i) { return *routing->GetIndicators()[size_t(i)]; }

  // Press on source `i`, move in steps to `to`; `during` runs before the release.
  void Drag(int i, QD::Point to, const std::function<void()>& during = {}) {
    const QD::Point from = CentreInRoot(Source(i));
    h.root->MouseMove(from, false);
    h.root->MouseDown(from, ModifierKeys::Modifiers());
    for (int s = 1; s <= 6; ++s)
      h.root->MouseMove(QD::Point(int16_t(from.v + (to.v - from.v) * s / 6),
                                  int16_t(from.h + (to.h - from.h) * s / 6)),
                        true);
    if (during) during();
    h.root->MouseUp(to, ModifierKeys::Modifiers());
  }
  void Click(int i) {
    const QD::Point at = CentreInRoot(Source(i));
    h.root->MouseMove(at, false);
    h.root->MouseDown(at, ModifierKeys::Modifiers());
    h.root->MouseUp(at, ModifierKeys::Modifiers());
  }
  bool Dimmed(Box b) { return dimming->GetBox(b)->GetColor().alpha > 0.5f; }

  EditorHarness h;
  DimmingModuleBoxes* dimming = nullptr;
  ReadoutPane* readout = nullptr;
  ModAssignHelper* assign = nullptr;
  RoutingHelper* routing = nullptr;
  RoutingLinePane* line = nullptr;
  ModConnectorPane* connector = nullptr;
};

// The dimming rule from what it means: a module is clear exactly when some voice's signal
// passes through it on its way to the output. Codes: 0 nowhere, 1 Filter 1, 2 Filter 2,
// 3 Amp, 4 Output; the amplifier always feeds the output.
std::array<bool, kDimmingBoxes> ClearByPaths(const std::array<int32_t, kSourceCount>& codes) {
  std::array<bool, kDimmingBoxes> clear{};
  for (int voice = 0; voice < 4; ++voice) {
    std::set<int> passed = {voice};
    int32_t next = codes[size_t(voice)];
    bool out = false;
    for (int hops = 0; hops < 6 && next != 0; ++hops) {
      if (next == 4) {
        out = true;
        break;
      }
      if (next == 3) {
        passed.insert(kAmp);
        out = true;
        break;
      }
      const int filter = next == 1 ? kFilter1 : kFilter2;
      if (passed.count(filter)) break;  // a loop never reaches the output
      passed.insert(filter);
      next = codes[size_t(filter == kFilter1 ? 4 : 5)];
    }
    if (!out) continue;
    passed.insert(kOut);
    passed.insert(kOut2);
    for (int b : passed) clear[size_t(b)] = true;
  }
  return clear;
}

}  // namespace

// Every combination of the six routing parameters' stored values.
TEST(OvraneDimming, RuleAgreesWithTheSignalPathsForEveryRouting) {
  int combinations = 0;
  std::array<int32_t, kSourceCount> stored{};
  std::function<void(int)> each = [&](int i) {
    if (i == kSourceCount) {
      std::array<int32_t, kSourceCount> codes{};
      for (int k = 0; k < kSourceCount; ++k)
        codes[size_t(k)] = RoutingCodeFromValue(SourceRoutingId(k), stored[size_t(k)]);
      const auto dimmed = DimmedModules(codes);
      const auto clear = ClearByPaths(codes);
      for (int b = 0; b < kDimmingBoxes; ++b)
        ASSERT_EQ(dimmed[size_t(b)], !clear[size_t(b)])
            << "box " << b << " with codes " << codes[0] << codes[1] << codes[2] << codes[3]
            << codes[4] << codes[5];
      ++combinations;
      return;
    }
    for (int32_t v = 0; v <= RoutingMaxValue(SourceRoutingId(i)); ++v) {
      stored[size_t(i)] = v;
      each(i + 1);
    }
  };
  each(0);
  EXPECT_EQ(combinations, 5 * 5 * 5 * 5 * 4 * 3);
}

TEST(OvraneDimming, BoxesFollowTheHostsRoutings) {
  RoutingTree t;
  // At the defaults the input goes straight out.
  EXPECT_FALSE(t.Dimmed(kInput));
  EXPECT_FALSE(t.Dimmed(kOut));
  EXPECT_TRUE(t.Dimmed(kAmp));
  t.h.HostSets(param::kGuitarRout, 0);
  for (int b = 0; b < kDimmingBoxes; ++b) EXPECT_TRUE(t.Dimmed(Box(b))) << "nothing routed: " << b;
  // Into the amplifier: the amplifier clears even with nothing else routed.
  t.h.HostSets(param::kSubOctaveRout, kRoutedIntoAmp);
  EXPECT_FALSE(t.Dimmed(kAmp));
  EXPECT_FALSE(t.Dimmed(kSubOctave));
  EXPECT_TRUE(t.Dimmed(kFilter1));
  // Into Filter 1, on to Filter 2 and out: both filters and the output clear, not the amp.
  t.h.HostSets(param::kSubOctaveRout, kRoutedIntoFilter1);
  t.h.HostSets(param::kFilter1Rout, RoutingValueFromCode(param::kFilter1Rout, kRoutedIntoFilter2));
  t.h.HostSets(param::kFilter2Rout, RoutingValueFromCode(param::kFilter2Rout, kRoutedToOutput));
  EXPECT_FALSE(t.Dimmed(kFilter1));
  EXPECT_FALSE(t.Dimmed(kFilter2));
  EXPECT_FALSE(t.Dimmed(kOut));
  EXPECT_FALSE(t.Dimmed(kOut2));
  EXPECT_TRUE(t.Dimmed(kAmp));
  EXPECT_EQ(t.dimming->GetBox(kAmp)->GetColor(), (CG::Color{0.11f, 0.118f, 0.122f, 0.8f}));
  EXPECT_EQ(t.dimming->GetBox(kFilter1)->GetColor(), (CG::Color{0.11f, 0.118f, 0.122f, 0.0f}));
}

// ---- drags and clicks ---------------------------------------------------------------------

TEST(OvraneRouting, DraggingTheSquareWaveToTheOutput) {
  RoutingTree t;
  const QD::Point out = CentreInRoot(t.Destination(3));
  t.Drag(0, out, [&] {
    EXPECT_TRUE(t.line->HasLine());
    EXPECT_EQ(t.Source(0).GetFrameIndex(), 3) << "pressed";
    EXPECT_EQ(t.Source(1).GetFrameIndex(), 1) << "dimmed";
    EXPECT_EQ(t.Source(2).GetFrameIndex(), 4 + 1) << "the routed input, dimmed";
    for (int d = 0; d < 3; ++d) EXPECT_EQ(t.Destination(d).GetFrameIndex(), 10);
    EXPECT_EQ(t.Destination(3).GetFrameIndex(), 11) << "allowed, under the mouse";
    // The line snaps to the destination's centre.
    EXPECT_NEAR(t.line->GetEnd().x, out.h, 1.0);
    EXPECT_NEAR(t.line->GetEnd().y, t.routing->GetFrame().Height() - out.v, 1.0);
  });
  EXPECT_EQ(t.h.host.CallsFor(param::kSquareRout), std::vector<std::string>{"value 85 4.000000"});
  EXPECT_EQ(t.h.host.calls.size(), 1u) << "one set-value, no gesture";
  EXPECT_TRUE(t.Indicator(0).IsVisible());
  EXPECT_EQ(t.Indicator(0).GetFrameIndex(), 3);
  EXPECT_EQ(t.Source(0).GetFrameIndex(), 4) << "routed, and the mouse has left it";
  EXPECT_FALSE(t.line->HasLine());
  for (int d = 0; d < kDestinationCount; ++d) EXPECT_EQ(t.Destination(d).GetFrameIndex(), 8);
  EXPECT_FALSE(t.Dimmed(kSquare));
}

TEST(OvraneRouting, FiltersOnlyRouteForward) {
  struct Case {
    int source;
    int destination;
    int32_t id;
    bool set;
    double stored;  // the stored value when set
  };
  const Case cases[] = {
      {5, 2, param::kFilter2Rout, true, 1},    // Filter 2 into Amp: code 3, stored 1
      {5, 3, param::kFilter2Rout, true, 2},    // Filter 2 out: code 4, stored 2
      {5, 0, param::kFilter2Rout, false, 0},   // not into Filter 1
      {5, 1, param::kFilter2Rout, false, 0},   // not into itself
      {4, 1, param::kFilter1Rout, true, 1},    // Filter 1 into Filter 2: code 2, stored 1
      {4, 0, param::kFilter1Rout, false, 0},   // not into itself
      {3, 0, param::kSubOctaveRout, true, 1},  // a voice may go anywhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.destination));
    RoutingTree t;
    t.Drag(c.source, CentreInRoot(t.Destination(c.destination)), [&] {
      for (int d = 0; d < kDestinationCount; ++d) {
        const bool allowed = d >= std::max(0, c.source - 3);
        const int frame = t.Destination(d).GetFrameIndex();
        if (d == c.destination && allowed)
          EXPECT_EQ(frame, 11);
        else
          EXPECT_EQ(frame, allowed ? 10 : 9) << "destination " << d;
      }
    });
    if (c.set) {
      EXPECT_EQ(t.h.host.values[c.id], c.stored);
      EXPECT_EQ(t.h.host.calls.size(), 1u);
      EXPECT_EQ(t.routing->RoutingOf(c.source), c.destination + 1);
    } else {
      EXPECT_TRUE(t.h.host.calls.empty());
    }
  }
}

TEST(OvraneRouting, Filter1IntoFilter2ClearsBothForTheVoicesItCarries) {
  RoutingTree t;
  t.h.HostSets(param::kFilter2Rout, RoutingValueFromCode(param::kFilter2Rout, kRoutedToOutput));
  t.h.HostSets(param::kOctaveRout, kRoutedIntoFilter1);
  EXPECT_TRUE(t.Dimmed(kFilter1)) << "Filter 1 leads nowhere yet";
  t.Drag(4, CentreInRoot(t.Destination(1)));
  EXPECT_EQ(t.h.host.values[param::kFilter1Rout], 1.0) << "Into Filter 2 on its own scale";
  EXPECT_EQ(t.Indicator(4).GetFrameIndex(), 4 * 4 + 2 - 1);
  EXPECT_FALSE(t.Dimmed(kOctave));
  EXPECT_FALSE(t.Dimmed(kFilter1));
  EXPECT_FALSE(t.Dimmed(kFilter2));
  EXPECT_FALSE(t.Dimmed(kOut));
  EXPECT_TRUE(t.Dimmed(kAmp));
}

TEST(OvraneRouting, ClickingARoutedSourceClearsIt) {
  RoutingTree t;
  ASSERT_TRUE(t.Indicator(2).IsVisible()) << "the input goes out by default";
  t.Click(2);
  EXPECT_EQ(t.h.host.CallsFor(param::kGuitarRout), std::vector<std::string>{"value 83 0.000000"});
  EXPECT_FALSE(t.Indicator(2).IsVisible());
  EXPECT_EQ(t.Source(2).GetFrameIndex(), 2) << "not routed, the mouse still over it";
  t.h.root->MouseMove(QD::Point(5, 900), false);
  EXPECT_EQ(t.Source(2).GetFrameIndex(), 0);
  EXPECT_FALSE(t.readout->InstructionLine(ReadoutPane::kSourceInstructions)->IsVisible());
}

TEST(OvraneRouting, ReleasingOverNothingChangesNothing) {
  RoutingTree t;
  t.Drag(0, QD::Point(5, 900));
  EXPECT_TRUE(t.h.host.calls.empty());
  EXPECT_EQ(t.routing->RoutingOf(0), 0);
  EXPECT_FALSE(t.routing->HasActiveSource());
  for (int i = 0; i < kSourceCount; ++i)
    EXPECT_EQ(t.Source(i).GetFrameIndex(), t.routing->RoutingOf(i) ? 4 : 0);
  for (int d = 0; d < kDestinationCount; ++d) EXPECT_EQ(t.Destination(d).GetFrameIndex(), 8);
  // A move without the button while a source is pressed ends the drag there too.
  const QD::Point at = CentreInRoot(t.Source(1));
  t.h.root->MouseMove(at, false);
  t.h.root->MouseDown(at, ModifierKeys::Modifiers());
  t.h.root->MouseMove(CentreInRoot(t.Destination(2)), true);
  t.h.root->MouseMove(CentreInRoot(t.Destination(2)), false);
  EXPECT_FALSE(t.routing->HasActiveSource());
  EXPECT_EQ(t.routing->RoutingOf(1), kRoutedIntoAmp);
}

TEST(OvraneRouting, HostChangesShowAtOnce) {
  RoutingTree t;
  t.h.HostSets(param::kFilter2Rout, 2);  // Filter 2 to the output
  EXPECT_TRUE(t.Indicator(5).IsVisible());
  EXPECT_EQ(t.Indicator(5).GetFrameIndex(), 4 + 4 * 5 - 1);
  EXPECT_EQ(t.Source(5).GetFrameIndex(), 4);
  t.h.HostSets(param::kFilter2Rout, 0);
  EXPECT_FALSE(t.Indicator(5).IsVisible());
  EXPECT_EQ(t.Source(5).GetFrameIndex(), 0);
  EXPECT_TRUE(t.h.host.calls.empty()) << "nothing goes back to the host";
}

TEST(OvraneRouting, DragsSuppressEachOthersHover) {
  RoutingTree t;
  // During a routing drag a connector neither lights up nor shows its instructions.
  const QD::Point from = CentreInRoot(t.Source(0));
  t.h.root->MouseMove(from, false);
  t.h.root->MouseDown(from, ModifierKeys::Modifiers());
  t.h.root->MouseMove(CentreInRoot(*t.connector), true);
  EXPECT_EQ(t.connector->GetFrameIndex(), 36);
  EXPECT_FALSE(t.readout->InstructionLine(ReadoutPane::kMacroInstructions)->IsVisible());
  t.h.root->MouseUp(CentreInRoot(*t.connector), ModifierKeys::Modifiers());
  EXPECT_EQ(t.connector->GetFrameIndex(), 36 + 2) << "under the mouse once the drag ends";
  // During an assignment drag a source does not light up.
  t.h.root->MouseDown(CentreInRoot(*t.connector), ModifierKeys::Modifiers());
  t.h.root->MouseMove(CentreInRoot(t.Source(3)), true);
  EXPECT_EQ(t.Source(3).GetFrameIndex(), 0);
  EXPECT_FALSE(t.readout->InstructionLine(ReadoutPane::kSourceInstructions)->IsVisible());
  t.h.root->MouseUp(CentreInRoot(t.Source(3)), ModifierKeys::Modifiers());
  EXPECT_EQ(t.Source(3).GetFrameIndex(), 2) << "under the mouse once the drag ends";
  EXPECT_TRUE(t.h.host.calls.empty());
}

// ---- the amplifier's sections -------------------------------------------------------------

TEST(OvraneModulePanes, TheMonoAmplifiersPanUnitDoesNothing) {
  EditorHarness h(kMonoVariant);
  DragRoot& r = *h.root;
  auto* readout = AddPaneAtLayoutRect(r, std::make_unique<ReadoutPane>(r, h.Proxy(0)), 88, &r);
  auto* assign =
      AddPaneAtLayoutRect(r, std::make_unique<ModAssignHelper>(*h.proxies, false), 0, &r);
  UnitMenus menus{std::make_shared<Menu>(0), std::make_shared<Menu>(0)};
  auto* amp = AddPaneAtLayoutRect(
      r,
      std::make_unique<FilterOrAmpPane>(r, *readout, menus, kAmpLabel, param::TargetIds(8),
                                        param::kPanIds, *assign, *h.proxies, true),
      68, &r);
  EXPECT_EQ(assign->GetKnobs().size(), 1u) << "the pan unit registers no knob";
  auto* slot = dynamic_cast<DisabledMainParamPane*>(amp->GetSecondSlot());
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->ChildCount(), 4u) << "rectangle 80 stays empty";
  int knobs = 0;
  for (auto it = slot->ChildrenBegin(); it != slot->ChildrenEnd(); ++it) {
    EXPECT_FALSE((*it)->IsEnabled());
    if (auto* k = dynamic_cast<KnobPane*>(it->get())) {
      ++knobs;
      EXPECT_EQ(k->GetValue(), 0.5);
    } else if (auto* label = dynamic_cast<StringPane*>(it->get())) {
      EXPECT_EQ(ToUtf8(label->GetText()), "Pan");
    }
  }
  EXPECT_EQ(knobs, 3);
  // Pressing and dragging its knobs reaches no parameter.
  h.host.calls.clear();
  for (auto it = slot->ChildrenBegin(); it != slot->ChildrenEnd(); ++it) {
    const QD::Point p = CentreInRoot(**it);
    r.MouseMove(p, false);
    r.MouseDown(p, ModifierKeys::Modifiers());
    r.MouseMove(QD::Point(int16_t(p.v - 20), p.h), true);
    r.MouseUp(p, ModifierKeys::Modifiers());
  }
  EXPECT_TRUE(h.host.calls.empty());
  // Nor does the wheel turn them, or the gain unit's amount knobs, disabled while no modulator
  // or macro is chosen: each keeps showing its value.
  std::vector<KnobPane*> disabled;
  std::function<void(PluginCompoundPane&)> collect = [&](PluginCompoundPane& pane) {
    for (auto it = pane.ChildrenBegin(); it != pane.ChildrenEnd(); ++it) {
      if (auto* k = dynamic_cast<KnobPane*>(it->get()); k && !k->IsEnabled())
        disabled.push_back(k);
      else if (auto* inner = dynamic_cast<PluginCompoundPane*>(it->get()))
        collect(*inner);
    }
  };
  collect(*amp);
  EXPECT_EQ(disabled.size(), 5u);
  for (KnobPane* k : disabled) {
    const double shown = k->GetValue();
    EXPECT_FALSE(r.Wheel(CentreInRoot(*k), 3, true, ModifierKeys::Modifiers()));
    EXPECT_EQ(k->GetValue(), shown);
  }
  EXPECT_TRUE(h.host.calls.empty());
}
