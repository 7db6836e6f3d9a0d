// The effect slots over the real synthesizer: the mode shows one panel per slot, chosen from
// the menu or the host; the power buttons; the phaser and reverb knobs; the effects area
// drawn to pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanesFixture.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/EffectSlots.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/VoicePanes.h"
#include "win/Menus.h"

namespace qz7::test {
namespace {

std::string Narrow(const WideString& w) { return std::string(w.begin(), w.end()); }

QD::Rect R(int top, int left, int bottom, int right) {
  return QD::Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                  static_cast<int16_t>(bottom), static_cast<int16_t>(right));
}

std::vector<std::string> Labels(const Menu& menu) {
  std::vector<std::string> out;
  for (int i = 0; i < menu.Count(); ++i) out.push_back(Narrow(menu.GetItem(i)->GetLabel()));
  return out;
}

// The effects area as the bundle's background frames it: two slots of 310 x 110, the power
// button and mode menu at each slot's top left, the effect panels over the whole slot.
void SetEffectsLayout(FakeLayout& l) {
  l.Set(EffectsPane::kLayoutSet, 100, R(0, 0, 110, 620));
  l.Set(EffectsPane::kLayoutSet, 101, R(0, 0, 110, 310));
  l.Set(EffectsPane::kLayoutSet, 102, R(0, 310, 110, 620));
  for (int set : {Effect1Pane::kLayoutSet, Effect2Pane::kLayoutSet}) {
    l.Set(set, 100, R(0, 0, 110, 310));
    l.Set(set, 200, R(5, 8, 21, 24));
    l.Set(set, 201, R(7, 28, 19, 98));
  }
  // A knob: 34 x 34 dial over its caption.
  l.Set(1030, 100, R(0, 0, 46, 40));
  l.Set(1030, 1000, R(0, 3, 34, 37));
  l.Set(1030, 3000, R(35, 0, 45, 40));
  // Chorus, flanger and phaser use items 100-103, the reverb 101-104.
  for (int i = 0; i < 5; ++i)
    l.Set(EffectKnobsPane::kLayoutSet, 100 + i, R(42, 30 + 56 * i, 88, 70 + 56 * i));
  // The delay: times, feedback and mix on the left under the sync well, the feedback filter
  // on the right.
  const int d = DelayPane::kLayoutSet;
  l.Set(d, 3003, R(8, 104, 20, 184));
  l.Set(d, 204, R(26, 8, 42, 68));
  l.Set(d, 201, R(28, 10, 40, 40));
  l.Set(d, 202, R(31, 46, 37, 52));
  l.Set(d, 203, R(31, 56, 37, 62));
  l.Set(d, 100, R(50, 6, 96, 46));
  l.Set(d, 101, R(50, 50, 96, 90));
  l.Set(d, 102, R(50, 94, 96, 134));
  l.Set(d, 106, R(50, 138, 96, 178));
  l.Set(d, 3001, R(8, 190, 20, 304));
  l.Set(d, 4001, R(26, 194, 58, 240));
  l.Set(d, 4000, R(28, 196, 56, 238));
  l.Set(d, 3000, R(60, 194, 70, 240));
  l.Set(d, 103, R(18, 252, 64, 292));
  l.Set(d, 104, R(64, 208, 110, 248));
  l.Set(d, 105, R(64, 252, 110, 292));
  l.Set(d, 3002, R(76, 186, 86, 208));
  l.Set(SettingsPane::kLayoutSet, SettingsPane::kReadoutRect, R(0, 0, 60, 100));
}

class SlotPanes : public PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    SetEffectsLayout(layout);
    settings = std::make_unique<SettingsPane>(Table(), &layout, kernel.get());
  }
  void TearDown() override {
    root.reset();
    settings.reset();
    PanesTest::TearDown();
  }
  EffectsPane* Make() {
    return root->Adopt(
        std::make_unique<EffectsPane>(settings.get(), Table(), &layout, kernel.get()),
        R(0, 0, 110, 620));
  }
  int32_t Int(int32_t id) { return Typed<int32_t>(id).GetValue(); }
  // A host edit: the value, then the notice the editor's poll sends.
  void Edit(int32_t id, double v) {
    ScalarParameter* p = Table().Find(id);
    p->SetValueAsEditFromDouble(v);
    p->NotifyWithValue(0, nullptr);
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
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(one->GetPanel(i)->GetFrame(), R(0, 0, 110, 310));
  EXPECT_EQ(two->GetFrame(), R(0, 310, 110, 620));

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

  // From the menus: the phaser in slot 1, the reverb in slot 2 (each menu at x 28..98).
  win::QueuePopupMenuScript({{}, 2});
  Press(60, 12);
  EXPECT_EQ(Int(Effect1Pane::kMode), 2);
  EXPECT_EQ(Visible(*one), (std::vector<bool>{false, false, true}));
  win::QueuePopupMenuScript({{}, 1});
  Press(310 + 60, 12);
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
  Drag(16, 13, {});  // a click on slot 1's button
  EXPECT_EQ(Int(Effect1Pane::kEnable), 1);
  EXPECT_EQ(Int(Effect2Pane::kEnable), 1);
  Drag(310 + 16, 13, {});  // slot 2's button
  EXPECT_EQ(Int(Effect2Pane::kEnable), 0);
  EXPECT_EQ(Int(Effect1Pane::kEnable), 1);
  // Off, the slot's panel stays visible and its knobs usable.
  EXPECT_TRUE(fx->GetSlot2()->GetPanel(0)->IsVisible());
  EXPECT_TRUE(fx->GetSlot2()->GetPanel(0)->IsEnabled());
  Drag(16, 13, {});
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
    auto greenIn = [&shot](int left, int top) {
      int n = 0;
      for (int y = top; y < top + 16; ++y)
        for (int x = left; x < left + 16; ++x)
          if (shot.Green(x, y) > 150 && shot.Red(x, y) < 120) ++n;
      return n;
    };
    EXPECT_GT(greenIn(8, 5), 0) << s.file;
    EXPECT_EQ(greenIn(318, 5), 0) << s.file;
  }
}

}  // namespace
}  // namespace qz7::test
