// The mods view over the real synthesizer: its children at their rectangles in the order the
// view builds them, the read-out counting the sounding notes, and the source editors' controls
// on their properties (sequencer steps, lengths, speeds as note values, the sample and hold
// sync, the quantizer's pitches); the view drawn to a picture.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "PanesFixture.h"
#include "gui/controls/IconPane.h"
#include "qz7/editor/ArpeggiatorPane.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/FXOrder.h"
#include "qz7/editor/ModSourcePanes.h"
#include "qz7/editor/ModulationPanes.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "win/Menus.h"
#include "win/Window.h"

using namespace qz7;
using qz7::test::Narrow;
using qz7::test::R;

class ModsView : public qz7::test::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    // The view is wider and taller than the test window's default.
    win::MoveWindow(window, 0, 0, 1010, 630, 0);
    root->SetFrame(R(0, 0, 630, 1010));
    mods = root->Adopt(std::make_unique<ModsPane>(root.get(), Table(), &layout, kernel.get()),
                       layout.GetLayoutRect(ModsPane::kLayoutSet, ModsPane::kFrameRect));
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
                  {ModsPane::kEnvFollowerRect, typeid(EnvFollowerPane)},
                  {ModsPane::kArpeggiatorRect, typeid(ArpeggiatorPane)}};
  ASSERT_EQ(mods->ChildCount(), 1 + std::size(children));
  auto it = mods->ChildrenBegin();
  EXPECT_EQ(typeid(**it), typeid(IconPane));  // the background first
  EXPECT_EQ((*it)->GetFrame(), R(0, 0, 620, 1004));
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
  EXPECT_EQ(shot.width, 1004);
}
