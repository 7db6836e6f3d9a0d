#include "qz7/editor/VoicePanes.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/strings/StringDrawer.h"
#include "qz7/editor/EnvelopeGraph.h"
#include "qz7/editor/FilterGraph.h"
#include "qz7/editor/ModulatedPane.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SettingsPane.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/StringCompare.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/editor/WaveGraphs.h"
#include "qz7/parameters/ControlScales.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

namespace L = LocalizedStrings;
namespace HT = LocalizedStrings::kHelpTags;

SoundEditing* SoundOf(SynthKernel* kernel) {
  return kernel ? dynamic_cast<SoundEditing*>(kernel->GetSoundInterface()) : nullptr;
}

// A panel's own texts over one of the shared handlers, which performs the items.
class TextedHandler final : public ContextMenuHandler {
 public:
  TextedHandler(std::unique_ptr<ContextMenuHandler> inner, WideString header,
                std::vector<const L::LocalStr*> items)
      : fInner(std::move(inner)), fHeader(std::move(header)), fItems(std::move(items)) {}
  void Perform(int32_t tag) override { fInner->Perform(tag); }

 protected:
  void Fill(Menu& menu) override {
    if (!fHeader.empty()) {
      menu.AppendItem(fHeader, -1);
      menu.SetItemEnabled(menu.Count() - 1, false);
    }
    for (size_t i = 0; i < fItems.size(); ++i)
      menu.AppendItem(fItems[i]->GetText(), static_cast<int32_t>(i));
  }

 private:
  std::unique_ptr<ContextMenuHandler> fInner;
  WideString fHeader;
  std::vector<const L::LocalStr*> fItems;
};

// The texts of one section kind's menus.
struct SectionTexts {
  const L::LocalStr& copyBase;
  const L::LocalStr& copyAll;
  const L::LocalStr& randomize;
  const L::LocalStr& randomizeAll;
  const L::LocalStr& copySection;
  const L::LocalStr& header;
};

WideString Digits(int32_t number) {
  const std::string text = std::to_string(number);
  return WideString(text.begin(), text.end());
}

std::shared_ptr<ContextMenuHandler> AddCopyHandler(PluginSubpane& control, SectionMenus& menus,
                                                   const SectionTexts& t, int32_t section,
                                                   int32_t id, SoundEditing* sound) {
  auto handler = std::make_shared<TextedHandler>(
      std::make_unique<CopyParamCMHandler>(section, id, sound), WideString(),
      std::vector<const L::LocalStr*>{&t.copyBase, &t.copyAll});
  control.AddContextMenuHandler(handler);
  menus.copy.push_back(handler);
  return handler;
}

void AddSectionHandlers(PluginSubpane& pane, SectionMenus& menus, const SectionTexts& t,
                        int32_t section, int32_t number, SoundEditing* sound) {
  const WideString title = FillNumberPlaceholder(t.header.GetText(), Digits(number));
  menus.randomize = std::make_shared<TextedHandler>(
      std::make_unique<RandomizeSectionCMHandler>(nullptr, section, sound), title,
      std::vector<const L::LocalStr*>{&t.randomize, &t.randomizeAll});
  menus.section = std::make_shared<TextedHandler>(
      std::make_unique<CopySectionCMHandler>(section, sound), WideString(),
      std::vector<const L::LocalStr*>{&t.copySection});
  pane.AddContextMenuHandler(menus.randomize);
  pane.AddContextMenuHandler(menus.section);
}

ScalarParameter* ListenTo(const ParameterTable& parameters, int32_t id, ParameterListener* who) {
  ScalarParameter* p = parameters.Find(id);
  if (p) p->AddDependent(who);
  return p;
}

void Unlisten(ScalarParameter* p, ParameterListener* who) {
  if (p) p->RemoveDependent(who);
}

int Truncated(ScalarParameter* p) {
  if (!p) return 0;
  const double v = p->GetValueAsDouble();
  return std::isfinite(v) ? static_cast<int>(v) : 0;
}

std::pair<double, double> RangeOf(const ParameterTable& parameters, int32_t id) {
  if (auto* f = parameters.FindTyped<float>(id)) return {f->GetMinValue(), f->GetMaxValue()};
  if (auto* i = parameters.FindTyped<int32_t>(id)) return {i->GetMinValue(), i->GetMaxValue()};
  return {0.0, 1.0};
}

}  // namespace

// --- Envelopes -------------------------------------------------------------------------------

const std::shared_ptr<Menu>& GetEnvelopeTriggerMenu(int32_t n) {
  auto build = [](int32_t property, int items) {
    auto menu = std::make_shared<Menu>(8011);
    AddParameterValues(*menu, property);
    namespace A = L::kEnvTriggerAbbrev;
    const L::LocalStr* labels[] = {&A::kPoly::Get(),     &A::kPolyRelease::Get(),
                                   &A::kMono::Get(),     &A::kMonoRetrigger::Get(),
                                   &A::kExternal::Get(), &A::kSequenced::Get()};
    for (int i = 0; i < items && i < menu->Count(); ++i)
      menu->GetItem(i)->SetLabel(labels[i]->GetText());
    return menu;
  };
  static const std::shared_ptr<Menu> first = build(EnvelopeParamIDBase(0), 5);
  static const std::shared_ptr<Menu> others = build(EnvelopeParamIDBase(1), 6);
  return n == 0 ? first : others;
}

namespace {

// Times and the hold by their breakpoints, the sustain level with half its travel in the top
// quarter.
std::unique_ptr<ControlScale> EnvelopeSliderScale(const ModulatedControlSpec& spec, bool level,
                                                  double lo, double hi) {
  using S = MultiSlopeControlScale::Segment;
  if (level)
    return std::make_unique<DualSlopeControlScale>(0.0, 1.0, 0.75, 0.5, spec.step, spec.fineStep,
                                                   spec.step2, spec.fineStep2);
  if (lo >= 0.0)
    return std::make_unique<MultiSlopeControlScale>(
        lo, hi,
        std::vector<S>{{0.1, 0.1, 1, 0.1}, {1, 1, 40, 0.2}, {1, 10, 500, 0.7}, {10, 100, hi, 1.0}});
  return std::make_unique<MultiSlopeControlScale>(lo, hi,
                                                  std::vector<S>{{0.1, 0.1, lo + 1, 0.05},
                                                                 {1, 1, lo + 40, 0.1},
                                                                 {1, 10, lo + 500, 0.35},
                                                                 {10, 100, 0, 0.5},
                                                                 {0.1, 0.1, 1, 0.55},
                                                                 {1, 1, 40, 0.6},
                                                                 {1, 10, 500, 0.85},
                                                                 {10, 100, hi, 1.0}});
}

SectionTexts EnvelopeTexts() {
  namespace P = L::kEnvPopupStrings;
  return {P::kCopyBaseParam::Get(), P::kCopyAllParam::Get(), P::kRandomize::Get(),
          P::kRandomizeAll::Get(),  P::kCopySection::Get(),  P::kHeader::Get()};
}

}  // namespace

EnvelopePane::EnvelopePane(int32_t n, SettingsPane* settingsPane, const ParameterTable& parameters,
                           InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  SoundEditing* sound = SoundOf(kernel);
  const int32_t section = n + 16;
  const SectionTexts texts = EnvelopeTexts();

  AddOwned(*this, std::make_unique<EnvelopeGraph>(n, rect(200), settingsPane, parameters, kernel),
           rect(200));
  const auto rows = GetModulatedRows(ControlPane::kEnvelope);
  for (size_t i = 0; i < rows.size() && i < fSliders.size(); ++i) {
    const ModulatedControlSpec spec = Resolve(rows[i].spec, EnvelopeSectionBases(n));
    const auto [lo, hi] = RangeOf(parameters, spec.id);
    auto slider = std::make_unique<ModulatedSliderPane>(
        1014, spec, settingsPane, parameters, layout, kernel, GetLabelStyle7White(),
        EnvelopeSliderScale(spec, spec.id == EnvelopeParamIDBase(n) + 4, lo, hi));
    AddCopyHandler(*slider, fMenus, texts, section, spec.id, sound);
    fSliders[i] = AddOwned(*this, std::move(slider), rect(rows[i].item));
  }

  auto trigger = MakeTextMenuPane(GetEnvelopeTriggerMenu(n), GetMenuDrawerGeometry());
  trigger->SetHelpTag(&HT::kEnvTriggerMode::Get());
  fTrigger = AddOwned(*this, std::move(trigger), rect(3000));
  if (auto* mode = parameters.FindTyped<int32_t>(EnvelopeParamIDBase(n)))
    Adopt(std::make_unique<MenuController>(mode, fTrigger));

  AddSectionHandlers(*this, fMenus, texts, section, n + 1, sound);
}

EnvelopesPane::EnvelopesPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                             InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  SetFrame(rect(100));
  // Children lie in this pane's coordinates: the area's frame is their whole page.
  const QD::Rect page(0, 0, rect(100).Height(), rect(100).Width());
  std::vector<PluginSubpane*> pages;
  for (int32_t n = 0; n < 4; ++n) {
    fPanes[static_cast<size_t>(n)] = AddOwned(
        *this, std::make_unique<EnvelopePane>(n, settingsPane, parameters, layout, kernel), page);
    pages.push_back(fPanes[static_cast<size_t>(n)]);
  }
  auto* view = parameters.FindTyped<int32_t>(kEnvelopeView);
  if (!view) return;
  fSwitcher = std::make_unique<PaneSwitcher>(pages, view,
                                             std::make_unique<PaneSwitcher::IdentityMapping>());
  fTabs = Adopt(std::make_unique<RadioGroupController>(view, this, false));
  const L::HelpTag* tags[] = {&HT::kEnv0::Get(), &HT::kEnv1::Get(), &HT::kEnv2::Get(),
                              &HT::kEnv3::Get()};
  for (int n = 0; n < 4; ++n)
    fTabs->CreateButton(
        std::make_unique<IconButtonDrawer>(GetIconSets().Find(29), 4 * n, 4 * n + 2, false),
        rect(101 + n), tags[n]);
  fTabs->UpdateFromParameter();
}

// --- Filters ---------------------------------------------------------------------------------

namespace {

SectionTexts FilterTexts() {
  namespace P = L::kFilterPopupStrings;
  return {P::kCopyBaseParam::Get(), P::kCopyAllParam::Get(), P::kRandomize::Get(),
          P::kRandomizeAll::Get(),  P::kCopySection::Get(),  P::kHeader::Get()};
}

// The frequency slider's quantize item, offered while a modulator is selected.
class QuantizeHandler final : public ContextMenuHandler {
 public:
  QuantizeHandler(FilterPane& pane, ScalarParameter* selection)
      : fPane(pane), fSelection(selection) {}
  void Perform(int32_t tag) override {
    if (tag == 0) fPane.Quantize();
  }

 protected:
  void Fill(Menu& menu) override {
    if (Truncated(fSelection) >= 0 && fSelection)
      menu.AppendItem(L::kFilterPopupStrings::kQuantize::Get().GetText(), 0);
  }

 private:
  FilterPane& fPane;
  ScalarParameter* fSelection;
};

}  // namespace

FilterPane::FilterPane(int32_t n, SettingsPane* settingsPane, const ParameterTable& parameters,
                       InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : fN(n), fParameters(parameters) {
  const int32_t set = n % 2 == 0 ? 1006 : 1024;
  auto rect = [layout, set](int id) { return layout->GetLayoutRect(set, id); };
  SoundEditing* sound = SoundOf(kernel);
  const int32_t section = 13 + n;
  const SectionTexts texts = FilterTexts();

  const auto rows = GetModulatedRows(ControlPane::kFilter);
  for (size_t i = 0; i < rows.size() && i < fSliders.size(); ++i) {
    const ModulatedControlSpec spec = Resolve(rows[i].spec, FilterSectionBases(n));
    auto slider = std::make_unique<ModulatedSliderPane>(1014, spec, settingsPane, parameters,
                                                        layout, kernel, GetLabelStyle7White());
    AddCopyHandler(*slider, fMenus, texts, section, spec.id, sound);
    if (spec.id == FilterParamIDBase(n) + 3) {
      fQuantize = std::make_shared<QuantizeHandler>(
          *this, parameters.Find(ModulatedPane::kModulatorSelection));
      slider->AddContextMenuHandler(fQuantize);
    }
    fSliders[i] = AddOwned(*this, std::move(slider), rect(rows[i].item));
    if (spec.id == FilterParamIDBase(n) + 4) fResonance = fSliders[i];
  }

  // LEDs: filter 1 lit from frame 2, filter 2 from frames 4 and 6.
  const int normal = n % 2 == 0 ? 0 : 4, pressed = normal + 2;
  auto led = [normal, pressed] {
    return std::make_unique<IconButtonDrawer>(GetIconSets().Find(31), normal, pressed, false);
  };
  if (auto* mode = parameters.FindTyped<int32_t>(FilterParamIDBase(n))) {
    fMode = Adopt(std::make_unique<RadioGroupController>(mode, this, false));
    fMode->CreateButton(led(), rect(7005), &HT::kLowPass::Get());
    fMode->CreateButton(led(), rect(7006), &HT::kBandPass::Get());
    fMode->CreateButton(led(), rect(7008), &HT::kNotch::Get());
    fMode->CreateButton(led(), rect(7007), &HT::kHighPass::Get());
    fMode->UpdateFromParameter();
  }
  if (auto* order = parameters.FindTyped<int32_t>(FilterParamIDBase(n) + 1)) {
    fOrder = Adopt(std::make_unique<RadioGroupController>(
        new ShiftParameterTranslator<int32_t>(order, -1), this, false));
    fOrder->CreateButton(led(), rect(7001), &HT::kOrder1::Get());
    fOrder->CreateButton(led(), rect(7002), &HT::kOrder2::Get());
    fOrder->CreateButton(led(), rect(7003), &HT::kOrder3::Get());
    fOrder->CreateButton(led(), rect(7004), &HT::kOrder4::Get());
    fOrder->UpdateFromParameter();
  }

  auto graph = std::make_unique<FilterGraph>(n, settingsPane, parameters, kernel);
  AddOwned(*this, std::move(graph), rect(7000));

  AddSectionHandlers(*this, fMenus, texts, section, n + 1, sound);

  fLayout = ListenTo(parameters, kFilterLayout, this);
  fModeParameter = ListenTo(parameters, FilterParamIDBase(n), this);
  fOrderParameter = ListenTo(parameters, FilterParamIDBase(n) + 1, this);
  UpdateEnabled();
  UpdateResonanceEnabled();
}

FilterPane::~FilterPane() {
  Unlisten(fLayout, this);
  Unlisten(fModeParameter, this);
  Unlisten(fOrderParameter, this);
}

void FilterPane::UpdateEnabled() {
  const int v = Truncated(fLayout);
  const bool on = fN % 2 == 0 ? v != 0 : v != 4 && 1 < v && v < 14;
  SetEnabled(on);
  // A disabled pane's resonance follows its mode again when the pane comes back.
  if (on) UpdateResonanceEnabled();
}

void FilterPane::UpdateResonanceEnabled() {
  if (!fResonance) return;
  const int m = Truncated(fModeParameter);
  const double order = fOrderParameter ? fOrderParameter->GetValueAsDouble() : 0.0;
  fResonance->SetEnabled(!((m == 0 || m == 3) && order == 1.0) && IsEnabled());
}

void FilterPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fLayout)
    UpdateEnabled();
  else
    UpdateResonanceEnabled();
}

void FilterPane::Quantize() {
  const int a = Truncated(fParameters.Find(ModulatedPane::kModulatorSelection));
  if (a < 0 || a > 15) return;
  auto value = [this](int32_t id) {
    ScalarParameter* p = fParameters.Find(id);
    return p ? Truncated(p) : -1;
  };
  const bool bipolar =
      IsSpecialModSource(value(1700 + 10 * a)) || IsSpecialModSource(value(1701 + 10 * a));
  auto write = [this](int32_t id, float v) {
    if (auto* p = fParameters.FindTyped<float>(id)) p->SetValueAsEdit(v, nullptr);
  };
  write(FilterParamIDBase(fN) + 3, bipolar ? 0.0f : -6000.0f);
  write(FilterParamIDBase(fN) + 2, 0.0f);
  write(FilterSubIDBase2(fN) + 16 + a, bipolar ? 6000.0f : 12000.0f);
}

// --- Distortion ------------------------------------------------------------------------------

void TopoTranslator::CellOf(int value, int& column, int& row) const {
  if (value >= 12) {
    column = 6;
    row = value - 12;
  } else {
    column = value % 6;
    row = value / 6;
  }
}

int TopoTranslator::ValueAt(int column, int row) const {
  if (column < 0 || column > 6 || row < 0 || row > 1) return -1;
  return column == 6 ? 12 + row : column + 6 * row;
}

DistortionPane::DistortionPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                               InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  for (const auto& row : GetModulatedRows(ControlPane::kDistortion)) {
    auto* knob =
        AddOwned(*this,
                 std::make_unique<ModulatedValuePane>(1011, row.spec, settingsPane, parameters,
                                                      layout, kernel, GetLabelStyle7White()),
                 rect(row.item));
    if (row.spec.id == 1114) fFilterMixKnob = knob;
  }
  IconSets& sets = GetIconSets();
  if (auto items = sets.Find(17)) {
    auto menu = std::make_unique<IconMenuPane>(items, sets.Find(18), sets.Find(16), 7, 2, 14);
    menu->SetCells(std::make_shared<TopoTranslator>());
    menu->SetHelpTag(&HT::kFilterLayout::Get());
    fLayoutMenu = AddOwned(*this, std::move(menu), rect(4000));
    if (auto* p = parameters.FindTyped<int32_t>(kFilterLayout))
      Adopt(std::make_unique<IconMenuController>(p, fLayoutMenu));
  }
  AddLabel(*this, rect(3000), L::kVoicePaneLabels::kTopology::Get().GetText(),
           GetLabelStyle7White(), 2, false);

  fLayoutParameter = ListenTo(parameters, kFilterLayout, this);
  fStereoModeParameter = ListenTo(parameters, kStereoMode, this);
  ParameterChanged(fLayoutParameter, 0);
  ParameterChanged(fStereoModeParameter, 0);
}

DistortionPane::~DistortionPane() {
  Unlisten(fLayoutParameter, this);
  Unlisten(fStereoModeParameter, this);
}

void DistortionPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fLayoutParameter) {
    const int v = Truncated(fLayoutParameter);
    if (fFilterMixKnob) fFilterMixKnob->SetEnabled(6 <= v && v <= 11);
  } else if (fLayoutMenu) {
    // Mono has no stereo layouts: their column goes; a stored stereo layout stays as it is
    // and no cell shows chosen.
    fLayoutMenu->SetItemCount(Truncated(fStereoModeParameter) != 0 ? 14 : 12);
  }
}

FiltersPane::FiltersPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                         InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  for (int32_t n = 0; n < 2; ++n)
    fFilters[static_cast<size_t>(n)] =
        AddOwned(*this, std::make_unique<FilterPane>(n, settingsPane, parameters, layout, kernel),
                 rect(300 + n));
  fDistortion = AddOwned(
      *this, std::make_unique<DistortionPane>(settingsPane, parameters, layout, kernel), rect(101));
}

// --- LFOs ------------------------------------------------------------------------------------

const std::shared_ptr<Menu>& GetLFOWaveformMenu() {
  static const std::shared_ptr<Menu> menu = [] {
    auto m = std::make_shared<Menu>(8001);
    AddParameterValues(*m, LFOParamIDBase(0));
    namespace A = L::kLFOWaveformAbbrev;
    const L::LocalStr* labels[] = {&A::kSampleAndHold::Get(), &A::kSampleAndRamp::Get(),
                                   &A::kRandomWalk::Get()};
    for (int i = 0; i < 3 && 3 + i < m->Count(); ++i)
      m->GetItem(3 + i)->SetLabel(labels[i]->GetText());
    return m;
  }();
  return menu;
}

namespace {

SectionTexts LFOTexts() {
  namespace P = L::kLFOPopupStrings;
  return {P::kCopyBaseParam::Get(), P::kCopyAllParam::Get(), P::kRandomize::Get(),
          P::kRandomizeAll::Get(),  P::kCopySection::Get(),  P::kHeader::Get()};
}

// Unsynced shows the rate (page 0); either synced mode the period (page 1).
class SyncMap final : public PaneSwitcher::Mapping {
 public:
  int Map(int value) const override { return value == 0 ? 0 : 1; }
};

// The arcs ring the graph: centre (63.5, 63.5) of their shared frame, radius 25.
ArcGeometry LFOArc(float start, float sweep) { return ArcGeometry{start, sweep, 21.0f, 29.0f}; }

}  // namespace

LFOPane::LFOPane(int32_t n, SettingsPane* settingsPane, const ParameterTable& parameters,
                 InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  SoundEditing* sound = SoundOf(kernel);
  const int32_t section = 6 + n;
  const SectionTexts texts = LFOTexts();
  ReadoutPane* readout = settingsPane ? settingsPane->GetReadoutPane() : nullptr;
  const QD::Rect arcs = rect(102);

  AddOwned(*this, std::make_unique<LFOGraph>(n, parameters, kernel), rect(101));

  for (const auto& row : GetLFOArcRows()) {
    const ModulatedControlSpec spec = Resolve(row.spec, LFOSectionBases(n));
    const auto [lo, hi] = RangeOf(parameters, spec.id);
    auto arc = std::make_unique<ModulatedArcSliderPane>(
        arcs, LFOArc(row.arc1, row.arc2), spec, settingsPane, parameters, layout, kernel,
        MakeControlScale(spec, lo, hi), GetLabelStyle7White());
    AddCopyHandler(*arc, fMenus, texts, section, spec.id, sound);
    auto* raw = AddOwned(*this, std::move(arc), arcs);
    if (spec.id == LFOParamIDBase(n) + 3) fSymmetry = raw;
  }

  {
    const SectionBases bases = LFOSectionBases(n);
    const ModulatedControlSpec rate{bases.property + 6,
                                    &L::kVoicePaneLabels::kRate::Get(),
                                    &HT::kLFORate::Get(),
                                    bases.enabled + 16,
                                    bases.value + 16,
                                    0.01f,
                                    0.0001f,
                                    0.01f,
                                    0.0001f,
                                    0.5f,
                                    2.0f};
    const auto [lo, hi] = RangeOf(parameters, rate.id);
    using S = MultiSlopeControlScale::Segment;
    auto scale = std::make_unique<MultiSlopeControlScale>(
        lo, hi,
        std::vector<S>{{0.0001, 0.01, 1.0, 0.25}, {0.0001, 0.01, 2.0, 0.5}, {0.01, 0.1, hi, 1.0}});
    // White, as the other captions: the rate's caption lies on the same dark plate.
    auto arc = std::make_unique<ModulatedArcSliderPane>(arcs, LFOArc(83, -60), rate, settingsPane,
                                                        parameters, layout, kernel,
                                                        std::move(scale), GetLabelStyle7White());
    AddCopyHandler(*arc, fMenus, texts, section, rate.id, sound);
    fRate = AddOwned(*this, std::move(arc), arcs);
  }

  const auto plain = GetLFOPlainSpecs();  // period, phase
  {
    const UnmodulatedControlSpec spec = Resolve(plain[0], LFOParamIDBase(n));
    auto arc =
        std::make_unique<UnmodulatedArcSliderPane>(arcs, LFOArc(83, -60), spec, readout, parameters,
                                                   layout, kernel, GetLabelStyle7White(), true);
    AddCopyHandler(*arc, fMenus, texts, section, spec.id, sound);
    fPeriod = AddOwned(*this, std::move(arc), arcs);
  }
  if (auto* syncMode = parameters.FindTyped<int32_t>(LFOParamIDBase(n) + 1))
    fSwitcher = std::make_unique<PaneSwitcher>(std::vector<PluginSubpane*>{fRate, fPeriod},
                                               syncMode, std::make_unique<SyncMap>());
  {
    const UnmodulatedControlSpec spec = Resolve(plain[1], LFOParamIDBase(n));
    auto arc =
        std::make_unique<UnmodulatedArcSliderPane>(arcs, LFOArc(241, 60), spec, readout, parameters,
                                                   layout, kernel, GetLabelStyle7White(), false);
    AddCopyHandler(*arc, fMenus, texts, section, spec.id, sound);
    fPhase = AddOwned(*this, std::move(arc), arcs);
  }

  auto mono = MakeIconButton(2, 21, 0, 2);
  mono->SetHelpTag(&HT::kLFOMono::Get());
  fMono = AddOwned(*this, std::move(mono), rect(4002));
  if (auto* p = parameters.FindTyped<int32_t>(LFOParamIDBase(n) + 5))
    // Lit while the LFO is mono: the button shows 1 - Mono.
    fMonoController = Adopt(std::make_unique<ButtonController>(
        new ShiftParameterTranslator<int32_t>(new ScalingParameterTranslator<int32_t>(p, -1), 1),
        fMono));

  auto waveform = MakeTextMenuPane(GetLFOWaveformMenu(), GetMenuDrawerGeometry());
  waveform->SetHelpTag(&HT::kLFOWaveform::Get());
  fWaveformMenu = AddOwned(*this, std::move(waveform), rect(4000));
  if (auto* p = parameters.FindTyped<int32_t>(LFOParamIDBase(n)))
    Adopt(std::make_unique<MenuController>(p, fWaveformMenu));
  fWaveform = ListenTo(parameters, LFOParamIDBase(n), this);

  auto sync = MakeIconButton(3, 22, 0, 3);
  sync->SetHelpTag(&HT::kLFOSyncMode::Get());
  fSync = AddOwned(*this, std::move(sync), rect(4001));
  if (auto* p = parameters.FindTyped<int32_t>(LFOParamIDBase(n) + 1)) {
    Adopt(std::make_unique<ButtonController>(p, fSync));
    if (readout) std::make_shared<ParamEnterExitAction>(p, readout)->AttachTo(*fSync);
  }

  AddSectionHandlers(*this, fMenus, texts, section, n + 1, sound);
  UpdateSymmetryEnabled();
}

LFOPane::~LFOPane() {
  fSwitcher.reset();
  Unlisten(fWaveform, this);
}

void LFOPane::UpdateSymmetryEnabled() {
  if (!fSymmetry) return;
  const int w = Truncated(fWaveform);
  fSymmetry->SetEnabled(w < 3 || w > 5);
}

void LFOPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fWaveform) UpdateSymmetryEnabled();
}

LFOsPane::LFOsPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                   InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  auto* view = parameters.FindTyped<int32_t>(kLFOView);
  if (view) fButtons = Adopt(std::make_unique<RadioGroupController>(view, this, false));
  const L::HelpTag* tags[] = {&HT::kLFO0::Get(), &HT::kLFO1::Get(), &HT::kLFO2::Get(),
                              &HT::kLFO3::Get(), &HT::kLFO4::Get(), &HT::kLFO5::Get()};
  if (fButtons)
    for (int i = 0; i < 6; ++i)
      fButtons->CreateButton(
          std::make_unique<IconButtonDrawer>(GetIconSets().Find(23), 4 * i, 4 * i + 2, true),
          rect(101 + i), tags[i]);
  SetFrame(rect(100));
  const QD::Rect page(0, 0, rect(100).Height(), rect(100).Width());
  std::vector<PluginSubpane*> pages;
  for (int32_t n = 0; n < 6; ++n) {
    fPanes[static_cast<size_t>(n)] = AddOwned(
        *this, std::make_unique<LFOPane>(n, settingsPane, parameters, layout, kernel), page);
    pages.push_back(fPanes[static_cast<size_t>(n)]);
  }
  if (!view) return;
  fSwitcher = std::make_unique<PaneSwitcher>(pages, view,
                                             std::make_unique<PaneSwitcher::IdentityMapping>());
  fButtons->UpdateFromParameter();
}

// --- Chorus and the oscillator area ----------------------------------------------------------

ChorusPane::ChorusPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                       InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  const auto rows = GetModulatedRows(ControlPane::kChorus);
  for (size_t i = 0; i < rows.size() && i < fKnobs.size(); ++i)
    fKnobs[i] = AddOwned(*this,
                         std::make_unique<ModulatedValuePane>(
                             1030, Resolve(rows[i].spec, EffectsSectionBases()), settingsPane,
                             parameters, layout, kernel, GetLabelStyle7White()),
                         rect(rows[i].item));
}

ControlAreaPane::ControlAreaPane(SettingsPane* settingsPane, const ParameterTable& parameters,
                                 InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  if (!layout) throw std::invalid_argument("control pane layout");
  for (int32_t n = 0; n < 3; ++n)
    AddOwned(*this, std::make_unique<OscillatorPane>(n, settingsPane, parameters, *layout, kernel),
             rect(101 + n));
  auto sync = MakeLabelledButton(L::kVoicePaneLabels::kSync::Get().GetText(), 26);
  sync->SetHelpTag(&HT::kOsc2Sync::Get());
  fSync = AddOwned(*this, std::move(sync), rect(4000));
  if (auto* p = parameters.FindTyped<int32_t>(kOsc2Sync))
    fSyncController = Adopt(std::make_unique<ButtonController>(p, fSync));
}

}  // namespace qz7
