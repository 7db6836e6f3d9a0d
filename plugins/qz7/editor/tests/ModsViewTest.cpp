// The mods view over the real synthesizer: its children at their rectangles in the order the
// view builds them, the read-out counting the sounding notes, and the source editors' controls
// on their properties (sequencer steps, lengths, speeds as note values, the sample and hold
// sync, the quantizer's pitches); the view drawn to a picture.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "PanelArt.h"
#include "PanesFixture.h"
#include "gui/controls/IconPane.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/FXOrder.h"
#include "qz7/editor/ModSourcePanes.h"
#include "qz7/editor/ModulationPanes.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "win/Menus.h"

using namespace qz7;
using qz7::test::Narrow;
using qz7::test::R;

namespace {

// Three columns on the 620 x 330 background: the pattern gate and the two sequencers; the
// transform, the lag and sample and hold; the read-out, the quantizer and the follower.
void SetModsLayout(qz7::test::FakeLayout& layout) {
  qz7::test::SetControlLayouts(layout);
  const int s = ModsPane::kLayoutSet;
  layout.Set(s, ModsPane::kFrameRect, R(0, 0, 330, 620));
  layout.Set(s, ModsPane::kPatternGateRect, R(8, 10, 48, 250));
  layout.Set(s, ModsPane::kTriggerSeqRect, R(54, 10, 150, 250));
  layout.Set(s, ModsPane::kPatternSeqRect, R(156, 10, 322, 250));
  layout.Set(s, ModsPane::kTransformRect, R(8, 262, 78, 402));
  layout.Set(s, ModsPane::kLagRect, R(84, 262, 184, 402));
  layout.Set(s, ModsPane::kSampleAndHoldRect, R(190, 262, 290, 402));
  layout.Set(s, ModsPane::kReadoutRect, R(8, 414, 84, 610));
  layout.Set(s, ModsPane::kQuantizerRect, R(90, 414, 190, 610));
  layout.Set(s, ModsPane::kEnvFollowerRect, R(196, 414, 322, 610));

  layout.Set(PatternGatePane::kLayoutSet, PatternGatePane::kOrderRect, R(18, 50, 34, 188));
  for (int i = 0; i < 3; ++i)
    layout.Set(FXOrderPane::kLayoutSet, 1000 + i, R(1, 1 + 46 * i, 15, 45 + 46 * i));

  const auto sequencer = [&layout](int set) {
    layout.Set(set, 100, R(0, 0, 14, 240));
    layout.Set(set, 101, R(22, 4, 36, 104));
    layout.Set(set, 102, R(38, 4, 48, 104));
  };
  sequencer(TriggerSeqPane::kLayoutSet);
  for (int i = 0; i < 3; ++i)
    layout.Set(TriggerSeqPane::kLayoutSet, 103 + i, R(16, 110 + 44 * i, 64, 150 + 44 * i));
  for (int i = 0; i < 16; ++i)
    layout.Set(TriggerSeqPane::kLayoutSet, 2000 + i, R(72, 8 + 14 * i, 85, 16 + 14 * i));
  sequencer(PatternSeqPane::kLayoutSet);
  for (int i = 0; i < 2; ++i)
    layout.Set(PatternSeqPane::kLayoutSet, 103 + i, R(16, 110 + 44 * i, 64, 150 + 44 * i));
  for (int i = 0; i < 16; ++i)
    layout.Set(PatternSeqPane::kLayoutSet, 2000 + i, R(72, 6 + 14 * i, 158, 18 + 14 * i));
  layout.Set(PatternSeqPane::kStepLayoutSet, 100, R(0, 0, 86, 12));
  layout.Set(PatternSeqPane::kStepLayoutSet, 1000, R(0, 0, 86, 12));
  layout.Set(PatternSeqPane::kStepLayoutSet, 3000, R(86, 0, 86, 12));

  layout.Set(TransformPane::kLayoutSet, 100, R(0, 0, 14, 140));
  layout.Set(TransformPane::kLayoutSet, 101, R(18, 20, 66, 60));
  layout.Set(TransformPane::kLayoutSet, 102, R(18, 80, 66, 120));

  layout.Set(LagPane::kLayoutSet, 100, R(0, 4, 14, 136));
  layout.Set(LagPane::kLayoutSet, 101, R(22, 10, 52, 130));
  layout.Set(LagPane::kLayoutSet, 102, R(60, 10, 90, 130));

  layout.Set(SampleAndHoldPane::kLayoutSet, 100, R(0, 0, 14, 140));
  layout.Set(SampleAndHoldPane::kLayoutSet, 101, R(24, 55, 36, 85));
  layout.Set(SampleAndHoldPane::kLayoutSet, 102, R(50, 10, 80, 130));

  layout.Set(QuantizerPane::kLayoutSet, 100, R(0, 0, 14, 196));
  for (int i = 0; i < 12; ++i) {
    layout.Set(QuantizerPane::kLayoutSet, 2000 + i, R(22, 14 + 14 * i, 35, 22 + 14 * i));
    layout.Set(QuantizerPane::kLayoutSet, 2100 + i, R(37, 10 + 14 * i, 46, 26 + 14 * i));
  }
  layout.Set(QuantizerPane::kLayoutSet, 101, R(50, 24, 98, 64));
  layout.Set(QuantizerPane::kLayoutSet, 102, R(58, 84, 72, 184));
  layout.Set(QuantizerPane::kLayoutSet, 103, R(74, 84, 84, 184));

  const int f = EnvFollowerPane::kLayoutSet;
  layout.Set(f, 3000, R(0, 0, 14, 196));
  layout.Set(f, 3001, R(20, 6, 30, 40));
  layout.Set(f, 1000, R(18, 44, 32, 190));
  layout.Set(f, 100, R(48, 38, 78, 158));
  layout.Set(f, 101, R(86, 38, 116, 158));
}

}  // namespace

class ModsView : public qz7::test::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    SetModsLayout(layout);
    mods = root->Adopt(std::make_unique<ModsPane>(root.get(), Table(), &layout, kernel.get()),
                       R(0, 0, 330, 620));
  }
  // The window point of a rectangle's middle in a child's set.
  QD::Point Middle(int childRect, int set, int rect) {
    const QD::Rect c = layout.GetLayoutRect(ModsPane::kLayoutSet, childRect);
    const QD::Rect r = layout.GetLayoutRect(set, rect);
    const QD::Rect m = mods->GetFrame();
    return QD::Point(static_cast<int16_t>(m.top + c.top + (r.top + r.bottom) / 2),
                     static_cast<int16_t>(m.left + c.left + (r.left + r.right) / 2));
  }
  void Click(const QD::Point& p) { Drag(p.h, p.v, {}); }

  ModsPane* mods = nullptr;
};

// The view's children in the order it builds them, each at its rectangle of the view's set;
// the read-out counts the sounding notes on the idle tick.
TEST_F(ModsView, HoldsTheSourceEditorsAndCountsTheNotes) {
  const struct {
    int rect;
    const std::type_info& type;
  } children[] = {{ModsPane::kReadoutRect, typeid(ReadoutPane)},
                  {ModsPane::kPatternGateRect, typeid(PatternGatePane)},
                  {ModsPane::kTriggerSeqRect, typeid(TriggerSeqPane)},
                  {ModsPane::kPatternSeqRect, typeid(PatternSeqPane)},
                  {ModsPane::kTransformRect, typeid(TransformPane)},
                  {ModsPane::kLagRect, typeid(LagPane)},
                  {ModsPane::kSampleAndHoldRect, typeid(SampleAndHoldPane)},
                  {ModsPane::kQuantizerRect, typeid(QuantizerPane)},
                  {ModsPane::kEnvFollowerRect, typeid(EnvFollowerPane)}};
  ASSERT_EQ(mods->ChildCount(), 1 + std::size(children));
  auto it = mods->ChildrenBegin();
  EXPECT_EQ(typeid(**it), typeid(IconPane));  // the background first
  EXPECT_EQ((*it)->GetFrame(), R(0, 0, 330, 620));
  for (const auto& c : children) {
    ++it;
    EXPECT_EQ(typeid(**it), c.type) << c.rect;
    EXPECT_EQ((*it)->GetFrame(), layout.GetLayoutRect(ModsPane::kLayoutSet, c.rect)) << c.rect;
  }
  EXPECT_EQ(mods->GetOwner(), root.get());

  ReadoutPane& readout = *mods->GetReadoutPane();
  mods->Idle();
  EXPECT_EQ(Narrow(readout.NumberLine()->GetText()), "0");
  for (uint8_t key : {60, 64})
    kernel->GetGlue()->SendShortMIDI(0x90, key, 100, kernel->GetSamplePosition());
  RunBlocks(4);
  ASSERT_EQ(kernel->SoundingNoteCount(), 2);
  mods->Idle();
  EXPECT_EQ(Narrow(readout.NumberLine()->GetText()), "2");
  // The host's buses changed: the follower's menus show the properties again.
  Buses(4);
  Typed<int32_t>(EnvFollowerPane::kBusFormat).SetValue(0, 0, nullptr);
  Typed<int32_t>(EnvFollowerPane::kBusNumber).SetValue(3, 0, nullptr);
  MenuPane& menu = *mods->GetEnvFollowerPane()->GetBusFormatMenu();
  EXPECT_EQ(Narrow(menu.GetSelectedItemName()), "D");
  Buses(2);
  mods->RedrawBusMenus();
  EXPECT_EQ(Narrow(menu.GetSelectedItemName()), "none");
  Buses(0);
}

// The trigger sequencer's steps are the bits of its pattern; its length disables the steps
// past it; its speed menu shows and writes note values.
TEST_F(ModsView, TriggerSequencerStepsLengthAndSpeed) {
  TriggerSeqPane& seq = *mods->GetTriggerSeqPane();
  const int32_t pattern = Int(TriggerSeqPane::kPattern);
  ASSERT_EQ(pattern, 9509);  // 0x2525
  for (int i = 0; i < 16; ++i) EXPECT_EQ(seq.GetStep(i)->GetState(), (pattern >> i) & 1) << i;
  Click(Middle(ModsPane::kTriggerSeqRect, TriggerSeqPane::kLayoutSet, 2001));
  EXPECT_EQ(Int(TriggerSeqPane::kPattern), pattern | 2);
  Click(Middle(ModsPane::kTriggerSeqRect, TriggerSeqPane::kLayoutSet, 2000));
  EXPECT_EQ(Int(TriggerSeqPane::kPattern), (pattern | 2) & ~1);

  Edit(TriggerSeqPane::kLength, 5);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(seq.GetStep(i)->IsEnabled(), i < 5) << i;

  // 2 is the dotted 64th, the first of the dotted rows; the menu's row 11 is the 32nd triplet.
  Edit(TriggerSeqPane::kSpeed, 2);
  EXPECT_EQ(seq.GetSpeedMenu()->GetSelection(), (std::vector<int>{19}));
  win::QueuePopupMenuScript({{}, 11});
  const QD::Point menu = Middle(ModsPane::kTriggerSeqRect, TriggerSeqPane::kLayoutSet, 101);
  Press(menu.h, menu.v);
  EXPECT_EQ(Int(TriggerSeqPane::kSpeed), 1);
  EXPECT_EQ(Narrow(seq.GetSpeedMenu()->GetSelectedItemName()), "32nd Triplet");
}

// The pattern sequencer's sixteen sliders are its step levels in order, the ones past its
// length disabled; its speed menu follows the note value.
TEST_F(ModsView, PatternSequencerStepsAndLength) {
  PatternSeqPane& seq = *mods->GetPatternSeqPane();
  for (int i = 0; i < 16; ++i) {
    ASSERT_NE(seq.GetStep(i)->GetParameter(), nullptr);
    EXPECT_EQ(seq.GetStep(i)->GetParameter()->GetID(), PatternSeqPane::kFirstStep + i);
  }
  Edit(PatternSeqPane::kFirstStep + 3, -24);
  EXPECT_DOUBLE_EQ(seq.GetStep(3)->GetSlider()->GetValue(), -24.0);
  Edit(PatternSeqPane::kLength, 12);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(seq.GetStep(i)->IsEnabled(), i < 12) << i;
  Edit(PatternSeqPane::kSpeed, 21);  // "1 Bar"
  EXPECT_EQ(seq.GetSpeedMenu()->GetSelection(), (std::vector<int>{7}));
}

// Sample and hold shows its rate in hertz unsynced and as a note value synced; its switch
// writes the sync mode. The transform's knobs are its window.
TEST_F(ModsView, SampleAndHoldSyncAndTransform) {
  SampleAndHoldPane& snh = *mods->GetSampleAndHoldPane();
  ASSERT_EQ(Int(SampleAndHoldPane::kSyncMode), 0);
  EXPECT_TRUE(snh.GetRateSlider()->IsVisible());
  EXPECT_FALSE(snh.GetMensuralSlider()->IsVisible());
  EXPECT_EQ(snh.GetRateSlider()->GetParameter()->GetID(), 1118);
  EXPECT_EQ(snh.GetMensuralSlider()->GetParameter()->GetID(), 1119);
  Click(Middle(ModsPane::kSampleAndHoldRect, SampleAndHoldPane::kLayoutSet, 101));
  EXPECT_EQ(Int(SampleAndHoldPane::kSyncMode), 1);
  EXPECT_FALSE(snh.GetRateSlider()->IsVisible());
  EXPECT_TRUE(snh.GetMensuralSlider()->IsVisible());
  Edit(SampleAndHoldPane::kSyncMode, 0);
  EXPECT_TRUE(snh.GetRateSlider()->IsVisible());

  TransformPane& transform = *mods->GetTransformPane();
  EXPECT_EQ(transform.GetKnob(0)->GetParameter()->GetID(), 1116);
  EXPECT_EQ(transform.GetKnob(1)->GetParameter()->GetID(), 1117);
  EXPECT_DOUBLE_EQ(transform.GetKnob(0)->GetKnob()->GetValue(), -1.0);
  EXPECT_DOUBLE_EQ(transform.GetKnob(1)->GetKnob()->GetValue(), 1.0);
}

// The quantizer's switches are the bits of its pitches, C first: the default is the C major
// scale. A click switches one pitch; its mode menu lists the property's values.
TEST_F(ModsView, QuantizerPitchesAndMode) {
  QuantizerPane& q = *mods->GetQuantizerPane();
  mods->SetFrame(R(0, -380, 330, 240));  // the right-hand column inside the test window
  const bool major[12] = {true,  false, true,  false, true,  true,
                          false, true,  false, true,  false, true};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(q.GetPitch(i)->GetState() == 1, major[i]) << i;
  Click(Middle(ModsPane::kQuantizerRect, QuantizerPane::kLayoutSet, 2001));  // C#
  EXPECT_EQ(Int(QuantizerPane::kPitches), 2741 | 2);
  EXPECT_EQ(q.GetModeMenu()->GetMenu()->Count(), 2);
  Edit(QuantizerPane::kMode, 1);
  EXPECT_EQ(q.GetModeMenu()->GetSelection(), (std::vector<int>{1}));
}

TEST_F(ModsView, ViewDrawsAsAPicture) {
  Edit(TriggerSeqPane::kLength, 12);
  Edit(PatternSeqPane::kLength, 10);
  const int levels[16] = {0, 24, 48, 12, -12, -36, 60, 30, 6, -6, -18, 42, 0, 0, 0, 0};
  for (int i = 0; i < 16; ++i) Edit(PatternSeqPane::kFirstStep + i, levels[i]);
  Buses(4);
  Typed<int32_t>(EnvFollowerPane::kBusFormat).SetValue(1, 0, nullptr);
  Typed<int32_t>(EnvFollowerPane::kBusNumber).SetValue(2, 0, nullptr);
  mods->Idle();
  const Shot shot = qz7::test::DrawPanel(*mods, "qz7_mods_pane.png");
  EXPECT_EQ(shot.width, 620);
}
