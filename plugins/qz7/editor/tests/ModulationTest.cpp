// The modulation pane inside the settings view over the real synthesizer: the rows' bipolar
// rule and descriptions (and the read-out titled with them), the selection buttons, the
// source menu's controller sub-menu, the destination-disabling context menu against the
// engine's own routing, the level meter against the engine's modulator output; the note-value
// translator over a speed property; the pane drawn to a picture.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PanesFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/editor/LevelMeter.h"
#include "qz7/editor/ModulationPanes.h"
#include "qz7/editor/NoteValueTranslator.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/model/PropertyID.h"
#include "win/Menus.h"

using namespace qz7;

using qz7::test::Narrow;
using qz7::test::R;

namespace {

constexpr int32_t kSelection = ModulationPane::kModulatorSelection;

}  // namespace

class Modulation : public qz7::test::PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    // The column, at its size in the bundle's layout, at the window's top-left corner; the
    // read-out beside it.
    const QD::Rect column =
        layout.GetLayoutRect(SettingsPane::kLayoutSet, SettingsPane::kModulationRect);
    layout.Set(SettingsPane::kLayoutSet, SettingsPane::kModulationRect,
               R(0, 0, column.Height(), column.Width()));
    layout.Set(SettingsPane::kLayoutSet, SettingsPane::kReadoutRect,
               R(10, column.Width() + 10, 80, column.Width() + 130));
    settings = root->Adopt(std::make_unique<SettingsPane>(Table(), &layout, kernel.get()),
                           R(0, 0, column.Height(), column.Width() + 140));
    pane = settings->GetModulationPane();
  }
  void Route(int n, int32_t source, int32_t shaper) {
    Edit(ModSourceParamIDBase(n), source);
    Edit(ModSourceParamIDBase(n) + 1, shaper);
  }
  // Where row n's parts lie in the window: its middle line, and the middle of one of its
  // parts (3000 the selection button, 3001 the source menu, 3002 the shaper menu).
  int RowY(int n) {
    const QD::Rect row = layout.GetLayoutRect(ModulationPane::kLayoutSet, 3000 + n);
    return (row.top + row.bottom) / 2;
  }
  int PartX(int part) {
    const QD::Rect r = layout.GetLayoutRect(ModulatorPane::kLayoutSet, part);
    return layout.GetLayoutRect(ModulationPane::kLayoutSet, 3000).left + (r.left + r.right) / 2;
  }
  SettingsPane* settings = nullptr;
  ModulationPane* pane = nullptr;
};

// The bipolar rule, the shaper menu's visibility and the description, through the settings
// view that forwards to the pane, and the read-out's title for the selected modulator.
TEST_F(Modulation, RowsFollowSourceAndShaper) {
  const struct {
    int n;
    int32_t source, shaper;
    bool bipolar;
    const char* description;
  } rows[] = {
      {0, -1, 9, false, ""},                        // no source: nothing, whatever the shaper
      {1, 3, 0, true, "Pitchbend x On Velocity"},   // a bipolar source
      {2, 0, 8, true, "On Velocity x LFO 1"},       // a bipolar shaper
      {3, 5, -1, false, "Poly Touch"},              // abbreviated
      {4, 26, -1, true, "Pattern Seq"},             // the pattern sequencer swings both ways
      {5, 1, 32, false, "Off Velocity x S & H"},    // the shaper's own abbreviation
      {6, 27, 28, false, "Env Follower x Invert"},  // shaper-only values beyond the sources
      {15, 13, -1, true, "LFO 6"},
  };
  for (const auto& r : rows) {
    Route(r.n, r.source, r.shaper);
    SCOPED_TRACE(r.n);
    EXPECT_EQ(settings->IsModulatorBipolar(r.n), r.bipolar);
    EXPECT_EQ(Narrow(settings->GetModulatorDescription(r.n)), r.description);
    EXPECT_EQ(pane->GetModulator(r.n)->GetShaperMenu()->IsVisible(), r.source != -1);
    Typed<int32_t>(kSelection).SetValue(r.n, 0, nullptr);
    EXPECT_EQ(Narrow(settings->GetReadoutPane()->TitleLine()->GetText()), r.description);
  }
  // Outside the sixteen: nothing.
  for (int32_t i : {-1, 16, 1000}) {
    EXPECT_FALSE(settings->IsModulatorBipolar(i));
    EXPECT_EQ(settings->GetModulatorDescription(i), WideString());
  }
  // A source going back to none hides the shaper menu and ends the bipolar swing.
  Route(1, -1, 0);
  EXPECT_FALSE(pane->GetModulator(1)->GetShaperMenu()->IsVisible());
  EXPECT_FALSE(settings->IsModulatorBipolar(1));
  // Highlights reach the row; out-of-range indices are ignored.
  settings->SetModulatorHighlight(4, true);
  settings->SetModulatorHighlight(16, true);
  EXPECT_TRUE(pane->GetModulator(4)->IsHighlighted());
  settings->ClearModulatorHighlights();
  EXPECT_FALSE(pane->GetModulator(4)->IsHighlighted());
}

// The shared menus: one row per value with the abbreviations, the controllers under row 5.
TEST_F(Modulation, SharedMenusListTheRoutingValues) {
  const Menu& sources = *GetModSourceMenu();
  const Menu& shapers = *GetModShaperMenu();
  ASSERT_EQ(sources.Count(), 29);
  ASSERT_EQ(shapers.Count(), 34);
  const struct {
    int row;
    const char* label;
  } labels[] = {{0, "None"},   {5, "Controller"},   {6, "Poly Touch"},   {7, "Mono Touch"},
                {10, "LFO 2"}, {27, "Pattern Seq"}, {28, "Env Follower"}};
  for (const auto& l : labels) {
    EXPECT_EQ(Narrow(sources.GetItem(l.row)->GetLabel()), l.label);
    EXPECT_EQ(Narrow(shapers.GetItem(l.row)->GetLabel()), l.label);
  }
  EXPECT_EQ(Narrow(shapers.GetItem(29)->GetLabel()), "Invert");
  EXPECT_EQ(Narrow(shapers.GetItem(33)->GetLabel()), "S & H");
  const Menu& controllers = *GetModControllerMenu();
  ASSERT_EQ(controllers.Count(), 80);
  for (const Menu* m : {&sources, &shapers}) {
    EXPECT_EQ(m->GetSubmenu(5), &controllers);
    for (int row = 0; row < m->Count(); ++row)
      if (row != 5) {
        EXPECT_FALSE(m->ItemHasSubmenu(row)) << row;
      }
  }
  EXPECT_EQ(Narrow(controllers.GetItem(0)->GetLabel()), "Mod Wheel");
}

// Clicks: the selection buttons select and deselect; picking controller 7 in a row's source
// menu writes the controller source and its number and selects that modulator, which a menu
// following its property from elsewhere does not.
TEST_F(Modulation, SelectionButtonsAndTheControllerSubmenu) {
  ASSERT_EQ(Int(kSelection), -1);
  Drag(PartX(3000), RowY(3), {});
  EXPECT_EQ(Int(kSelection), 3);
  EXPECT_EQ(pane->GetModulator(3)->GetSelectButton()->GetState(), 1);
  Drag(PartX(3000), RowY(5), {});
  EXPECT_EQ(Int(kSelection), 5);
  EXPECT_EQ(pane->GetModulator(3)->GetSelectButton()->GetState(), 0);
  Drag(PartX(3000), RowY(5), {});  // the selected button again: none
  EXPECT_EQ(Int(kSelection), -1);

  const int n = 7;
  win::QueuePopupMenuScript({{5}, 7});
  Press(PartX(3001), RowY(n));
  EXPECT_EQ(Int(ModSourceParamIDBase(n)), 4);
  EXPECT_EQ(Int(ModSourceParamIDBase(n) + 2), 7);
  EXPECT_EQ(Int(kSelection), n);
  EXPECT_EQ(pane->GetModulator(n)->GetSourceMenu()->GetSelection(), (std::vector<int>{5, 7}));
  EXPECT_EQ(Narrow(settings->GetModulatorDescription(n)),
            Narrow(GetModControllerMenu()->GetItem(7)->GetLabel()));
  // The shaper menu appeared with the source; "LFO 3" there selects the row again.
  Typed<int32_t>(kSelection).SetValue(-1, 0, nullptr);
  ASSERT_TRUE(pane->GetModulator(n)->GetShaperMenu()->IsVisible());
  win::QueuePopupMenuScript({{}, 11});
  Press(PartX(3002), RowY(n));
  EXPECT_EQ(Int(ModSourceParamIDBase(n) + 1), 10);
  EXPECT_EQ(Int(kSelection), n);
  EXPECT_TRUE(settings->IsModulatorBipolar(n));

  // From elsewhere: the menus follow, the selection stays.
  Typed<int32_t>(kSelection).SetValue(2, 0, nullptr);
  Route(9, 12, -1);
  EXPECT_EQ(pane->GetModulator(9)->GetSourceMenu()->GetSelection(), (std::vector<int>{13}));
  EXPECT_EQ(Int(kSelection), 2);
}

// The context menu lists exactly the properties whose slot n is on, as the engine reports
// them, once the row has seen them on an idle tick; its items switch the slots off.
TEST_F(Modulation, ContextMenuDisablesTheDestinations) {
  const int n = 2;
  ModulatorPane& row = *pane->GetModulator(n);
  auto labels = [&] {
    std::shared_ptr<Menu> menu;
    row.GetContextMenuHandler().GetMenu(menu);
    return menu->Count();
  };
  EXPECT_FALSE(row.IsActive());
  EXPECT_EQ(labels(), 0);

  const int32_t volume = 1107, cutoff = 1111;  // master volume, velocity sensitivity
  const int32_t volumeSlot = VEXA_QXR_Lumora::ModSlotEnabledID(volume, n);
  const int32_t cutoffSlot = VEXA_QXR_Lumora::ModSlotEnabledID(cutoff, n);
  const int32_t otherSlot = VEXA_QXR_Lumora::ModSlotEnabledID(volume, n + 1);
  for (int32_t slot : {volumeSlot, cutoffSlot, otherSlot})
    Typed<int32_t>(slot).SetValue(1, 0, nullptr);
  kernel->Idle();
  EXPECT_FALSE(row.IsActive());  // not before the tick
  row.Idle();
  ASSERT_TRUE(row.IsActive());
  std::vector<int32_t> listed;
  Sound().ListModulatedProperties(n, listed);
  ASSERT_EQ(std::set<int32_t>(listed.begin(), listed.end()), (std::set<int32_t>{volume, cutoff}));
  std::vector<std::pair<WideString, int>> expected{{u"Disable all modulation destinations", -1}};
  for (int32_t id : listed)
    expected.emplace_back(u"\u2026" + Table().Find(id)->GetDefinition().GetName(), id);
  std::shared_ptr<Menu> menu;
  row.GetContextMenuHandler().GetMenu(menu);
  std::vector<std::pair<WideString, int>> got;
  for (int i = 0; i < menu->Count(); ++i)
    got.emplace_back(menu->GetItem(i)->GetLabel(), menu->GetItem(i)->GetTag());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(row.GetContextMenuHandler().GetDestinations(), listed);

  row.GetContextMenuHandler().Perform(cutoff);
  EXPECT_EQ(Int(cutoffSlot), 0);
  EXPECT_EQ(Int(volumeSlot), 1);
  row.GetContextMenuHandler().Perform(-1);
  EXPECT_EQ(Int(volumeSlot), 0);
  EXPECT_EQ(Int(otherSlot), 1);  // another modulator's slot stays
  kernel->Idle();
  row.Idle();
  EXPECT_FALSE(row.IsActive());
  EXPECT_EQ(labels(), 0);
  // A property that has no slots: nothing to disable.
  row.GetContextMenuHandler().Perform(0);
}

// The meter shows the selected modulator's output as the engine reports it, moved to 0..1 for
// a bipolar one; with no selection it keeps what it showed.
TEST_F(Modulation, LevelMeterShowsTheSelectedModulator) {
  // Modulator 0 starts on "On Velocity" without a shaper; it drives the volume.
  ASSERT_EQ(Int(ModSourceParamIDBase(0)), 0);
  ASSERT_EQ(Int(ModSourceParamIDBase(0) + 1), -1);
  Typed<int32_t>(VEXA_QXR_Lumora::ModSlotEnabledID(1107, 0)).SetValue(1, 0, nullptr);
  kernel->Idle();
  kernel->GetGlue()->SendShortMIDI(0x90, 60, 100, kernel->GetSamplePosition());
  RunBlocks(8);
  auto& sound = Sound();
  const double velocity = sound.GetModulatorValue(0);
  ASSERT_NEAR(velocity, 100.0 / 127.0, 0.02);
  LevelMeterPane& meter = *pane->GetLevelMeter();
  // Two pixels a segment: (width + 1) / 2 segments fill the meter's rectangle.
  const int width = layout.GetLayoutRect(ModulationPane::kLayoutSet, 101).Width();
  EXPECT_EQ(meter.GetMeter().GetSegmentCount(), (width + 1) / 2);

  Typed<int32_t>(kSelection).SetValue(0, 0, nullptr);
  pane->Idle();
  EXPECT_DOUBLE_EQ(meter.GetLevel(0), velocity);
  // An LFO as its shaper makes it bipolar: the meter's middle is its zero.
  Edit(ModSourceParamIDBase(0) + 1, 8);
  ASSERT_TRUE(pane->IsModulatorBipolar(0));
  pane->Idle();
  EXPECT_DOUBLE_EQ(meter.GetLevel(0), 0.5 * sound.GetModulatorValue(0) + 0.5);
  const double shown = meter.GetLevel(0);

  Typed<int32_t>(kSelection).SetValue(-1, 0, nullptr);
  kernel->GetGlue()->SendShortMIDI(0x80, 60, 0, kernel->GetSamplePosition());
  kernel->GetGlue()->SendShortMIDI(0x90, 62, 20, kernel->GetSamplePosition());
  RunBlocks(8);
  ASSERT_NE(0.5 * sound.GetModulatorValue(0) + 0.5, shown);
  pane->Idle();
  EXPECT_DOUBLE_EQ(meter.GetLevel(0), shown);
}

// The note-value translator over the trigger sequencer's speed: each value reads as the
// menu row whose item carries it (and the property's own text), every row writes its value,
// the separators and rows outside the menu write nothing.
TEST_F(Modulation, NoteValueTranslatorMapsTheMenuRows) {
  auto& speed = Typed<int32_t>(1147);
  auto* t = new NoteValueTranslator(&speed);
  t->Retain();
  const Menu& menu = *GetNoteValueMenu();
  ASSERT_EQ(menu.Count(), NoteValueTranslator::kRowCount);
  EXPECT_EQ(t->GetMinValue(), 0);
  EXPECT_EQ(t->GetMaxValue(), 32767);
  EXPECT_EQ(t->GetDefaultValue(), 0);
  std::set<int> rows;
  for (int32_t v = 0; v <= 23; ++v) {
    Edit(1147, v);
    const int32_t row = t->GetValue();
    ASSERT_TRUE(row >= 0 && row < menu.Count()) << v;
    EXPECT_EQ(menu.GetItem(row)->GetTag(), v);
    EXPECT_EQ(menu.GetItem(row)->GetName(), speed.FormatValueWithUnit(static_cast<float>(v)));
    rows.insert(row);
  }
  EXPECT_EQ(rows.size(), 24u);
  EXPECT_FALSE(rows.count(10) || rows.count(18));
  const struct {
    int32_t value, row;
  } known[] = {{1, 11}, {2, 19}, {0, 0}, {21, 7}, {23, 9}, {20, 25}};
  for (const auto& k : known) {
    Edit(1147, k.value);
    EXPECT_EQ(t->GetValue(), k.row) << k.value;
  }
  for (int32_t row = 0; row < menu.Count(); ++row) {
    Edit(1147, 12);
    t->SetValueAsEdit(row, nullptr);
    if (menu.GetItem(row)->IsSeparator())
      EXPECT_EQ(speed.GetValue(), 12) << row;
    else
      EXPECT_EQ(speed.GetValue(), menu.GetItem(row)->GetTag()) << row;
  }
  for (int32_t row : {-1, 26, 32767}) {
    Edit(1147, 5);
    t->SetValueAsEdit(row, nullptr);
    EXPECT_EQ(speed.GetValue(), 5) << row;
  }
  t->Release();
}

// The column as the settings view shows it: routed rows with their menus, an unrouted row
// without a shaper, a selected modulator, one highlighted, the active ones brighter, the
// meter lit by a played note.
TEST_F(Modulation, PaneDrawsAsAPicture) {
  Route(0, 0, -1);
  Route(1, 3, 8);
  Route(2, 9, -1);
  Route(3, -1, -1);
  Route(5, 26, 31);
  for (int n : {0, 2})
    Typed<int32_t>(VEXA_QXR_Lumora::ModSlotEnabledID(1107, n)).SetValue(1, 0, nullptr);
  kernel->Idle();
  kernel->GetGlue()->SendShortMIDI(0x90, 60, 90, kernel->GetSamplePosition());
  RunBlocks(8);
  Typed<int32_t>(kSelection).SetValue(0, 0, nullptr);
  settings->SetModulatorHighlight(2, true);
  settings->Idle();
  EXPECT_FALSE(pane->GetModulator(3)->GetShaperMenu()->IsVisible());
  const Shot shot = qz7::test::DrawPanel(*settings, "qz7_modulation_pane.png");
  const auto green = [&](int x, int y) { return shot.Green(x, y); };
  // Row 2's plate is highlighted, row 0's active, row 4's neither: three greens.
  const int x = PartX(3001);
  EXPECT_GT(green(x, RowY(2)), 240u);
  EXPECT_NEAR(green(x, RowY(0)), 153.0, 8.0);
  EXPECT_NEAR(green(x, RowY(4)), 101.0, 8.0);
  EXPECT_LT(shot.Red(x, RowY(4)), 60u);
  // The selected button has its dot, the others only their ring.
  EXPECT_GT(green(PartX(3000), RowY(0)), 120u);
  EXPECT_LT(green(PartX(3000), RowY(1)), 60u);
  // No shaper plate on the unrouted row.
  EXPECT_LT(green(PartX(3002), RowY(3)), 60u);
}
