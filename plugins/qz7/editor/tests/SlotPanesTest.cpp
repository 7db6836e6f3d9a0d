// The effect slots over the real synthesizer: the mode shows one panel per slot, chosen from
// the menu or the host; the power buttons; the phaser and reverb knobs; the effects area
// drawn to pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SlotPanesFixture.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/EffectSlots.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/VoicePanes.h"
#include "win/Menus.h"
#include "win/Window.h"

namespace qz7::test {
namespace {

class SlotPanes : public SlotPanesBase {
 protected:
  void SetUp() override {
    SlotPanesBase::SetUp();
    // The effects area is wider than the test window's default.
    win::MoveWindow(window, 0, 0, 1100, 400, 0);
    settings = std::make_unique<SettingsPane>(Table(), &layout, kernel.get());
  }
  void TearDown() override {
    root.reset();
    settings.reset();
    SlotPanesBase::TearDown();
  }
  EffectsPane* Make() {
    return root->Adopt(
        std::make_unique<EffectsPane>(settings.get(), Table(), &layout, kernel.get()),
        layout.GetLayoutRect(EffectsPane::kLayoutSet, 100));
  }
  // Rectangle `id` of slot n's set (1 or 2) in the window: the effects area at the origin.
  QD::Rect InSlot(int n, int id) {
    const QD::Rect slot = layout.GetLayoutRect(EffectsPane::kLayoutSet, 100 + n);
    const QD::Rect r =
        layout.GetLayoutRect(n == 1 ? Effect1Pane::kLayoutSet : Effect2Pane::kLayoutSet, id);
    return R(slot.top + r.top, slot.left + r.left, slot.top + r.bottom, slot.left + r.right);
  }
  // A press, or a press and release, in the middle of that rectangle.
  void PressIn(int n, int id) {
    const QD::Rect r = InSlot(n, id);
    Press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickIn(int n, int id) {
    const QD::Rect r = InSlot(n, id);
    Drag((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
  }
  static std::vector<bool> Visible(const EffectSlotPane& slot) {
    std::vector<bool> out;
    for (size_t i = 0; i < slot.GetPanelCount(); ++i) out.push_back(slot.GetPanel(i)->IsVisible());
    return out;
  }

  std::unique_ptr<SettingsPane> settings;
};

TEST_F(SlotPanes, EachSlotShowsThePanelOfItsModeAlone) {
  EffectsPane* fx = Make();
  Effect1Pane* one = fx->GetSlot1();
  Effect2Pane* two = fx->GetSlot2();
  ASSERT_EQ(one->GetPanelCount(), 3u);
  ASSERT_EQ(two->GetPanelCount(), 2u);
  EXPECT_NE(dynamic_cast<ChorusPane*>(one->GetPanel(0)), nullptr);
  EXPECT_NE(dynamic_cast<FlangerPane*>(one->GetPanel(1)), nullptr);
  EXPECT_NE(dynamic_cast<PhaserPane*>(one->GetPanel(2)), nullptr);
  EXPECT_NE(dynamic_cast<DelayPane*>(two->GetPanel(0)), nullptr);
  EXPECT_NE(dynamic_cast<ReverbPane*>(two->GetPanel(1)), nullptr);
  // Every panel lies over the whole slot.
  const QD::Rect whole = layout.GetLayoutRect(Effect1Pane::kLayoutSet, 100);
  EXPECT_EQ(whole.top, 0);
  EXPECT_EQ(whole.left, 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(one->GetPanel(i)->GetFrame(), whole);
  EXPECT_EQ(two->GetFrame(), layout.GetLayoutRect(EffectsPane::kLayoutSet, 102));
  EXPECT_EQ(two->GetFrame().left, one->GetFrame().right);

  const struct {
    int32_t id;
    int value;
    std::vector<bool> slot1, slot2;
  } cases[] = {
      {Effect1Pane::kMode, 2, {false, false, true}, {true, false}},
      {Effect2Pane::kMode, 1, {false, false, true}, {false, true}},
      {Effect1Pane::kMode, 1, {false, true, false}, {false, true}},
      {Effect1Pane::kMode, 0, {true, false, false}, {false, true}},
      {Effect2Pane::kMode, 0, {true, false, false}, {true, false}},
  };
  for (const auto& c : cases) {
    Edit(c.id, c.value);
    EXPECT_EQ(Visible(*one), c.slot1) << c.id << "=" << c.value;
    EXPECT_EQ(Visible(*two), c.slot2) << c.id << "=" << c.value;
    const EffectSlotPane* slot =
        c.id == Effect1Pane::kMode ? static_cast<EffectSlotPane*>(one) : two;
    EXPECT_EQ(GetSelectedValue(*slot->GetModeMenu()), c.value);
  }

  // From the menus: the phaser in slot 1, the reverb in slot 2.
  win::QueuePopupMenuScript({{}, 2});
  PressIn(1, 201);
  EXPECT_EQ(Int(Effect1Pane::kMode), 2);
  EXPECT_EQ(Visible(*one), (std::vector<bool>{false, false, true}));
  win::QueuePopupMenuScript({{}, 1});
  PressIn(2, 201);
  EXPECT_EQ(Int(Effect2Pane::kMode), 1);
  EXPECT_EQ(Visible(*two), (std::vector<bool>{false, true}));
  EXPECT_EQ(Int(Effect1Pane::kMode), 2);
}

TEST_F(SlotPanes, PowerButtonsSwitchTheirSlotAndLeaveThePanelShown) {
  EffectsPane* fx = Make();
  Edit(Effect1Pane::kEnable, 0);
  Edit(Effect2Pane::kEnable, 1);
  EXPECT_EQ(fx->GetSlot1()->GetPowerButton()->GetState(), 0);
  EXPECT_EQ(fx->GetSlot2()->GetPowerButton()->GetState(), 1);
  Edit(Effect1Pane::kMode, 1);
  ClickIn(1, 200);  // a click on slot 1's button
  EXPECT_EQ(Int(Effect1Pane::kEnable), 1);
  EXPECT_EQ(Int(Effect2Pane::kEnable), 1);
  ClickIn(2, 200);  // slot 2's button
  EXPECT_EQ(Int(Effect2Pane::kEnable), 0);
  EXPECT_EQ(Int(Effect1Pane::kEnable), 1);
  // Off, the slot's panel stays visible and its knobs usable.
  EXPECT_TRUE(fx->GetSlot2()->GetPanel(0)->IsVisible());
  EXPECT_TRUE(fx->GetSlot2()->GetPanel(0)->IsEnabled());
  ClickIn(1, 200);
  EXPECT_EQ(Int(Effect1Pane::kEnable), 0);
  EXPECT_TRUE(fx->GetSlot1()->GetPanel(1)->IsVisible());
}

TEST_F(SlotPanes, ModeMenusAreSharedAndListTheModes) {
  EXPECT_EQ(Labels(*GetEffect1ModeMenu()),
            (std::vector<std::string>{"Chorus", "Flanger", "Phaser"}));
  EXPECT_EQ(Labels(*GetEffect2ModeMenu()), (std::vector<std::string>{"Delay", "Reverb"}));
  EffectsPane* a = Make();
  auto b = std::make_unique<EffectsPane>(settings.get(), Table(), &layout, kernel.get());
  EXPECT_EQ(a->GetSlot1()->GetModeMenu()->GetMenu(), b->GetSlot1()->GetModeMenu()->GetMenu());
  EXPECT_EQ(b->GetSlot2()->GetModeMenu()->GetMenu(), GetEffect2ModeMenu());
  EXPECT_EQ(GetEffect1ModeMenu()->Count(), 3);
}

TEST_F(SlotPanes, PhaserAndReverbKnobsBindTheirPropertiesAndSlots) {
  PhaserPane phaser(settings.get(), Table(), &layout, kernel.get());
  ReverbPane reverb(settings.get(), Table(), &layout, kernel.get());
  Typed<int32_t>(ModulatedPane::kModulatorSelection).SetValue(5, 0, nullptr);
  // Property, its amount block's first slot, and where its knob sits.
  const struct {
    EffectKnobsPane* pane;
    size_t knob;
    int32_t id, amounts, item;
  } cases[] = {
      {&phaser, 0, 1923, 16940, 100}, {&phaser, 1, 1925, 16972, 101},
      {&phaser, 2, 1924, 16956, 102}, {&phaser, 3, 1926, 16988, 103},
      {&reverb, 0, 1937, 17020, 101}, {&reverb, 1, 1936, 17004, 102},
      {&reverb, 2, 1938, 17036, 103}, {&reverb, 3, 1939, 17052, 104},
  };
  for (const auto& c : cases) {
    ModulatedValuePane* knob = c.pane->GetKnob(c.knob);
    EXPECT_EQ(knob->GetBaseParameter()->GetID(), c.id);
    EXPECT_TRUE(knob->GetValueMux()->IsParameter(Table().Find(c.amounts + 5))) << c.id;
    EXPECT_TRUE(knob->GetEnabledMux()->IsParameter(Table().Find(c.amounts - 8000 + 5))) << c.id;
    EXPECT_EQ(knob->GetFrame(), layout.GetLayoutRect(EffectKnobsPane::kLayoutSet, c.item));
  }
}

// Each cell of the delay's filter-mode menu shows the curve of the mode it writes, by the
// mode's own name: Highpass at the top left, Lowpass below it.
TEST_F(SlotPanes, DelayFilterMenuShowsTheCurveOfEachMode) {
  DelayPane* delay =
      root->Adopt(std::make_unique<DelayPane>(settings.get(), Table(), &layout, kernel.get()),
                  layout.GetLayoutRect(Effect2Pane::kLayoutSet, 100));
  Edit(DelayPane::kFilterMode, 0);
  const Shot shot = DrawPanel(*delay, "qz7_delay_filter_modes.png");
  const IconMenuPane& menu = *delay->GetFilterMenu();
  // Mean row of the grey curve in a column; lower is higher on the screen.
  auto rowAt = [&shot](int x, const QD::Rect& cell) {
    double sum = 0;
    int n = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      if (shot.Red(x, y) > 140 && shot.Green(x, y) > 140 && shot.Blue(x, y) > 140) sum += y, ++n;
    return n ? sum / n : -1.0;
  };
  const std::vector<std::string> names = Labels(*MakeParameterValueMenu(DelayPane::kFilterMode));
  ASSERT_EQ(names, (std::vector<std::string>{"Lowpass", "Bandpass", "Notch", "Highpass"}));
  for (int mode = 0; mode < 4; ++mode) {
    const QD::Rect cell = menu.CellRect(mode);
    const int w = cell.Width();
    const double left = rowAt(cell.left + w / 5, cell), middle = rowAt(cell.left + w / 2, cell),
                 right = rowAt(cell.right - 1 - w / 5, cell);
    ASSERT_GE(std::min({left, middle, right}), 0.0) << names[mode];
    const std::string& name = names[static_cast<size_t>(mode)];
    if (name == "Lowpass") {
      EXPECT_LT(left + 3, right) << name;
    } else if (name == "Highpass") {
      EXPECT_GT(left, right + 3) << name;
    } else if (name == "Bandpass") {
      EXPECT_LT(middle + 3, std::min(left, right)) << name;
    } else if (name == "Notch") {
      EXPECT_GT(middle, std::max(left, right) + 3) << name;
    }
  }
  const QD::Rect topLeft = menu.CellRect(3);
  EXPECT_EQ(topLeft.left, menu.GetFrame().left);
  EXPECT_EQ(topLeft.top, menu.GetFrame().top);
}

// The effects area with the bundle's artwork, in two mode pairs.
TEST_F(SlotPanes, EffectsAreaDrawsAsPartOfTheInstrument) {
  EffectsPane* fx = Make();
  Edit(Effect1Pane::kEnable, 1);
  Edit(Effect2Pane::kEnable, 0);
  const struct {
    int mode1, mode2;
    const char* file;
  } shots[] = {{2, 0, "qz7_effects_phaser_delay.png"}, {0, 1, "qz7_effects_chorus_reverb.png"}};
  for (const auto& s : shots) {
    Edit(Effect1Pane::kMode, s.mode1);
    Edit(Effect2Pane::kMode, s.mode2);
    const Shot shot = DrawPanel(*fx, s.file);
    // Slot 1's power glyph is lit green, slot 2's is not.
    auto greenIn = [&shot](const QD::Rect& r) {
      int n = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          if (shot.Green(x, y) > 150 && shot.Red(x, y) < 120) ++n;
      return n;
    };
    EXPECT_GT(greenIn(InSlot(1, 200)), 0) << s.file;
    EXPECT_EQ(greenIn(InSlot(2, 200)), 0) << s.file;
  }
}

}  // namespace
}  // namespace qz7::test
