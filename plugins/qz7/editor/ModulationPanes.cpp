#include "qz7/editor/ModulationPanes.h"

#include <stdexcept>
#include <string>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/IconPane.h"
#include "gui/graphics/Context.h"
#include "qz7/definition/ModulatableProperties.h"
#include "qz7/editor/ArpeggiatorPane.h"
#include "qz7/editor/EffectPanels.h"
#include "qz7/editor/FXOrder.h"
#include "qz7/editor/LevelMeter.h"
#include "qz7/editor/ModSourcePanes.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/StringCompare.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/model/ControllerNames.h"
#include "qz7/model/PropertyID.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

namespace L = LocalizedStrings;
namespace HT = LocalizedStrings::kHelpTags;

constexpr int kControllerRow = 5;  // the "Controller" source, value 4
constexpr int32_t kMenuArrowIcons = 32, kMeterLit = 56, kMeterUnlit = 57;

bool InRange(int32_t i) { return i >= 0 && i < ModulationPane::kModulatorCount; }

void Relabel(Menu& menu, int row, const L::LocalStr& text) {
  if (row < menu.Count()) menu.GetItem(row)->SetLabel(text.GetText());
}

std::shared_ptr<Menu> MakeRoutingMenu(int32_t property, bool shaper) {
  auto menu = std::make_shared<Menu>(8010);
  AddParameterValues(*menu, property);
  menu->SetSubmenu(kControllerRow, GetModControllerMenu());
  namespace A = L::kModAbbrev;
  Relabel(*menu, 6, A::kPolyTouch::Get());
  Relabel(*menu, 7, A::kMonoTouch::Get());
  Relabel(*menu, 27, A::kPatternSeq::Get());
  Relabel(*menu, 28, A::kEnvFollower::Get());
  if (shaper) Relabel(*menu, 33, A::kSampleAndHold::Get());
  return menu;
}

WideString ShownText(const MenuPane& menu) {
  MenuItem* item = const_cast<MenuPane&>(menu).GetSelectedItem();
  return item ? item->GetLabel() : WideString();
}

void SetFill(CG::Context& c, const CG::Color& color) {
  c.SetRGBFillColor(color.red, color.green, color.blue, color.alpha);
}

// Green when the row is highlighted, a darker green otherwise.
CG::Color RowGreen(const ModulatorPane& row) {
  return row.IsHighlighted() ? CG::Color{0, 1, 0, 1} : CG::Color{0, 0.6f, 0, 1};
}

// A ring, with a dot while the button is on (or being pressed on).
class RadioButtonDrawer final : public ButtonDrawer {
 public:
  explicit RadioButtonDrawer(const ModulatorPane& row) : fRow(row) {}
  void Draw(CG::Context& c, const QD::Rect& frame, int state, bool pressed, bool, bool) override {
    const CG::Color color = RowGreen(fRow);
    const float x = frame.Width() * 0.5f, y = frame.Height() * 0.5f;
    c.BeginPath();
    c.AddCircle(x, y, 5.0f, 0);
    c.SetRGBStrokeColor(color.red, color.green, color.blue, color.alpha);
    c.SetLineWidth(1.0f);
    c.StrokePath();
    if ((state == 1) != pressed) {
      c.BeginPath();
      c.AddCircle(x, y, 2.5f, 0);
      SetFill(c, color);
      c.FillPath();
    }
  }

 private:
  const ModulatorPane& fRow;
};

// A green plate (bright while highlighted, mid while the modulator drives something, dark
// otherwise) with the chosen item in black capitals and the pop-up arrow when it fits.
class ModulationMenuDrawer final : public MenuDrawer {
 public:
  explicit ModulationMenuDrawer(const ModulatorPane& row)
      : fRow(row), fText(Text::TextDrawer::CreateWithStyle(BlackTinyStyle())) {
    fText->SetJustification(0);
    fText->SetVerticalAlignment(1);
    fText->SetTruncation(3);
  }
  void Invalidate() override { fDirty = true; }
  void Draw(CG::Context& c, MenuPane& pane) override {
    const float w = pane.GetFrame().Width(), h = pane.GetFrame().Height();
    SetFill(c, fRow.IsHighlighted() ? CG::Color{0, 1, 0, 1}
               : fRow.IsActive()    ? CG::Color{0, 0.6f, 0, 1}
                                    : CG::Color{0.15234375f, 0.39453125f, 0.15234375f, 1});
    c.FillRect(CG::Rect(0, 0, w, h));
    if (fDirty) {
      MenuItem* item = pane.GetSelectedItem();
      fText->SetText(item ? fLabeller.Label(*item) : WideString());
      fText->SetWidth(w);
      fText->SetHeight(h);
      fEmpty = fText->IsEmpty();
      fTextWidth = fEmpty ? 0.0f : fText->GetTextBounds().width;
      fDirty = false;
    }
    CG::ContextStateSaver saver(c);
    if (!pane.IsEnabledAndUsable()) c.SetAlpha(0.5f);
    {
      CG::ContextStateSaver inset(c);
      c.TranslateCTM(2, 0);
      fText->Draw(c);
    }
    if (fEmpty || w - 9 > fTextWidth + 2)
      if (auto arrow = GetIconSets().Find(kMenuArrowIcons))
        arrow->DrawAt(c, 0, CG::Point(w - 7, h / 2 - 1));
  }

 private:
  static const std::shared_ptr<Text::Style>& BlackTinyStyle() {
    static const auto style = [] {
      auto s = std::make_shared<Text::Style>(".TinyX", 6, CG::Color{0, 0, 0, 1});
      s->SetSpacing(0.25);
      return s;
    }();
    return style;
  }

  const ModulatorPane& fRow;
  std::unique_ptr<Text::TextDrawer> fText;
  UpperCaseMenuItemLabeller fLabeller{1};
  float fTextWidth = 0;
  bool fEmpty = true;
  bool fDirty = true;
};

}  // namespace

const std::shared_ptr<Menu>& GetModControllerMenu() {
  static const std::shared_ptr<Menu> menu = [] {
    auto m = std::make_shared<Menu>(0);
    AddParameterValues(*m, ModSourceParamIDBase(0) + 3);
    for (int i = 0; i < m->Count() && i < kAssignableControllerCount; ++i)
      m->GetItem(i)->SetLabel(GetControllerName(i));
    return m;
  }();
  return menu;
}

const std::shared_ptr<Menu>& GetModSourceMenu() {
  static const std::shared_ptr<Menu> menu = MakeRoutingMenu(ModSourceParamIDBase(0), false);
  return menu;
}

const std::shared_ptr<Menu>& GetModShaperMenu() {
  static const std::shared_ptr<Menu> menu = MakeRoutingMenu(ModSourceParamIDBase(0) + 1, true);
  return menu;
}

// --- Context menu --------------------------------------------------------------------------

void ModCMHandler::Fill(Menu& menu) {
  // An inactive modulator offers nothing, not the list of an earlier opening.
  fDestinations.clear();
  if (!fPane.IsActive() || !fSound) return;
  fSound->ListModulatedProperties(fPane.GetIndex(), fDestinations);
  if (fDestinations.empty()) return;
  namespace P = L::kPopupStrings;
  menu.AppendItem(P::kDisableAllDestinations::Get().GetText(), -1);
  const WideString lead = P::kDisableOneDestination::Get().GetText();
  for (int32_t id : fDestinations) {
    ScalarParameter* p = fParameters.Find(id);
    const std::string number = std::to_string(id);
    const WideString name =
        p ? p->GetDefinition().GetName() : WideString(number.begin(), number.end());
    menu.AppendItem(lead + name, id);
  }
}

void ModCMHandler::Perform(int32_t tag) {
  if (tag == -1) {
    for (int32_t id : fDestinations) Disable(id);
    fDestinations.clear();
  } else {
    Disable(tag);
  }
}

void ModCMHandler::Disable(int32_t id) {
  const int32_t enabled = VEXA_QXR_Lumora::ModSlotEnabledID(id, fPane.GetIndex());
  if (enabled == -1) return;
  if (auto* p = FindInt(fParameters, enabled)) p->SetValue(0, 0, nullptr);
}

// --- One modulator -------------------------------------------------------------------------

ModulatorPane::ModulatorPane(int32_t n, RadioGroupController& radio, ModulationPane& owner,
                             const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                             SynthKernel* kernel)
    : fModulationPane(owner),
      fSource(FindInt(parameters, ModSourceParamIDBase(n))),
      fShaper(FindInt(parameters, ModSourceParamIDBase(n) + 1)),
      fSelection(FindInt(parameters, ModulationPane::kModulatorSelection)),
      fKernel(kernel),
      fIndex(n) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  SoundEditing* sound = GetSound();
  fActive = sound && sound->IsModulatorUsed(n);
  fHandler = std::make_shared<ModCMHandler>(*this, sound, parameters);
  AddContextMenuHandler(fHandler);

  const int button = radio.CreateButton(std::make_unique<RadioButtonDrawer>(*this), rect(3000),
                                        &HT::kMod::Get(), this);
  fButton = radio.GetButton(static_cast<size_t>(button));

  fSourceMenu = AddMenu(GetModSourceMenu(), rect(3001), HT::kModSource::Get());
  BindMenu(fSourceMenu, fSource, FindInt(parameters, ModSourceParamIDBase(n) + 2));
  fShaperMenu = AddMenu(GetModShaperMenu(), rect(3002), HT::kModShaper::Get());
  BindMenu(fShaperMenu, fShaper, FindInt(parameters, ModSourceParamIDBase(n) + 3));

  for (auto* p : {fSource, fShaper})
    if (p) p->AddDependent(static_cast<ParameterListener*>(this));
  Update();
}

ModulatorPane::~ModulatorPane() {
  for (auto* p : {fSource, fShaper})
    if (p) p->RemoveDependent(static_cast<ParameterListener*>(this));
}

MenuPane* ModulatorPane::AddMenu(const std::shared_ptr<Menu>& menu, const QD::Rect& frame,
                                 const L::HelpTag& tag) {
  auto pane = std::make_unique<MenuPane>(menu, std::make_unique<ModulationMenuDrawer>(*this));
  pane->SetHelpTag(&tag);
  MenuPane* raw = AddOwned(*this, std::move(pane), frame);
  raw->AddDependent(static_cast<MenuPaneListener*>(this));
  return raw;
}

void ModulatorPane::BindMenu(MenuPane* menu, TypedParameter<int32_t>* routing,
                             TypedParameter<int32_t>* controller) {
  if (!routing) return;
  // Row = value + 1: row 0 is "None" (-1).
  auto* bound = Adopt(std::make_unique<HierMenuController>(
      new ShiftParameterTranslator<int32_t>(routing, 1), menu));
  if (controller) bound->SetSubmenu(kControllerRow, controller);
}

SoundEditing* ModulatorPane::GetSound() const {
  return fKernel ? dynamic_cast<SoundEditing*>(fKernel->GetSoundInterface()) : nullptr;
}

void ModulatorPane::SetHighlighted(bool on) {
  if (on == fHighlighted) return;
  fHighlighted = on;
  Invalidate();
}

WideString ModulatorPane::GetDescription() const {
  if (!fSource || fSource->GetValue() == -1) return {};
  WideString text = ShownText(*fSourceMenu);
  if (fShaper && fShaper->GetValue() != -1)
    text += L::kModulatorLabels::kCross::Get().GetText() + ShownText(*fShaperMenu);
  return text;
}

void ModulatorPane::Update() {
  const int32_t source = fSource ? fSource->GetValue() : -1;
  const int32_t shaper = fShaper ? fShaper->GetValue() : -1;
  fShaperMenu->SetVisible(source != -1);
  fBipolar = IsBipolarModulator(source, shaper);
}

void ModulatorPane::SelfIdle() {
  SoundEditing* sound = GetSound();
  const bool active = sound && sound->IsModulatorUsed(fIndex);
  if (active == fActive) return;
  fActive = active;
  Invalidate();
}

void ModulatorPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == nullptr || (fSource && fSource->IsParameter(parameter)) ||
      (fShaper && fShaper->IsParameter(parameter)))
    Update();
}

void ModulatorPane::SelectionChanged(MenuPane*, const std::vector<int>&, ModifierKeys::Modifiers) {
  // Only the user's choice selects the modulator, not a menu following its property.
  if (fChoosing && fSelection) fSelection->SetValue(fIndex, 0, nullptr);
}

// --- The column ----------------------------------------------------------------------------

ModulationPane::ModulationPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                               SynthKernel* kernel)
    : fKernel(kernel), fSelection(FindInt(parameters, kModulatorSelection)) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  namespace M = L::kModulatorLabels;
  AddLabel(*this, rect(6002), M::kSource::Get().GetText(), GetTinyStyleGreen(), 0, false);
  AddLabel(*this, rect(6003), M::kShaper::Get().GetText(), GetTinyStyleGreen(), 0, false);

  const QD::Rect meter = rect(101);
  fLevelMeter = AddOwned(
      *this,
      std::make_unique<LevelMeterPane>(
          std::make_unique<RectangularLevelMeter>((meter.Width() + 1) / 2, 2, 1, 1),
          std::make_unique<SegmentLevelMeterDisplay>(std::make_unique<IconLevelMeterDrawer>(
              GetIconSets().Get(kMeterLit), GetIconSets().Get(kMeterUnlit)))),
      meter);

  // Without the editor's selection setting there is nothing to select with.
  if (!fSelection) throw std::out_of_range("Modulator Selection");
  fRadio = Adopt(std::make_unique<RadioGroupController>(fSelection, this, true));
  for (int32_t i = 0; i < kModulatorCount; ++i)
    fModulators[static_cast<size_t>(i)] = AddOwned(
        *this, std::make_unique<ModulatorPane>(i, *fRadio, *this, parameters, layout, kernel),
        rect(3000 + i));
  fRadio->UpdateFromParameter();
}

void ModulationPane::SetModulatorHighlight(int32_t i, bool on) {
  if (InRange(i)) GetModulator(i)->SetHighlighted(on);
}

bool ModulationPane::IsModulatorHighlighted(int32_t i) const {
  return InRange(i) && GetModulator(i)->IsHighlighted();
}

bool ModulationPane::IsModulatorBipolar(int32_t i) const {
  return InRange(i) && GetModulator(i)->IsBipolar();
}

WideString ModulationPane::GetModulatorDescription(int32_t i) const {
  return InRange(i) ? GetModulator(i)->GetDescription() : WideString();
}

void ModulationPane::SelfIdle() {
  const int32_t s = fSelection->GetValue();
  if (!InRange(s) || !fKernel) return;
  auto* sound = dynamic_cast<SoundEditing*>(fKernel->GetSoundInterface());
  if (!sound) return;
  double v = sound->GetModulatorValue(s);
  if (IsModulatorBipolar(s)) v = 0.5 * v + 0.5;
  fLevelMeter->SetLevel(0, v);
}

// --- The mods view --------------------------------------------------------------------------

ModsPane::ModsPane(PluginCompoundPane* owner, const ParameterTable& parameters,
                   InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : fOwner(owner), fLayout(layout), fKernel(kernel) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  const QD::Rect frame = rect(kFrameRect);
  SetFrame(frame);
  AddOwned(*this, std::make_unique<IconPane>(GetIconSets().Get(kBackgroundIcons), 0),
           QD::Rect(0, 0, frame.Height(), frame.Width()));
  fReadout = AddOwned(*this, std::make_unique<ReadoutPane>(layout, kernel), rect(kReadoutRect));
  auto add = [&]<class P>(std::unique_ptr<P> pane, int at) {
    return AddOwned(*this, std::move(pane), rect(at));
  };
  fPatternGate = add(std::make_unique<PatternGatePane>(fReadout, parameters, layout, kernel),
                     kPatternGateRect);
  fTriggerSeq =
      add(std::make_unique<TriggerSeqPane>(fReadout, parameters, layout, kernel), kTriggerSeqRect);
  fPatternSeq =
      add(std::make_unique<PatternSeqPane>(fReadout, parameters, layout, kernel), kPatternSeqRect);
  fTransform =
      add(std::make_unique<TransformPane>(fReadout, parameters, layout, kernel), kTransformRect);
  fLag = add(std::make_unique<LagPane>(fReadout, parameters, layout, kernel), kLagRect);
  fSampleAndHold = add(std::make_unique<SampleAndHoldPane>(fReadout, parameters, layout, kernel),
                       kSampleAndHoldRect);
  fQuantizer =
      add(std::make_unique<QuantizerPane>(fReadout, parameters, layout, kernel), kQuantizerRect);
  fEnvFollower = add(std::make_unique<EnvFollowerPane>(fReadout, parameters, layout, kernel),
                     kEnvFollowerRect);
  fArpeggiator = add(std::make_unique<ArpeggiatorPane>(fReadout, parameters, layout, kernel),
                     kArpeggiatorRect);
}

void ModsPane::RedrawBusMenus() { fEnvFollower->RedrawBusMenus(); }

void ModsPane::SelfIdle() {
  if (fKernel) fReadout->SetNumber(fKernel->SoundingNoteCount());
}

}  // namespace qz7
