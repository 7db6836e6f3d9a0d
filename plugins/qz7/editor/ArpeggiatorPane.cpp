#include "qz7/editor/ArpeggiatorPane.h"

#include <utility>

#include "gui/bridge/BridgeInterfaces.h"
#include "qz7/editor/NoteValueTranslator.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/parameters/ControlScales.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"

namespace qz7 {

namespace L = LocalizedStrings;
namespace HT = LocalizedStrings::kHelpTags;

int32_t InvertedPattern(int32_t pattern) { return ~pattern & 0xFFFF; }

int32_t ReversedPattern(int32_t pattern, int32_t length) {
  int32_t out = pattern;
  for (int32_t i = 0; i < length && i < 16; ++i) {
    const int32_t bit = (pattern >> (length - 1 - i)) & 1;
    out = (out & ~(1 << i)) | (bit << i);
  }
  return out & 0xFFFF;
}

const std::shared_ptr<Menu>& GetArpeggiatorParamMenu1() {
  static const std::shared_ptr<Menu> menu = MakeParameterValueMenu(ArpeggiatorPane::kDirection);
  return menu;
}

const std::shared_ptr<Menu>& GetArpeggiatorParamMenu2() {
  static const std::shared_ptr<Menu> menu = MakeParameterValueMenu(ArpeggiatorPane::kRange);
  return menu;
}

void PatternCMHandler::Fill(Menu& menu) {
  namespace P = L::kPatternPopupStrings;
  menu.AppendItem(P::kInvert::Get().GetText(), 0);
  menu.AppendItem(P::kReverse::Get().GetText(), 1);
}

void PatternCMHandler::Perform(int32_t tag) {
  TypedParameter<int32_t>* pattern = fPane->GetPatternParameter();
  TypedParameter<int32_t>* length = fPane->GetLengthParameter();
  if (!pattern) return;
  const int32_t p = pattern->GetValue();
  int32_t q = p;
  if (tag == 0)
    q = InvertedPattern(p);
  else if (tag == 1 && length)
    q = ReversedPattern(p, length->GetValue());
  // Inverting all steps gives 0, below the pattern's range: the property's own range
  // handling decides what is kept. An unchanged pattern is no edit.
  if (q != p) WriteAsOneEdit(*pattern, q);
}

ArpeggiatorPane::ArpeggiatorPane(ReadoutPane*, const ParameterTable& parameters,
                                 InterfaceForPluginSubpane* layout, SynthKernel*)
    : fPattern(FindInt(parameters, kPattern)), fLength(FindInt(parameters, kLength)) {
  auto rect = [layout](int id) { return layout->GetLayoutRect(kLayoutSet, id); };
  namespace A = L::kArpeggiatorLabels;
  auto caption = [&](int id, const L::LocalStr& text) {
    AddLabel(*this, rect(id), text.GetText(), GetLabelStyle7White(), 2, false);
  };
  auto menu = [&](int id, const std::shared_ptr<Menu>& items, const L::HelpTag& tag) {
    // The text runs to the menu's right edge, so the layout's width shows the longest value.
    MenuGeometry geometry = GetMenuDrawerGeometry();
    geometry.right = static_cast<int16_t>(rect(id).Width() - 2);
    auto pane = MakeTextMenuPane(items, geometry);
    pane->SetHelpTag(&tag);
    return AddOwned(*this, std::move(pane), rect(id));
  };
  auto bind = [&](int32_t id, MenuPane* pane) {
    if (auto* p = FindInt(parameters, id)) Adopt(std::make_unique<MenuController>(p, pane));
  };

  AddLabel(*this, rect(3000), A::kTitle::Get().GetText(), GetDefaultStyle10White(), 0, false);
  fPower = AddBoundButton(*this, *this, parameters, kEnable, MakeIconButton(2, 52, 0, 2),
                          rect(1000), HT::kArpeggiatorEnable::Get());

  // The steps, bit i on step i, each chained to the one before for gliding.
  fStepRow = AddOwned(*this, std::make_unique<GridPane>(1, 0), rect(1002));
  if (fPattern) {
    auto* steps = Adopt(std::make_unique<BinaryGlideBtnsController>(fPattern, fStepRow));
    for (size_t i = 0; i < fSteps.size(); ++i)
      fSteps[i] = steps->CreateButton(MakeIconButtonDrawer(60, 0, 0, 2), QD::Rect(0, 0, 13, 8),
                                      nullptr, fStepRow);
    steps->UpdateFromParameter();
  }
  fPatternMenu = std::make_shared<PatternCMHandler>(this);
  fStepRow->AddContextMenuHandler(fPatternMenu);

  // The length: a bar over the step row, lit up to the last step it enables.
  const std::shared_ptr<CGIconSet>& bar = GetIconSets().Get(67);
  auto length = std::make_unique<SliderPane>(
      std::make_unique<InvisibleSliderThumb>(QD::Rect(0, 0, 5, 7)),
      std::make_unique<ThermometerTrack>(bar, 0, 1, static_cast<int>(bar->CellHeight())),
      std::make_shared<CountingNumberControlScale>(0, 0), true, true);
  length->SetSteps(1.0, 1.0);
  length->SetHelpTag(&HT::kArpeggiatorLength::Get());
  fLengthSlider = AddOwned(*this, std::move(length), rect(1003));
  if (fLength)
    Adopt(std::make_unique<SliderController>(new CastParameterTranslator<double, int32_t>(fLength),
                                             fLengthSlider));

  // The speed menu's rows group the note values apart: a row is not a value.
  fSpeedMenu = menu(1001, GetNoteValueMenu(), HT::kArpeggiatorSpeed::Get());
  if (auto* speed = FindInt(parameters, kSpeed))
    Adopt(std::make_unique<MenuController>(new NoteValueTranslator(speed), fSpeedMenu));
  caption(3001, A::kSpeed::Get());
  fRangeMenu = menu(1006, GetArpeggiatorParamMenu2(), HT::kArpeggiatorRange::Get());
  bind(kRange, fRangeMenu);
  caption(3006, A::kRange::Get());
  fDirectionMenu = menu(1007, GetArpeggiatorParamMenu1(), HT::kArpeggiatorDirection::Get());
  bind(kDirection, fDirectionMenu);
  caption(3007, A::kDirection::Get());
  fDurationBox = AddValueBox(*this, *this, rect(1005), 15, parameters.FindTyped<float>(kDuration),
                             HT::kArpeggiatorDuration::Get());
  caption(3005, A::kDuration::Get());
  fSwingBox = AddValueBox(*this, *this, rect(1009), 15, parameters.FindTyped<float>(kSwing),
                          HT::kArpeggiatorSwing::Get());
  caption(3002, A::kSwing::Get());
  fHold = AddBoundButton(*this, *this, parameters, kHold,
                         MakeLabelledButton(A::kHold::Get().GetText(), 26), rect(1008),
                         HT::kArpeggiatorHold::Get());

  if (fLength) fLength->AddDependent(static_cast<ParameterListener*>(this));
  UpdateStepEnables();
}

ArpeggiatorPane::~ArpeggiatorPane() {
  if (fLength) fLength->RemoveDependent(static_cast<ParameterListener*>(this));
}

void ArpeggiatorPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == fLength) UpdateStepEnables();
}

void ArpeggiatorPane::UpdateStepEnables() {
  const int32_t n = fLength ? fLength->GetValue() : 16;
  for (size_t i = 0; i < fSteps.size(); ++i) {
    if (!fSteps[i]) continue;
    fSteps[i]->SetEnabled(static_cast<int32_t>(i) < n);
    fSteps[i]->Redraw();
  }
}

}  // namespace qz7
