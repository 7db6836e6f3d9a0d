// The whole editor without a window, for each variant: what it builds, its tabs, and the
// lights that follow the kernel on the idle tick.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "EditorTestSupport.h"
#include "MainPane.h"
#include "ModAssign.h"
#include "ModulatorPages.h"
#include "PaneBuilding.h"
#include "RoutingEditor.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/RadioGroup.h"

using namespace ovrane;
using namespace ovrane::test;

namespace {}  // namespace

TEST(OvraneMainPane, OpensForEveryVariant) {
  struct Case {
    int32_t variant;
    size_t knobs;
    bool panUnit;
  };
  const Case cases[] = {
      {kMonoVariant, 9, false}, {kMonoToStereoVariant, 10, true}, {kStereoVariant, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    EditorHarness h(c.variant);
    // The mono variant has no parameters 88 to 97: asking for one would throw.
    auto* main = AdoptSubpane(*h.root, std::make_unique<MainPane>(Product().FindVariant(c.variant),
                                                                  h.root.get(), h.proxies));
    ModAssignHelper& assign = *main->GetModAssignHelper();
    EXPECT_EQ(assign.GetKnobs().size(), c.knobs);
    EXPECT_EQ(assign.GetReadoutActions().size(), c.knobs);
    EXPECT_EQ(assign.IsPanUnit(), c.panUnit);
    // The connectors in button order: Envelope 1 .. Pattern, then the macros.
    ASSERT_EQ(assign.GetConnectors().size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(assign.GetConnectors()[size_t(i)]->GetBaseFrame(), 12 + 4 * i);
      EXPECT_EQ(assign.GetConnectors()[size_t(i)]->IsMacro(), i >= 6);
    }
    RoutingHelper& routing = *main->GetRoutingHelper();
    EXPECT_EQ(routing.GetSources().size(), size_t(kSourceCount));
    EXPECT_EQ(routing.GetDestinations().size(), size_t(kDestinationCount));
    EXPECT_EQ(routing.GetIndicators().size(), size_t(kSourceCount));
    // The assignment line is the last child, drawn over everything.
    auto last = main->ChildrenEnd();
    --last;
    EXPECT_NE(dynamic_cast<ModLinePane*>(last->get()), nullptr);
    EXPECT_EQ(main->GetFrame(), h.root->GetLayoutRect(0, 0));
  }
}

TEST(OvraneMainPane, TabsSwitchPages) {
  EditorHarness h(kStereoVariant);
  auto* main = AdoptSubpane(
      *h.root, std::make_unique<MainPane>(Product().FindVariant(2), h.root.get(), h.proxies));
  h.root->routing = main->GetRoutingHelper();
  h.root->assign = main->GetModAssignHelper();
  auto visible = [&] {
    std::vector<bool> v;
    for (int p = 0; p < 3; ++p) v.push_back(main->GetPage(p)->IsVisible());
    return v;
  };
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(main->GetTabGroup()->GetSelected(), 0);
  const int order[] = {2, 1, 1, 0, 2};
  for (int n : order) {
    ButtonPane* tab = main->GetTabGroup()->GetButton(size_t(n));
    const QD::Rect r = tab->GetFrame() + tab->GetRootOffset();
    const QD::Point p(int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
    h.root->MouseMove(p, false);
    h.root->MouseDown(p, ModifierKeys::Modifiers());
    h.root->MouseUp(p, ModifierKeys::Modifiers());
    std::vector<bool> expected(3, false);
    expected[size_t(n)] = true;
    EXPECT_EQ(visible(), expected) << "tab " << n;
  }
}

TEST(OvraneMainPane, LightsFollowTheReadBacksOnTheIdleTick) {
  EditorHarness h(kMonoToStereoVariant);
  auto* main = AdoptSubpane(
      *h.root, std::make_unique<MainPane>(Product().FindVariant(1), h.root.get(), h.proxies));
  EnvelopePane& env = *main->GetEnvelopePane();
  PatternStepsPane& steps = *main->GetPatternPane()->GetSteps();
  struct Case {
    double gate, stage1, finished1, stage2, finished2, step;
    int lamp;      // trigger lamp frame
    int letter1;   // lit letter of envelope 1, -1 none
    int letter2;   // of envelope 2
    int stepLamp;  // lit step, -1 none
  };
  const Case cases[] = {
      {1, 2, 0, 3, 0, 1, 0, 0, 1, 0},     // attack and decay; the first step
      {1, 4, 0, 5, 0, 16, 0, 2, 3, 15},   // sustain and release; the last step
      {0, 5, 1, 0, 0, 5, 1, -1, -1, 4},   // finished, idle: no letter
      {0, 1, 0, 6, 0, 0, 1, -1, -1, -1},  // below the letters, beyond them; no step yet
      {1, 3, 0, 2, 1, 17, 0, 1, -1, -1},  // a step past the sixteen lights nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    h.host.values[param::kTriggered] = c.gate;
    h.host.values[param::kEnvelope1Stage] = c.stage1;
    h.host.values[param::kEnvelope1Finished] = c.finished1;
    h.host.values[param::kEnvelope2Stage] = c.stage2;
    h.host.values[param::kEnvelope2Finished] = c.finished2;
    h.host.values[param::kCurrentPatternStep] = c.step;
    // A page ticks only while it shows.
    main->GetTabSwitcher()->Show(0);
    h.root->Idle();
    EXPECT_EQ(env.GetTriggerLamp()->GetFrameIndex(), c.lamp);
    for (int letter = 0; letter < 4; ++letter) {
      EXPECT_EQ(env.GetStage(letter)->GetHighlight(0)->IsVisible(), letter == c.letter1) << letter;
      EXPECT_EQ(env.GetStage(letter)->GetHighlight(1)->IsVisible(), letter == c.letter2) << letter;
    }
    main->GetTabSwitcher()->Show(2);
    h.root->Idle();
    EXPECT_EQ(steps.GetCurrentStep(), c.stepLamp);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(steps.GetStep(i)->GetLamp()->IsVisible(), i == c.stepLamp) << i;
  }
  // While another page shows, the lamps hold; they catch up on return.
  h.host.values[param::kCurrentPatternStep] = 3;
  h.root->Idle();
  EXPECT_EQ(steps.GetCurrentStep(), 2);
  main->GetTabSwitcher()->Show(0);
  h.host.values[param::kCurrentPatternStep] = 7;
  h.root->Idle();
  EXPECT_EQ(steps.GetCurrentStep(), 2);
  main->GetTabSwitcher()->Show(2);
  h.root->Idle();
  EXPECT_EQ(steps.GetCurrentStep(), 6);
}

TEST(OvraneMainPane, StepCountEnablesSteps) {
  EditorHarness h(kMonoVariant);
  auto* main = AdoptSubpane(
      *h.root, std::make_unique<MainPane>(Product().FindVariant(0), h.root.get(), h.proxies));
  PatternStepsPane& steps = *main->GetPatternPane()->GetSteps();
  for (double count : {0.0, 7.0, 15.0}) {
    h.HostSets(param::kNumPatternSteps, count);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(steps.GetStep(i)->GetButton()->IsEnabled(), i <= count) << count << " " << i;
  }
}
