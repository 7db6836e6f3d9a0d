// The arpeggiator's panel over the real synthesizer: steps on the bits of the pattern, the
// length enabling steps, the step row's menu inverting and reversing the pattern, the menus
// and value boxes, and the panel drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotPanesFixture.h"
#include "qz7/editor/ArpeggiatorPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/SharedMenus.h"
#include "win/Menus.h"

namespace qz7::test {
namespace {

// The panel at the window's origin, as the bundle's layout places its parts: the length bar
// over the sixteen steps, the menus below, the value boxes and hold on the right.
constexpr int kRowLeft = 8, kRowTop = 30, kBarTop = 23;

class Arpeggiator : public SlotPanesBase {
 protected:
  void SetUp() override {
    SlotPanesBase::SetUp();
    const int s = ArpeggiatorPane::kLayoutSet;
    ASSERT_EQ(layout.GetLayoutRect(s, 1002), R(kRowTop, kRowLeft, kRowTop + 13, kRowLeft + 128));
    ASSERT_EQ(layout.GetLayoutRect(s, 1003), R(kBarTop, kRowLeft, kBarTop + 5, kRowLeft + 128));
    auto panel = std::make_unique<Panel>();
    plate = root->Adopt(std::move(panel), R(0, 0, 80, 258));
    arp =
        AddOwned(*plate, std::make_unique<ArpeggiatorPane>(nullptr, Table(), &layout, kernel.get()),
                 R(0, 0, 80, 258));
  }
  int Shown() const {
    int bits = 0;
    for (size_t i = 0; i < 16; ++i) bits |= arp->GetStep(i)->GetState() << i;
    return bits;
  }
  // A press, or a click, in the middle of rectangle `id` of the pane's set.
  void PressIn(int id) {
    const QD::Rect r = layout.GetLayoutRect(ArpeggiatorPane::kLayoutSet, id);
    Press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickIn(int id) {
    const QD::Rect r = layout.GetLayoutRect(ArpeggiatorPane::kLayoutSet, id);
    Drag((r.left + r.right) / 2, (r.top + r.bottom) / 2, {});
  }
  // The middle of step i in the window.
  static int StepX(int i) { return kRowLeft + 8 * i + 4; }
  static int StepY() { return kRowTop + 6; }

  Panel* plate = nullptr;
  ArpeggiatorPane* arp = nullptr;
};

TEST_F(Arpeggiator, StepsShowAndSetTheBitsOfThePattern) {
  for (size_t i = 0; i < 16; ++i)
    EXPECT_EQ(arp->GetStep(i)->GetFrame(), R(0, 8 * i, 13, 8 * i + 8));
  EXPECT_EQ(arp->GetStepRow()->GetFrame(), R(kRowTop, kRowLeft, kRowTop + 13, kRowLeft + 128));
  for (int pattern : {0xDDDD, 0x0001, 0x8000, 0xFFFF, 0x2525}) {
    Edit(ArpeggiatorPane::kPattern, pattern);
    EXPECT_EQ(Shown(), pattern) << std::hex << pattern;
  }
  Edit(ArpeggiatorPane::kPattern, 0xDDDD);
  Drag(StepX(1), StepY(), {});  // step 2 was off
  EXPECT_EQ(Int(ArpeggiatorPane::kPattern), 0xDDDF);
  Drag(StepX(15), StepY(), {});  // the last one was on
  EXPECT_EQ(Int(ArpeggiatorPane::kPattern), 0x5DDF);
  // A glide from step 6 (off) over 7 and 8 turns the run on.
  Edit(ArpeggiatorPane::kPattern, 0x0001);
  Drag(StepX(5), StepY(), {{StepX(6), StepY()}, {StepX(7), StepY()}});
  EXPECT_EQ(Int(ArpeggiatorPane::kPattern), 0x00E1);
  EXPECT_EQ(Shown(), 0x00E1);
}

TEST_F(Arpeggiator, TheLengthEnablesTheStepsItCovers) {
  Edit(ArpeggiatorPane::kPattern, 0xFFFF);
  for (int n : {1, 5, 16, 9}) {
    Edit(ArpeggiatorPane::kLength, n);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(arp->GetStep(i)->IsEnabled(), i < n) << n << " " << i;
    EXPECT_EQ(arp->GetLengthSlider()->GetValue(), n);
    // Steps beyond it keep their bits.
    EXPECT_EQ(Shown(), 0xFFFF);
  }
  // Length 9: a press on step 12 does nothing, on step 3 it clears the bit.
  Drag(StepX(11), StepY(), {});
  EXPECT_EQ(Int(ArpeggiatorPane::kPattern), 0xFFFF);
  Drag(StepX(2), StepY(), {});
  EXPECT_EQ(Int(ArpeggiatorPane::kPattern), 0xFFFB);
  // The bar sets the length where it is pressed: over step 4, then dragged to step 14.
  Drag(StepX(3), kBarTop + 2, {});
  EXPECT_EQ(Int(ArpeggiatorPane::kLength), 4);
  EXPECT_TRUE(arp->GetStep(3)->IsEnabled());
  EXPECT_FALSE(arp->GetStep(4)->IsEnabled());
  Drag(StepX(3), kBarTop + 2, {{StepX(13), kBarTop + 2}});
  EXPECT_EQ(Int(ArpeggiatorPane::kLength), 14);
  EXPECT_TRUE(arp->GetStep(13)->IsEnabled());
  EXPECT_FALSE(arp->GetStep(14)->IsEnabled());
}

TEST_F(Arpeggiator, ThePatternMenuInvertsAndReversesWithinTheLength) {
  // What the pattern property itself keeps of 0, which lies below its range.
  Edit(ArpeggiatorPane::kPattern, 0);
  const int keptOfZero = Int(ArpeggiatorPane::kPattern);
  ASSERT_NE(keptOfZero, 0xFFFF);
  const struct {
    int pattern, length, tag, result;
  } cases[] = {
      {0xDDDD, 16, 0, 0x2222},     {0xDDDD, 16, 1, 0xBBBB}, {0xDDDD, 8, 1, 0xDDBB},
      {0x0001, 4, 1, 0x0008},      {0x1234, 1, 1, 0x1234},  {0x0001, 16, 0, 0xFFFE},
      {0xFFFF, 16, 0, keptOfZero},  // inverting gives 0: the property's range decides
      {0xDDDD, 16, 7, 0xDDDD},      // no such item
  };
  for (const auto& c : cases) {
    Edit(ArpeggiatorPane::kPattern, c.pattern);
    Edit(ArpeggiatorPane::kLength, c.length);
    vexahost::HostModel::Get().ClearRampEdits();
    std::shared_ptr<Menu> menu;
    arp->GetPatternMenu()->GetMenu(menu);
    arp->GetPatternMenu()->Perform(c.tag);
    EXPECT_EQ(Int(ArpeggiatorPane::kPattern), c.result) << std::hex << c.pattern << " " << c.tag;
    EXPECT_EQ(Shown(), c.result) << std::hex << c.pattern << " " << c.tag;
    ExpectEdits(ArpeggiatorPane::kPattern, c.result != c.pattern);
  }
  // The step row's context menu: the same two items, both offered, whatever the pattern.
  for (int pattern : {0xFFFF, 0xFFFE}) {
    Edit(ArpeggiatorPane::kPattern, pattern);
    for (int twice = 0; twice < 2; ++twice) {
      PluginSubpane::SharedContextMenu()->Clear();
      ASSERT_TRUE(arp->GetStepRow()->BuildContextMenu());
      const Menu& shared = *PluginSubpane::SharedContextMenu();
      ASSERT_EQ(Labels(shared), (std::vector<std::string>{"Invert pattern", "Reverse pattern"}));
      EXPECT_TRUE(shared.IsItemEnabled(0));
      EXPECT_TRUE(shared.IsItemEnabled(1));
    }
  }
}

TEST_F(Arpeggiator, MenusBoxesAndButtonsBindTheirProperties) {
  EXPECT_EQ(Labels(*GetArpeggiatorParamMenu1()),
            (std::vector<std::string>{"Up", "Down", "Up/Down", "As Played"}));
  EXPECT_EQ(Labels(*GetArpeggiatorParamMenu2()),
            (std::vector<std::string>{"Normal", "+1 octaves", "+2 octaves", "+3 octaves"}));
  EXPECT_EQ(arp->GetSpeedMenu()->GetMenu(), GetNoteValueMenu());
  // Speed: the menu's rows are grouped, so row and note value differ.
  const struct { int value, row; } speeds[] = {{12, 4}, {0, 0}, {1, 11}, {23, 9}, {20, 25}};
  for (const auto& s : speeds) {
    Edit(ArpeggiatorPane::kSpeed, s.value);
    EXPECT_EQ(GetSelectedValue(*arp->GetSpeedMenu()), s.row) << s.value;
  }
  win::QueuePopupMenuScript({{}, 12});  // "16th Triplet"
  PressIn(1001);
  EXPECT_EQ(Int(ArpeggiatorPane::kSpeed), 4);
  EXPECT_EQ(Narrow(arp->GetSpeedMenu()->GetMenu()->GetItem(12)->GetLabel()), "16th Triplet");
  Edit(ArpeggiatorPane::kDirection, 2);
  Edit(ArpeggiatorPane::kRange, 3);
  EXPECT_EQ(GetSelectedValue(*arp->GetDirectionMenu()), 2);
  EXPECT_EQ(GetSelectedValue(*arp->GetRangeMenu()), 3);
  win::QueuePopupMenuScript({{}, 1});
  PressIn(1007);  // direction: "Down"
  EXPECT_EQ(Int(ArpeggiatorPane::kDirection), 1);
  Edit(ArpeggiatorPane::kDuration, 40);
  Edit(ArpeggiatorPane::kSwing, -25);
  EXPECT_EQ(Narrow(arp->GetDurationBox()->GetText()), "40");
  EXPECT_EQ(Narrow(arp->GetSwingBox()->GetText()), "-25");
  Edit(ArpeggiatorPane::kEnable, 0);
  Edit(ArpeggiatorPane::kHold, 0);
  ClickIn(1000);  // on/off
  ClickIn(1008);  // hold
  EXPECT_EQ(Int(ArpeggiatorPane::kEnable), 1);
  EXPECT_EQ(Int(ArpeggiatorPane::kHold), 1);
  EXPECT_EQ(arp->GetHoldButton()->GetState(), 1);
}

TEST_F(Arpeggiator, DrawsAsPartOfTheInstrument) {
  Edit(ArpeggiatorPane::kEnable, 1);
  Edit(ArpeggiatorPane::kPattern, 0xDDDD);
  Edit(ArpeggiatorPane::kLength, 12);
  Edit(ArpeggiatorPane::kHold, 1);
  const Shot shot = DrawPanel(*plate, "qz7_arpeggiator.png");
  // Amber on a lit step within the length, none on an unlit one; dimmer beyond the length.
  auto red = [&shot](int i) { return static_cast<int>(shot.Red(StepX(i), StepY() + 2)); };
  EXPECT_GT(red(0), 200);   // bit 0 on
  EXPECT_LT(red(1), 100);   // bit 1 off
  EXPECT_LT(red(12), 200);  // bit 12 on, beyond the length
  EXPECT_GT(red(12), red(1));
  // The bar is lit up to step 12 and dark from step 13.
  auto blue = [&shot](int i) { return static_cast<int>(shot.Blue(StepX(i), kBarTop + 2)); };
  EXPECT_GT(blue(11), 150);
  EXPECT_LT(blue(12), 80);
}

}  // namespace
}  // namespace qz7::test
