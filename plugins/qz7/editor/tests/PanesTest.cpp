// The editor's control tables against the synth definition, the bus translator, the shared
// menus, the context-menu handlers acting on the sound, the modulated and plain controls
// driven by clicks in a headless window, the settings view's read-out, and a settings panel
// drawn to a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "PanesFixture.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/editor/BusTranslator.h"
#include "qz7/editor/ContextMenus.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/model/PropertyID.h"
#include "win/Input.h"
#include "win/Keyboard.h"

using namespace qz7;
using qz7::test::PanesTest;

namespace {

std::string Narrow(const WideString& w) { return std::string(w.begin(), w.end()); }

// Every property the pane tables name, resolved as the panes resolve them.
std::vector<ModulatedControlSpec> AllModulatedSpecs() {
  std::vector<ModulatedControlSpec> out;
  const SectionBases effects = EffectsSectionBases();
  const SectionBases none{0, 0, 0};
  for (ControlPane pane : {ControlPane::kChorus, ControlPane::kDelay, ControlPane::kFlanger,
                           ControlPane::kPhaser, ControlPane::kReverb})
    for (const auto& row : GetModulatedRows(pane)) out.push_back(Resolve(row.spec, effects));
  for (ControlPane pane : {ControlPane::kDistortion, ControlPane::kMaster, ControlPane::kMixer})
    for (const auto& row : GetModulatedRows(pane)) out.push_back(Resolve(row.spec, none));
  for (const auto& spec : GetDelayTimeSpecs()) out.push_back(Resolve(spec, effects));
  for (int n : {0, 3}) {
    for (const auto& row : GetModulatedRows(ControlPane::kEnvelope))
      out.push_back(Resolve(row.spec, EnvelopeSectionBases(n)));
  }
  for (int n : {0, 1}) {
    for (const auto& row : GetModulatedRows(ControlPane::kFilter))
      out.push_back(Resolve(row.spec, FilterSectionBases(n)));
  }
  for (int n : {0, 5}) {
    for (const auto& row : GetLFOArcRows()) out.push_back(Resolve(row.spec, LFOSectionBases(n)));
  }
  // Key follow has slots only on the third oscillator.
  for (const auto& spec : GetOscillatorSpecs())
    out.push_back(Resolve(spec, OscillatorSectionBases(2)));
  return out;
}

std::vector<UnmodulatedControlSpec> AllPlainSpecs() {
  std::vector<UnmodulatedControlSpec> out;
  for (ControlPane pane : {ControlPane::kEnvFollower, ControlPane::kLag, ControlPane::kMaster})
    for (const auto& row : GetUnmodulatedRows(pane)) out.push_back(row.spec);
  for (const auto& spec : GetDelayMensuralSpecs()) out.push_back(Resolve(spec, EffectsSectionID));
  for (const auto& spec : GetLFOPlainSpecs()) out.push_back(Resolve(spec, LFOParamIDBase(5)));
  for (const auto& spec : GetSampleAndHoldSpecs()) out.push_back(spec);
  return out;
}

}  // namespace

// The tables name the synthesizer's own properties, and their slot blocks are the ones the
// definition gave each property.
TEST_F(PanesTest, ControlTablesNameTheSynthesizersPropertiesAndSlots) {
  VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
  const auto specs = AllModulatedSpecs();
  EXPECT_EQ(specs.size(), 4u + 5 + 4 + 4 + 4 + 2 + 2 + 5 + 2 + 12 + 8 + 6 + 7);
  for (const auto& s : specs) {
    SCOPED_TRACE(s.id);
    ASSERT_NE(def.GetScalarPropertyInfo(s.id), nullptr);
    ASSERT_NE(s.valueBase, 0);
    EXPECT_EQ(VEXA_QXR_Lumora::ModSlotEnabledID(s.id, 0), s.enabledBase);
    EXPECT_EQ(VEXA_QXR_Lumora::ModSlotEnabledID(s.id, 15), s.enabledBase + 15);
    EXPECT_EQ(s.valueBase, s.enabledBase + 8000);
    EXPECT_NE(Table().FindTyped<float>(s.valueBase + 15), nullptr);
    EXPECT_NE(s.label, nullptr);
    EXPECT_NE(s.helpTag, nullptr);
  }
  for (const auto& s : AllPlainSpecs()) {
    SCOPED_TRACE(s.id);
    EXPECT_NE(def.GetScalarPropertyInfo(s.id), nullptr);
    EXPECT_NE(Table().Find(s.id), nullptr);
  }
  // The first two oscillators' key follow is plain: its control shows the base value only.
  const auto keyFollow = Resolve(GetOscillatorSpecs()[1], OscillatorSectionBases(0));
  EXPECT_NE(Table().Find(keyFollow.id), nullptr);
  EXPECT_EQ(Table().Find(keyFollow.valueBase), nullptr);
  // The two sample-and-hold rates: two properties, one caption, one help tag.
  const auto snh = GetSampleAndHoldSpecs();
  EXPECT_NE(snh[0].id, snh[1].id);
  EXPECT_EQ(snh[0].label, snh[1].label);
  EXPECT_EQ(snh[0].helpTag, snh[1].helpTag);
  EXPECT_EQ(snh[0].helpTag->GetEnglishText(), std::string("Sample and Hold rate"));
  // Steps are written as floats: 0.01 is held as 0.0099999998.
  EXPECT_EQ(GetModulatedRows(ControlPane::kChorus)[0].spec.step, double(0.01f));
}

// A breakpoint row's scale reaches its breakpoint value at its breakpoint position over the
// property's own range; a row without one is linear.
TEST_F(PanesTest, BreakpointRowsMapTheirPositionToTheirValue) {
  VEXA_QXR_Lumora::SoundDef& def = deftest::SynthDef();
  int breakpoints = 0;
  for (const auto& s : AllModulatedSpecs()) {
    SCOPED_TRACE(s.id);
    const auto* info = def.GetScalarPropertyInfo(s.id);
    auto scale = MakeControlScale(s, info->GetMin(), info->GetMax());
    if (s.kneePosition == 0) {
      EXPECT_NEAR(scale->PositionToValue(0.5), 0.5 * (info->GetMin() + info->GetMax()),
                  1e-6 * (info->GetMax() - info->GetMin()));
      continue;
    }
    ++breakpoints;
    EXPECT_NEAR(scale->PositionToValue(s.kneePosition), s.kneeValue, 1e-9);
    EXPECT_NEAR(scale->ValueToPosition(s.kneeValue), s.kneePosition, 1e-9);
  }
  EXPECT_EQ(breakpoints, 2 * 5 + 2 * 1 + 2 * 2);
  const auto& freq = GetModulatedRows(ControlPane::kFilter)[0].spec;
  const auto* info = def.GetScalarPropertyInfo(FilterParamIDBase(0) + 3);
  EXPECT_NEAR(MakeControlScale(freq, info->GetMin(), info->GetMax())->PositionToValue(0.75), 2400.0,
              1e-9);
}

TEST_F(PanesTest, BusTranslatorShiftsByOneWithinTheBuses) {
  kernel->SetBusCount(4);
  auto& bus = Typed<int32_t>(16389);  // "Bus Number", -1..1000
  auto* menu = new BusTranslator(&bus, *kernel);
  menu->Retain();
  const struct {
    int32_t value, index;
  } reads[] = {{-1, 0}, {0, 1}, {3, 4}, {4, 5}, {5, 0}, {-7, 0}, {1000, 0}};
  for (const auto& r : reads) EXPECT_EQ(menu->FromInner(r.value), r.index) << r.value;
  const struct { int32_t index, value; } writes[] = {{0, -1}, {1, 0}, {4, 3}, {5, -2}, {-1, -2}};
  for (const auto& w : writes) EXPECT_EQ(menu->ToInner(w.index), w.value) << w.index;
  EXPECT_EQ(menu->GetMinValue(), 0);
  EXPECT_EQ(menu->GetMaxValue(), 32767);
  EXPECT_EQ(menu->GetDefaultValue(), 0);
  // Through the parameter: the kernel keeps the bus; "none" writes -1.
  menu->SetValue(3, 0, nullptr);
  EXPECT_EQ(kernel->GetBusNumber(), 2);
  EXPECT_EQ(menu->GetValue(), 3);
  menu->SetValue(0, 0, nullptr);
  EXPECT_EQ(kernel->GetBusNumber(), -1);
  EXPECT_EQ(menu->GetValue(), 0);
  kernel->SetBusCount(2);  // the count is read at every call
  EXPECT_EQ(menu->ToInner(3), -2);
  menu->Release();
}

TEST_F(PanesTest, SharedMenusListValuesAndNoteValues) {
  Menu sources(8010);
  AddParameterValues(sources, ModSourceParamIDBase(0));  // -1 "None" .. 27
  ASSERT_EQ(sources.Count(), 29);
  EXPECT_EQ(Narrow(sources.GetItem(0)->GetLabel()), "None");
  EXPECT_EQ(Narrow(sources.GetItem(28)->GetLabel()), "Envelope Follower");
  EXPECT_EQ(sources.GetItem(5)->GetTag(), -1);
  EXPECT_THROW(AddParameterValues(sources, 6), std::out_of_range);

  const Menu& notes = *GetNoteValueMenu();
  ASSERT_EQ(notes.Count(), 26);
  std::set<int32_t> seen;
  for (int r = 0; r < 26; ++r) {
    EXPECT_EQ(notes.GetItem(r)->IsSeparator(), r == 10 || r == 18) << r;
    if (NoteValueOfMenuRow(r) >= 0) seen.insert(NoteValueOfMenuRow(r));
  }
  EXPECT_EQ(seen.size(), 24u);  // every note value once
  EXPECT_EQ(Narrow(notes.GetItem(11)->GetLabel()), "32nd Triplet");
  EXPECT_EQ(Narrow(notes.GetItem(19)->GetLabel()), "Dotted 64th Note");
  EXPECT_EQ(Narrow(notes.GetItem(9)->GetLabel()), "4 Bars");
  EXPECT_EQ(NoteValueOfMenuRow(26), -1);

  const struct {
    int32_t source, shaper;
    bool bipolar;
  } modulators[] = {{-1, 8, false}, {3, -1, true},  {0, 8, true},  {0, 1, false},
                    {26, 27, true}, {13, -1, true}, {14, 7, false}};
  for (const auto& m : modulators)
    EXPECT_EQ(IsBipolarModulator(m.source, m.shaper), m.bipolar) << m.source << " " << m.shaper;
  EXPECT_EQ(Narrow(FillNumberPlaceholder(u"LFO # Rate #", u"3")), "LFO 3 Rate #");
}

// The handlers act on the sound; the idle step carries the edit to it.
TEST_F(PanesTest, ContextMenuHandlersPerformTheirTags) {
  auto& sound = Sound();
  const int32_t pitch1 = OscillatorParamIDBase(0) + 3, pitch2 = OscillatorParamIDBase(1) + 3;
  const int32_t slot1 = OscillatorSubIDBase2(0) + 32 + 4, slot2 = OscillatorSubIDBase2(1) + 32 + 4;
  auto set = [&](int32_t id, float v) { sound.SetParameterValue(id, v, 0); };
  set(pitch1, 700);
  set(slot1, 300);
  kernel->Idle();
  const float pitchBefore = sound.GetParameterValue(pitch2);
  ASSERT_NE(pitchBefore, 700.0f);

  CopyParamCMHandler copy(1, pitch1, &sound);
  std::shared_ptr<Menu> menu;
  copy.GetMenu(menu);
  ASSERT_EQ(menu->Count(), 2);
  copy.Perform(7);  // no such tag
  kernel->Idle();
  EXPECT_EQ(sound.GetParameterValue(pitch2), pitchBefore);
  copy.Perform(0);  // the base value only
  kernel->Idle();
  EXPECT_NEAR(sound.GetParameterValue(pitch2), 700.0f, 0.01f);
  EXPECT_EQ(sound.GetParameterValue(slot2), 0.0f);
  copy.Perform(1);  // with the modulations
  kernel->Idle();
  EXPECT_NEAR(sound.GetParameterValue(slot2), 300.0f, 0.01f);

  set(pitch1, -1200);
  kernel->Idle();
  CopySectionCMHandler section(1, &sound);
  section.Perform(1);
  kernel->Idle();
  EXPECT_NEAR(sound.GetParameterValue(pitch2), 700.0f, 0.01f);
  section.Perform(0);
  kernel->Idle();
  EXPECT_NEAR(sound.GetParameterValue(pitch2), -1200.0f, 0.01f);
  EXPECT_NEAR(sound.GetParameterValue(OscillatorParamIDBase(2) + 3), -1200.0f, 0.01f);

  // Randomizing: tag 0 the base values only, tag 1 also the amounts of the section's slots.
  std::vector<int32_t> bases, amounts;
  for (const auto& spec : GetOscillatorSpecs()) {
    const auto s = Resolve(spec, OscillatorSectionBases(0));
    bases.push_back(s.id);
    for (int j = 0; j < 16; ++j)
      if (Table().Find(s.valueBase + j)) amounts.push_back(s.valueBase + j);
  }
  auto snapshot = [&](const std::vector<int32_t>& ids) {
    std::vector<float> v;
    for (int32_t id : ids) v.push_back(sound.GetParameterValue(id));
    return v;
  };
  RandomizeSectionCMHandler randomize(&LocalizedStrings::kOscLabels::kOscPitch::Get(), 1, &sound);
  randomize.GetMenu(menu);
  EXPECT_EQ(Narrow(menu->GetItem(0)->GetLabel()), "pitch:");
  auto b0 = snapshot(bases), a0 = snapshot(amounts);
  randomize.Perform(2);
  kernel->Idle();
  EXPECT_EQ(snapshot(bases), b0);
  randomize.Perform(0);
  kernel->Idle();
  EXPECT_NE(snapshot(bases), b0);
  EXPECT_EQ(snapshot(amounts), a0);
  b0 = snapshot(bases);
  randomize.Perform(1);
  kernel->Idle();
  EXPECT_NE(snapshot(bases), b0);
  EXPECT_NE(snapshot(amounts), a0);
}

namespace {

constexpr int32_t kSelection = ModulatedPane::kModulatorSelection;
constexpr int32_t kVolume = 1107, kFundamental = 1106, kVelocity = 1111;

// Every value the parameters it listens to take, in order.
struct Log final : ParameterListener {
  void ParameterChanged(ParameterBase* p, int32_t) override {
    values.push_back(p->GetValueAsDouble());
  }
  std::vector<double> values;
};

std::vector<int> Tags(ModulatedPane& pane) {
  Menu menu;
  pane.FillMenu(menu);
  std::vector<int> tags;
  for (int i = 0; i < menu.Count(); ++i) tags.push_back(menu.GetItem(i)->GetTag());
  return tags;
}

}  // namespace

class ModulatedControls : public PanesTest {
 protected:
  void SetUp() override {
    PanesTest::SetUp();
    layout.Set(SettingsPane::kLayoutSet, SettingsPane::kReadoutRect, QD::Rect(10, 230, 70, 330));
    // A fader, a knob and a horizontal fader: pane, widget and caption rectangles.
    layout.Set(2001, 100, QD::Rect(20, 20, 140, 50));
    layout.Set(2001, 1000, QD::Rect(25, 28, 125, 42));
    layout.Set(2001, 3000, QD::Rect(127, 20, 137, 50));
    layout.Set(2002, 100, QD::Rect(20, 60, 80, 110));
    layout.Set(2002, 1000, QD::Rect(22, 68, 56, 102));
    layout.Set(2002, 3000, QD::Rect(60, 60, 70, 110));
    layout.Set(2003, 100, QD::Rect(150, 20, 180, 200));
    layout.Set(2003, 1000, QD::Rect(152, 30, 166, 190));
    layout.Set(2003, 3000, QD::Rect(168, 20, 178, 200));
    settings = root->Adopt(std::make_unique<SettingsPane>(Table(), &layout, kernel.get()),
                           QD::Rect(0, 0, 400, 400));
  }
  const ModulatedControlSpec& Row(ControlPane pane, int i) {
    return GetModulatedRows(pane)[static_cast<size_t>(i)].spec;
  }
  template <class P>
  P* Add(std::unique_ptr<P> pane) {
    P* raw = pane.get();
    std::unique_ptr<PluginSubpane> owned(pane.release());
    settings->AddChild(owned);
    return raw;
  }
  ModulatedSliderPane* Fader(int set, const ModulatedControlSpec& spec) {
    return Add(std::make_unique<ModulatedSliderPane>(set, spec, settings, Table(), &layout,
                                                     kernel.get(), GetLabelStyle7White()));
  }
  // Slot j of a property: on or off with an amount.
  void Slot(const ModulatedControlSpec& s, int j, int on, float amount) {
    Typed<float>(s.valueBase + j).SetValue(amount, 0, nullptr);
    Typed<int32_t>(s.enabledBase + j).SetValue(on, 0, nullptr);
  }
  void Select(int32_t slot) { Typed<int32_t>(kSelection).SetValue(slot, 0, nullptr); }

  SettingsPane* settings = nullptr;
};

TEST_F(ModulatedControls, SelectionRepointsEveryControl) {
  const auto& volume = Row(ControlPane::kMaster, 0);
  const auto& fundamental = Row(ControlPane::kMixer, 0);
  const auto delay = Resolve(GetLFOArcRows()[1].spec, LFOSectionBases(0));
  auto* fader = Fader(2001, volume);
  auto* knob = Add(std::make_unique<ModulatedValuePane>(
      2002, fundamental, settings, Table(), &layout, kernel.get(), GetLabelStyle7White()));
  auto* arc = Add(std::make_unique<ModulatedArcSliderPane>(
      QD::Rect(200, 20, 260, 80), ArcGeometry{}, delay, settings, Table(), &layout, kernel.get()));
  Slot(volume, 3, 1, 0.25f);
  Slot(fundamental, 3, 1, -0.5f);
  Slot(delay, 3, 1, 700.0f);
  Slot(volume, 5, 1, 0.125f);
  Slot(fundamental, 5, 0, 0.75f);

  // No selection: no range shown, and no Enable or Disable on offer.
  EXPECT_EQ(fader->GetSelectedModulator(), -1);
  EXPECT_FALSE(fader->IsModulationShown());
  EXPECT_FALSE(knob->IsModulationShown());
  EXPECT_FALSE(arc->IsModulationShown());
  EXPECT_EQ(Tags(*fader), (std::vector<int>{-1, 2, 5, 6, 7, 8}));

  Select(3);
  for (ModulatedPane* p : std::vector<ModulatedPane*>{fader, knob, arc}) {
    EXPECT_EQ(p->GetSelectedModulator(), 3);
    EXPECT_EQ(p->GetValueMux()->GetIndex(), 3);
    EXPECT_EQ(p->GetEnabledMux()->GetIndex(), 3);
    EXPECT_TRUE(p->IsModulationShown());
  }
  EXPECT_DOUBLE_EQ(fader->GetSlider()->GetModulationAmount(), 0.25);
  EXPECT_DOUBLE_EQ(knob->GetKnob()->GetModulationAmount(), -0.5);
  EXPECT_DOUBLE_EQ(arc->GetArc()->GetModulationAmount(), 700.0);

  Select(5);  // the knob's slot 5 is off
  EXPECT_DOUBLE_EQ(fader->GetSlider()->GetModulationAmount(), 0.125);
  EXPECT_TRUE(fader->IsModulationShown());
  EXPECT_FALSE(knob->IsModulationShown());
  EXPECT_DOUBLE_EQ(knob->GetKnob()->GetModulationAmount(), 0.75);
  EXPECT_FALSE(arc->IsModulationShown());
  // Turning the selected slot on elsewhere shows the range at once.
  Typed<int32_t>(fundamental.enabledBase + 5).SetValue(1, 0, nullptr);
  EXPECT_TRUE(knob->IsModulationShown());
  Select(-1);
  EXPECT_FALSE(fader->IsModulationShown());
  EXPECT_EQ(fader->GetValueMux()->GetIndex(), 5);  // -1 leaves the multiplexers where they were
}

TEST_F(ModulatedControls, ModifierDragCreatesTheSelectedSlotAtAmountZero) {
  const auto& volume = Row(ControlPane::kMaster, 1);  // velocity sensitivity, 0..1
  auto& base = Typed<float>(volume.id);
  base.SetValueAsEdit(0.5f, nullptr);
  ASSERT_FLOAT_EQ(base.GetValue(), 0.5f);
  Slot(volume, 2, 0, 0.4f);  // a stored amount of a slot that is off
  Select(2);
  auto* fader = Fader(2001, volume);
  EXPECT_FALSE(fader->IsModulationShown());
  const float before = base.GetValue();
  Log amounts;
  Typed<float>(volume.valueBase + 2).AddListener(&amounts);

  const QD::Rect thumb = fader->GetSlider()->GetThumbRect();
  const int x = fader->GetFrame().left + (thumb.left + thumb.right) / 2;
  const int y = fader->GetFrame().top + (thumb.top + thumb.bottom) / 2;
  // Alt is the modulation key; a press with Shift leaves the slot alone.
  win::InjectKey(win::VK_SHIFT, true);
  Drag(x, y, {});
  win::InjectKey(win::VK_SHIFT, false);
  EXPECT_EQ(Typed<int32_t>(volume.enabledBase + 2).GetValue(), 0);
  EXPECT_TRUE(amounts.values.empty());
  win::InjectKey(win::VK_MENU, true);
  Drag(x, y, {{x, y - 20}, {x, y - 30}});
  win::InjectKey(win::VK_MENU, false);

  EXPECT_EQ(Typed<int32_t>(volume.enabledBase + 2).GetValue(), 1);
  ASSERT_FALSE(amounts.values.empty());
  EXPECT_EQ(amounts.values.front(), 0.0);  // created at 0, then dragged
  EXPECT_GT(Typed<float>(volume.valueBase + 2).GetValue(), 0.0f);
  EXPECT_NE(Typed<float>(volume.valueBase + 2).GetValue(), 0.4f);
  EXPECT_EQ(base.GetValue(), before);
  EXPECT_TRUE(fader->IsModulationShown());

  // With the slot on, the same drag edits the amount without touching the switch again.
  const float dragged = Typed<float>(volume.valueBase + 2).GetValue();
  const size_t writes = amounts.values.size();
  const QD::Rect moved = fader->GetSlider()->GetThumbRect();
  win::InjectKey(win::VK_MENU, true);
  Drag(x, fader->GetFrame().top + (moved.top + moved.bottom) / 2, {{x, y - 5}});
  win::InjectKey(win::VK_MENU, false);
  EXPECT_NE(Typed<float>(volume.valueBase + 2).GetValue(), dragged);
  // No second creation: the amount never went back to 0.
  EXPECT_EQ(std::count(amounts.values.begin() + static_cast<std::ptrdiff_t>(writes),
                       amounts.values.end(), 0.0),
            0);
  EXPECT_EQ(base.GetValue(), before);
}

TEST_F(ModulatedControls, ContextMenuTagsActOnTheSlots) {
  const auto& volume = Row(ControlPane::kMaster, 1);  // velocity sensitivity, 0..1
  auto& base = Typed<float>(volume.id);
  base.SetValueAsEdit(0.5f, nullptr);
  ASSERT_FLOAT_EQ(base.GetValue(), 0.5f);
  Slot(volume, 4, 1, 0.2f);
  Slot(volume, 7, 0, 0.3f);
  Select(1);
  auto* fader = Fader(2001, volume);
  auto amount = [&](int j) { return Typed<float>(volume.valueBase + j).GetValue(); };
  auto on = [&](int j) { return Typed<int32_t>(volume.enabledBase + j).GetValue(); };

  EXPECT_EQ(Tags(*fader), (std::vector<int>{-1, 0, 2, 5, 6, 7, 8}));
  fader->PerformMenuCommand(5);  // invert all: only the slots that are on
  EXPECT_FLOAT_EQ(amount(4), -0.2f);
  EXPECT_FLOAT_EQ(amount(7), 0.3f);
  fader->PerformMenuCommand(0);  // enable the selected slot
  EXPECT_EQ(on(1), 1);
  EXPECT_TRUE(fader->IsModulationShown());
  EXPECT_EQ(Tags(*fader), (std::vector<int>{-1, 1, 2, 3, 4, 5, 6, 7, 8}));
  Typed<float>(volume.valueBase + 1).SetValue(0.75f, 0, nullptr);
  fader->PerformMenuCommand(4);  // invert the selected range
  EXPECT_FLOAT_EQ(amount(1), -0.75f);
  EXPECT_DOUBLE_EQ(fader->GetSlider()->GetModulationAmount(), -0.75);
  // Swap: the base moves to the range's other end (clamped), the amount turns round.
  fader->PerformMenuCommand(3);
  const double lo = base.GetMinValue();
  const double newBase = std::max(lo, 0.5 - 0.75);
  EXPECT_NEAR(base.GetValue(), newBase, 1e-6);
  EXPECT_NEAR(amount(1), 0.5 - newBase, 1e-6);
  EXPECT_NEAR(fader->GetSlider()->GetBaseValue(), newBase, 1e-6);
  fader->PerformMenuCommand(1);  // disable the selected slot
  EXPECT_EQ(on(1), 0);
  EXPECT_FALSE(fader->IsModulationShown());
  fader->PerformMenuCommand(2);  // disable all
  EXPECT_EQ(on(4), 0);
  EXPECT_EQ(Tags(*fader), (std::vector<int>{-1, 0, 6, 7, 8}));

  // Controller learning: armed, shown in the read-out, then the menu offers to forget.
  fader->MouseEnter(QD::Point(60, 30), false);
  EXPECT_EQ(Narrow(settings->GetReadoutPane()->ControllerLine()->GetText()), "");
  fader->PerformMenuCommand(8);
  EXPECT_TRUE(Sound().IsLearnTarget(volume.id));
  EXPECT_EQ(Tags(*fader).back(), 9);
  EXPECT_EQ(Narrow(settings->GetReadoutPane()->ControllerLine()->GetText()), "CC learning");

  // Randomizing reaches the sound: tag 6 the base, tag 7 also the slots' amounts.
  const auto fm = Resolve(GetOscillatorSpecs()[3], OscillatorSectionBases(2));  // 0..1
  auto* tuning = Fader(2003, fm);
  auto values = [&] {
    std::vector<float> v{Sound().GetParameterValue(fm.id)};
    for (int j = 0; j < 16; ++j) v.push_back(Sound().GetParameterValue(fm.valueBase + j));
    return v;
  };
  const auto before = values();
  tuning->PerformMenuCommand(6);
  kernel->Idle();
  const auto based = values();
  EXPECT_NE(based[0], before[0]);
  EXPECT_TRUE(std::equal(based.begin() + 1, based.end(), before.begin() + 1));
  tuning->PerformMenuCommand(7);
  kernel->Idle();
  EXPECT_FALSE(std::equal(based.begin() + 1, based.end(), values().begin() + 1));
}

TEST_F(ModulatedControls, PropertyWithoutSlotsShowsTheBaseOnly) {
  ModulatedControlSpec plain = Row(ControlPane::kMaster, 0);
  plain.enabledBase = plain.valueBase = 0;
  Select(3);
  auto* fader = Fader(2001, plain);
  EXPECT_FALSE(fader->IsModulatable());
  EXPECT_EQ(fader->GetControllerCount(), 1u);
  EXPECT_FALSE(fader->IsModulationShown());
  EXPECT_EQ(Tags(*fader), (std::vector<int>{-1, 6, 7, 8}));
  EXPECT_FALSE(fader->EnsureCurrentSlotEnabled());
}

// Hovering highlights the modulators of the property and shows it in the read-out, titled
// with the selected modulator; leaving clears both.
TEST_F(ModulatedControls, HoverHighlightsModulatorsAndBindsTheReadout) {
  const auto& velocity = Row(ControlPane::kMaster, 1);
  auto* fader = Fader(2003, velocity);
  ReadoutPane& readout = *settings->GetReadoutPane();
  Slot(velocity, 4, 1, 0.5f);
  Slot(velocity, 9, 1, 0.25f);
  Typed<int32_t>(ModSourceParamIDBase(4)).SetValueAsEdit(8, nullptr);   // LFO 1: bipolar
  Typed<int32_t>(ModSourceParamIDBase(9)).SetValueAsEdit(-1, nullptr);  // none
  // The notices the editor's poll sends: the modulation pane's menus follow them.
  for (int n : {4, 9}) Table().Find(ModSourceParamIDBase(n))->NotifyWithValue(0, nullptr);
  ASSERT_EQ(Typed<int32_t>(ModSourceParamIDBase(4)).GetValue(), 8);

  const QD::Point inside(160, 60);  // (v, h)
  fader->MouseEnter(inside, false);
  EXPECT_EQ(readout.GetBase(), fader->GetBaseParameter());
  EXPECT_EQ(readout.GetAmount(), nullptr);  // no modulator selected
  for (int i = 0; i < 16; ++i) EXPECT_EQ(settings->IsModulatorHighlighted(i), i == 4 || i == 9);
  EXPECT_EQ(Narrow(readout.NameLine()->GetText()),
            Narrow(fader->GetBaseParameter()->GetDefinition().GetName()));

  Select(4);  // while hovering: the read-out takes the amount, bipolar, and the title
  EXPECT_EQ(readout.GetAmount(), Table().Find(velocity.valueBase + 4));
  EXPECT_TRUE(readout.IsBipolar());
  EXPECT_TRUE(fader->IsModulationBipolarShown());
  EXPECT_EQ(Narrow(readout.TitleLine()->GetText()), "LFO 1");
  EXPECT_EQ(readout.AmountLine()->GetText().substr(0, 1), u"\u00B1");
  Select(9);  // modulator 9 has no source
  EXPECT_FALSE(readout.IsBipolar());
  EXPECT_EQ(Narrow(readout.TitleLine()->GetText()), "");

  // Another parameter's unbinding leaves the read-out alone.
  settings->UnbindReadout(Table().Find(kVolume));
  EXPECT_EQ(readout.GetBase(), fader->GetBaseParameter());
  fader->MouseExit(false);
  EXPECT_EQ(readout.GetBase(), nullptr);
  EXPECT_EQ(fader->GetHoverParameter(), nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(settings->IsModulatorHighlighted(i));
}

TEST_F(ModulatedControls, PlainSliderIsHorizontalExactlyWhenWider) {
  const UnmodulatedControlSpec& fine = GetUnmodulatedRows(ControlPane::kMaster)[0].spec;
  const struct {
    int w, h;
    bool horizontal;
  } cases[] = {{100, 14, true}, {14, 100, false}, {20, 20, false}, {21, 20, true}};
  int set = 3000;
  for (const auto& c : cases) {
    ++set;
    layout.Set(set, 100, QD::Rect(200, 200, 320, 330));
    layout.Set(
        set, 1000,
        QD::Rect(205, 205, static_cast<int16_t>(205 + c.h), static_cast<int16_t>(205 + c.w)));
    layout.Set(set, 3000, QD::Rect(310, 200, 320, 330));
    auto* pane =
        Add(std::make_unique<UnmodulatedSliderPane>(set, fine, settings->GetReadoutPane(), Table(),
                                                    &layout, kernel.get(), GetLabelStyle7White()));
    EXPECT_EQ(pane->GetSlider()->IsHorizontal(), c.horizontal) << c.w << "x" << c.h;
  }
  // Over the slider the read-out shows its property; leaving clears it.
  auto* last = settings->GetReadoutPane();
  auto* pane = dynamic_cast<UnmodulatedSliderPane*>(&*(settings->ChildrenEnd() - 1)->get());
  ASSERT_NE(pane, nullptr);
  pane->GetSlider()->MouseEnter(QD::Point(10, 10), false);
  EXPECT_EQ(last->GetBase(), Table().Find(0x40000001));
  pane->GetSlider()->MouseExit(false);
  EXPECT_EQ(last->GetBase(), nullptr);
  // A control over an integer-valued property edits whole numbers.
  const UnmodulatedControlSpec period = Resolve(GetLFOPlainSpecs()[0], LFOParamIDBase(0));
  layout.Set(3100, 100, QD::Rect(200, 200, 320, 330));
  layout.Set(3100, 1000, QD::Rect(205, 205, 219, 305));
  layout.Set(3100, 3000, QD::Rect(310, 200, 320, 330));
  auto* whole =
      Add(std::make_unique<UnmodulatedSliderPane>(3100, period, settings->GetReadoutPane(), Table(),
                                                  &layout, kernel.get(), GetLabelStyle7White()));
  EXPECT_TRUE(whole->GetSlider()->ValueAtPosition(0.37) ==
              std::round(whole->GetSlider()->ValueAtPosition(0.37)));
}

TEST_F(ModulatedControls, PlainKnobAndArcBindTheirProperty) {
  // An integer-valued knob (LFO 1's period) takes whole numbers; the negated arc shows -value.
  const auto period = Resolve(GetLFOPlainSpecs()[0], LFOParamIDBase(0));
  layout.Set(3200, 100, QD::Rect(200, 200, 260, 250));
  layout.Set(3200, 1000, QD::Rect(202, 208, 236, 242));
  layout.Set(3200, 3000, QD::Rect(240, 200, 252, 250));
  auto* knob =
      Add(std::make_unique<UnmodulatedKnobPane>(3200, period, settings->GetReadoutPane(), Table(),
                                                &layout, kernel.get(), GetLabelStyle7White()));
  auto& periodValue = Typed<int32_t>(period.id);
  EXPECT_DOUBLE_EQ(knob->GetKnob()->GetValue(), periodValue.GetValue());
  EXPECT_TRUE(knob->GetKnob()->GetScale()->IsDiscrete());
  periodValue.SetValueAsEdit(periodValue.GetMinValue() + 2, nullptr);
  periodValue.NotifyChanged();
  EXPECT_DOUBLE_EQ(knob->GetKnob()->GetValue(), periodValue.GetMinValue() + 2);

  const auto& fine = GetUnmodulatedRows(ControlPane::kMaster)[0].spec;
  Typed<float>(fine.id).SetValueAsEdit(25.0f, nullptr);
  auto* arc = Add(std::make_unique<UnmodulatedArcSliderPane>(
      QD::Rect(200, 300, 260, 360), ArcGeometry{}, fine, settings->GetReadoutPane(), Table(),
      &layout, kernel.get(), GetLabelStyle7White(), true));
  EXPECT_DOUBLE_EQ(arc->GetArc()->GetValue(), -25.0);
  EXPECT_DOUBLE_EQ(arc->GetArc()->GetScale()->GetMin(), -Typed<float>(fine.id).GetMaxValue());
  arc->GetArc()->BroadcastDragBegan(ModifierKeys::Modifiers());  // a gesture, as a drag makes
  arc->GetArc()->SetValue(-40.0, ModifierKeys::Modifiers());
  arc->GetArc()->BroadcastDragEnded(ModifierKeys::Modifiers());
  EXPECT_FLOAT_EQ(Typed<float>(fine.id).GetValue(), 40.0f);
}

TEST_F(ModulatedControls, ContextMenuReachesThePaneThroughTheSharedMenu) {
  const auto& velocity = Row(ControlPane::kMaster, 1);
  Select(6);
  auto* fader = Fader(2001, velocity);
  // The control's own items only, not its parents'.
  ASSERT_TRUE(fader->BuildContextMenu());
  const Menu& shared = *PluginSubpane::SharedContextMenu();
  EXPECT_EQ(shared.Count(), 5);  // header, enable, the two randomizes, learn
  EXPECT_EQ(Narrow(shared.GetItem(0)->GetLabel()),
            Narrow(fader->GetBaseParameter()->GetDefinition().GetName()) + ":");
  EXPECT_FALSE(shared.GetItem(0)->IsEnabled());
  EXPECT_EQ(shared.GetItem(1)->GetTag(), 0);
  fader->DispatchContextMenuChoice(1, -1, shared.GetItem(1)->GetTag());
  PluginSubpane::SharedContextMenu()->Clear();
  EXPECT_EQ(Typed<int32_t>(velocity.enabledBase + 6).GetValue(), 1);
  EXPECT_TRUE(fader->IsModulationShown());
}

TEST_F(ModulatedControls, IdleShowsNoLiveValueWithoutAVoiceAndTheReadoutItsNumber) {
  auto* fader = Fader(2001, Row(ControlPane::kMaster, 1));
  fader->GetSlider()->ShowModulatedValue(0.5);
  fader->Idle();  // no voice sounds: the engine answers NaN, shown as none
  EXPECT_TRUE(std::isnan(fader->GetShownModulatedValue()));
  ReadoutPane& readout = *settings->GetReadoutPane();
  readout.SetNumber(12);
  EXPECT_EQ(Narrow(readout.NumberLine()->GetText()), "12");
  readout.NumberLine()->SetText(u"x");  // an unchanged number is not shown again
  readout.SetNumber(12);
  EXPECT_EQ(Narrow(readout.NumberLine()->GetText()), "x");
  readout.SetNumber(-3);
  EXPECT_EQ(Narrow(readout.NumberLine()->GetText()), "-3");
  // Panels join the settings view at their rectangle of its layout set.
  PluginSubpane* panel =
      settings->AddPanel(std::make_unique<PluginCompoundPane>(), SettingsPane::kMixerRect);
  const QD::Rect mixer = layout.GetLayoutRect(SettingsPane::kLayoutSet, SettingsPane::kMixerRect);
  EXPECT_FALSE(mixer.IsEmpty());
  EXPECT_EQ(panel->GetFrame(), mixer);
}

// A note played with the velocity routed past the top of a property's range: the live value
// the engine reports lies above the maximum, and the control draws it at the maximum.
TEST_F(ModulatedControls, IdleTickDrawsTheLiveValueWithinTheRange) {
  const auto& velocity = Row(ControlPane::kMaster, 1);  // 0..1
  auto& sound = Sound();
  sound.SetParameterValue(ModSourceParamIDBase(0), 0.0f, 0);  // "On Velocity"
  sound.SetParameterValue(velocity.id, 0.9f, 0);
  sound.SetParameterValue(velocity.enabledBase, 1.0f, 0);
  sound.SetParameterValue(velocity.valueBase, 0.5f, 0);
  kernel->Idle();
  auto* fader = Fader(2001, velocity);
  fader->Idle();  // no note yet: the modulator stands still, the value lies in the range
  const float still = sound.GetNoteModulation(velocity.id);
  ASSERT_TRUE(still >= 0.0f && still <= 1.0f);
  EXPECT_DOUBLE_EQ(fader->GetShownModulatedValue(), still);

  kernel->GetGlue()->SendShortMIDI(0x90, 60, 127, kernel->GetSamplePosition());
  RunBlocks(4);
  const float live = sound.GetNoteModulation(velocity.id);
  ASSERT_GT(live, 1.0f);
  fader->Idle();
  EXPECT_DOUBLE_EQ(fader->GetShownModulatedValue(), 1.0);
}

namespace {

// Counts the pixels of `shot` inside (x0, y0)-(x1, y1) near the modulation colour.
int CyanPixels(const Shot& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (shot.Red(x, y) < 140 && shot.Green(x, y) > 150 && shot.Blue(x, y) > 180) ++n;
  return n;
}

}  // namespace

// A settings panel: master faders, mixer knobs and an LFO arc, modulator 1 (an LFO) selected
// and routed to some of them, the read-out showing the control under the pointer.
TEST_F(ModulatedControls, SettingsPanelDrawsItsModulatedControls) {
  const auto& volume = Row(ControlPane::kMaster, 0);
  const auto& velocity = Row(ControlPane::kMaster, 1);
  const auto delay = Resolve(GetLFOArcRows()[1].spec, LFOSectionBases(0));
  // Values first, and modulator 1 (LFO 1) routed to four of the controls.
  Typed<float>(volume.id).SetValueAsEdit(-18.0f, nullptr);
  Typed<float>(velocity.id).SetValueAsEdit(0.35f, nullptr);
  Typed<float>(0x40000002).SetValueAsEdit(-5.0f, nullptr);
  Typed<float>(Row(ControlPane::kMixer, 0).id).SetValueAsEdit(0.6f, nullptr);
  Typed<float>(Row(ControlPane::kMixer, 1).id).SetValueAsEdit(0.25f, nullptr);
  Typed<float>(Row(ControlPane::kMixer, 2).id).SetValueAsEdit(0.8f, nullptr);
  Typed<float>(delay.id).SetValueAsEdit(600.0f, nullptr);
  Typed<int32_t>(ModSourceParamIDBase(0)).SetValueAsEdit(8, nullptr);
  Slot(volume, 0, 1, 20.0f);
  Slot(Row(ControlPane::kMixer, 0), 0, 1, 0.25f);
  Slot(Row(ControlPane::kMixer, 3), 0, 1, 0.3f);
  Slot(delay, 0, 1, 900.0f);
  Select(0);

  // The panel: dark, with three framed sections and their titles.
  const struct {
    int x, w;
    const char16_t* title;
  } sections[] = {{6, 180, u"MASTER"}, {190, 124, u"MIXER"}, {318, 86, u"LFO 1"}};
  GetIconSets().Set(1, qz7::test::Strip(410, 190, 1, [&sections](int, CG::Context& c) {
                      using qz7::test::Box;
                      Box(c, 0, 0, 410, 190, 0.07f, 0.075f, 0.085f);
                      for (const auto& s : sections) {
                        const auto x = static_cast<float>(s.x), w = static_cast<float>(s.w);
                        Box(c, x, 6, w, 178, 0.03f, 0.03f, 0.035f);
                        Box(c, x + 1, 7, w - 2, 176, 0.115f, 0.12f, 0.135f);
                        Box(c, x + 1, 170, w - 2, 13, 0.16f, 0.17f,
                            0.19f);  // title band (y runs up)
                      }
                    }));
  settings->SetFrame(QD::Rect(0, 0, 190, 410));
  settings->GetReadoutPane()->SetFrame(QD::Rect(24, 324, 84, 398));
  for (const auto& s : sections)
    AddLabel(*settings, QD::Rect(7, static_cast<int16_t>(s.x), 20, static_cast<int16_t>(s.x + s.w)),
             s.title, GetLabelStyle7White(), 2, false);
  auto at = [this](int set, int top, int left, int bottom, int right) {
    layout.Set(set, 100,
               QD::Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                        static_cast<int16_t>(bottom), static_cast<int16_t>(right)));
  };
  auto part = [this](int set, int id, int top, int left, int bottom, int right) {
    layout.Set(set, id,
               QD::Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                        static_cast<int16_t>(bottom), static_cast<int16_t>(right)));
  };

  // Master: four faders 44 pixels apart, the last two plain.
  for (int i = 0; i < 4; ++i) {
    const int x = 8 + 44 * i;
    at(4001 + i, 26, x, 176, x + 44);
    part(4001 + i, 1000, 30, x + 15, 160, x + 29);
    part(4001 + i, 3000, 162, x, 174, x + 44);
  }
  auto* volumeFader = Fader(4001, volume);
  Fader(4002, velocity);
  const auto plain = GetUnmodulatedRows(ControlPane::kMaster);
  for (int i : {0, 1})
    Add(std::make_unique<UnmodulatedSliderPane>(4003 + i, plain[static_cast<size_t>(i)].spec,
                                                settings->GetReadoutPane(), Table(), &layout,
                                                kernel.get(), GetLabelStyle7White()));

  // Mixer: three knobs over a horizontal pan fader.
  std::vector<ModulatedValuePane*> knobs;
  for (int i = 0; i < 3; ++i) {
    const int x = 194 + 40 * i;
    at(4011 + i, 28, x, 84, x + 38);
    part(4011 + i, 1000, 30, x + 2, 64, x + 36);
    part(4011 + i, 3000, 68, x - 2, 80, x + 40);
    knobs.push_back(Add(std::make_unique<ModulatedValuePane>(4011 + i, Row(ControlPane::kMixer, i),
                                                             settings, Table(), &layout,
                                                             kernel.get(), GetLabelStyle7White())));
  }
  at(4014, 100, 196, 140, 308);
  part(4014, 1000, 106, 202, 120, 302);
  part(4014, 3000, 124, 196, 136, 308);
  auto* pan = Fader(4014, Row(ControlPane::kMixer, 3));

  // LFO 1: its delay on an arc under the read-out.
  auto* arc = Add(std::make_unique<ModulatedArcSliderPane>(
      QD::Rect(98, 335, 158, 387), ArcGeometry{135.0f, 270.0f, 14.0f, 20.0f}, delay, settings,
      Table(), &layout, kernel.get()));
  AddLabel(*settings, QD::Rect(158, 322, 170, 400), delay.label->GetText(), GetLabelStyle7White(),
           2, false);

  volumeFader->ShowModulatedValue(-8.0f);
  knobs[0]->ShowModulatedValue(0.75f);
  volumeFader->MouseEnter(QD::Point(100, 30), false);  // the read-out shows the volume
  ASSERT_EQ(settings->GetReadoutPane()->GetBase(), volumeFader->GetBaseParameter());
  ASSERT_EQ(settings->GetReadoutPane()->GetAmount(), Table().Find(volume.valueBase));
  EXPECT_TRUE(arc->IsModulationShown());
  EXPECT_TRUE(pan->IsModulationShown());
  EXPECT_FALSE(knobs[1]->IsModulationShown());

  const Shot shot = qz7::test::DrawPanel(*settings, "qz7_settings_pane.png");
  // The modulation colour where a slot is routed, none where the selected slot is off.
  EXPECT_GT(CyanPixels(shot, 194, 28, 232, 66), 10);   // fundamental's ring
  EXPECT_EQ(CyanPixels(shot, 234, 28, 272, 66), 0);    // ring mod: slot off
  EXPECT_GT(CyanPixels(shot, 8, 30, 52, 160), 20);     // volume's bar
  EXPECT_EQ(CyanPixels(shot, 52, 30, 96, 160), 0);     // velocity: slot off
  EXPECT_GT(CyanPixels(shot, 335, 98, 387, 158), 10);  // the delay's arc
}
