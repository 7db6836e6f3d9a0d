#include "qz7/editor/ModSourcePanes.h"

#include <algorithm>

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/IconPane.h"
#include "qz7/editor/NoteValueTranslator.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/PanelParts.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/UnmodulatedControls.h"
#include "qz7/parameters/ParameterMgr.h"

namespace qz7 {

namespace {

namespace L = LocalizedStrings;
namespace HT = LocalizedStrings::kHelpTags;
namespace M = LocalizedStrings::kModSourceLabels;

constexpr int32_t kKnobSet = 1030, kSliderSet = 1043;
constexpr int32_t kPatternButtonIcons = 60, kSyncButtonIcons = 53, kMenuWellIcons = 74;

class Rects {
 public:
  Rects(InterfaceForPluginSubpane* layout, int set) : fLayout(layout), fSet(set) {}
  QD::Rect operator()(int id) const { return fLayout->GetLayoutRect(fSet, id); }

 private:
  InterfaceForPluginSubpane* fLayout;
  int fSet;
};

void AddTitle(PluginCompoundPane& pane, const QD::Rect& frame, const L::LocalStr& text) {
  AddLabel(pane, frame, text.GetText(), GetDefaultStyle10White(), 2, false);
}

void AddCaption(PluginCompoundPane& pane, const QD::Rect& frame, const WideString& text) {
  AddLabel(pane, frame, text, GetLabelStyle7White(), 2, false);
}

UnmodulatedControlSpec Plain(int32_t id, const L::LocalStr& label, const L::HelpTag& tag,
                             bool integer, float step, float fineStep) {
  return UnmodulatedControlSpec{id, &label, &tag, integer, step, fineStep, 0, 0};
}

UnmodulatedKnobPane* AddKnob(PluginCompoundPane& pane, const QD::Rect& frame,
                             const UnmodulatedControlSpec& spec, ReadoutPane* readout,
                             const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                             SynthKernel* kernel) {
  return AddOwned(pane,
                  std::make_unique<UnmodulatedKnobPane>(kKnobSet, spec, readout, parameters, layout,
                                                        kernel, GetLabelStyle7White()),
                  frame);
}

// A text menu in its well.
MenuPane* AddWelledMenu(PluginCompoundPane& pane, std::shared_ptr<Menu> menu, const QD::Rect& frame,
                        const L::HelpTag& tag) {
  AddOwned(pane, std::make_unique<IconPane>(GetIconSets().Get(kMenuWellIcons), 0), frame);
  // The label may take the well's width (image 74 is 100 pixels wide).
  static const MenuGeometry geometry{1, 8, 13, 92};
  auto shown = MakeTextMenuPane(std::move(menu), geometry);
  shown->SetHelpTag(&tag);
  return AddOwned(pane, std::move(shown), frame);
}

// The speed as the shared note-value menu, bound through the note-value rows.
MenuPane* AddSpeedMenu(PluginCompoundPane& pane, ControllerOwner& owner, const QD::Rect& frame,
                       const ParameterTable& parameters, int32_t id, const L::HelpTag& tag) {
  MenuPane* raw = AddWelledMenu(pane, GetNoteValueMenu(), frame, tag);
  if (auto* p = FindInt(parameters, id))
    owner.Adopt(std::make_unique<MenuController>(new NoteValueTranslator(p), raw));
  return raw;
}

std::unique_ptr<ButtonDrawer> StepDrawer() {
  return std::make_unique<IconButtonDrawer>(GetIconSets().Get(kPatternButtonIcons), 0, 2, false);
}

}  // namespace

// --- Step length -----------------------------------------------------------------------------

StepLengthGate::StepLengthGate(ScalarParameter* length, std::array<PluginSubpane*, 16> steps)
    : fLength(length), fSteps(steps) {
  if (fLength) fLength->AddDependent(this);
  Update();
}

StepLengthGate::~StepLengthGate() {
  if (fLength) fLength->RemoveDependent(this);
}

void StepLengthGate::Update() {
  const double length = fLength ? fLength->GetValueAsDouble() : 16.0;
  for (size_t i = 0; i < fSteps.size(); ++i)
    if (fSteps[i]) fSteps[i]->SetEnabled(static_cast<double>(i) < length);
}

// --- Trigger sequencer ---------------------------------------------------------------------

TriggerSeqPane::TriggerSeqPane(ReadoutPane* readout, const ParameterTable& parameters,
                               InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  const Rects rect(layout, kLayoutSet);
  AddTitle(*this, rect(100), M::kTriggerSeq::Get());
  fSpeed = AddSpeedMenu(*this, *this, rect(101), parameters, kSpeed, HT::kTriggerSeqSpeed::Get());
  AddCaption(*this, rect(102), M::kSpeed::Get().GetText());
  AddKnob(*this, rect(103),
          Plain(kSwing, M::kSwing::Get(), HT::kTriggerSeqSwing::Get(), false, 1, 0.1f), readout,
          parameters, layout, kernel);
  AddKnob(*this, rect(104),
          Plain(kDuration, M::kDuration::Get(), HT::kTriggerSeqDuration::Get(), false, 1, 0.1f),
          readout, parameters, layout, kernel);
  AddKnob(*this, rect(105),
          Plain(kLength, M::kLength::Get(), HT::kTriggerSeqLength::Get(), true, 1, 1), readout,
          parameters, layout, kernel);
  std::array<PluginSubpane*, 16> steps{};
  if (auto* pattern = FindInt(parameters, kPattern)) {
    auto* bits = Adopt(std::make_unique<BinaryGlideBtnsController>(pattern, this));
    for (size_t i = 0; i < fSteps.size(); ++i) {
      fSteps[i] = bits->CreateButton(StepDrawer(), rect(2000 + static_cast<int>(i)),
                                     &HT::kTriggerSeqStep::Get());
      steps[i] = fSteps[i];
    }
    bits->UpdateFromParameter();
  }
  fGate = std::make_unique<StepLengthGate>(parameters.Find(kLength), steps);
}

// --- Pattern sequencer ---------------------------------------------------------------------

PatternSeqPane::PatternSeqPane(ReadoutPane* readout, const ParameterTable& parameters,
                               InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  const Rects rect(layout, kLayoutSet);
  AddTitle(*this, rect(100), M::kPatternSeq::Get());
  fSpeed = AddSpeedMenu(*this, *this, rect(101), parameters, kSpeed, HT::kPatternSeqSpeed::Get());
  AddCaption(*this, rect(102), M::kSpeed::Get().GetText());
  AddKnob(*this, rect(103),
          Plain(kSwing, M::kSwing::Get(), HT::kPatternSeqSwing::Get(), false, 1, 0.1f), readout,
          parameters, layout, kernel);
  AddKnob(*this, rect(104),
          Plain(kLength, M::kLength::Get(), HT::kPatternSeqLength::Get(), true, 1, 1), readout,
          parameters, layout, kernel);
  std::array<PluginSubpane*, 16> steps{};
  for (size_t i = 0; i < fSteps.size(); ++i) {
    const UnmodulatedControlSpec spec{kFirstStep + static_cast<int32_t>(i),
                                      nullptr,
                                      &HT::kPatternSeqStep::Get(),
                                      true,
                                      1,
                                      1,
                                      0,
                                      0};
    fSteps[i] =
        AddOwned(*this,
                 std::make_unique<UnmodulatedSliderPane>(kStepLayoutSet, spec, readout, parameters,
                                                         layout, kernel, GetLabelStyle7White()),
                 rect(2000 + static_cast<int>(i)));
    steps[i] = fSteps[i];
  }
  fGate = std::make_unique<StepLengthGate>(parameters.Find(kLength), steps);
}

// --- Transform -----------------------------------------------------------------------------

TransformPane::TransformPane(ReadoutPane* readout, const ParameterTable& parameters,
                             InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  const Rects rect(layout, kLayoutSet);
  AddTitle(*this, rect(100), M::kTransform::Get());
  fKnobs[0] = AddKnob(*this, rect(101),
                      Plain(1116, M::kLow::Get(), HT::kTransformLow::Get(), false, 0.01f, 0.001f),
                      readout, parameters, layout, kernel);
  fKnobs[1] = AddKnob(*this, rect(102),
                      Plain(1117, M::kHigh::Get(), HT::kTransformHigh::Get(), false, 0.01f, 0.001f),
                      readout, parameters, layout, kernel);
}

// --- Sample and hold -----------------------------------------------------------------------

SampleAndHoldPane::SampleAndHoldPane(ReadoutPane* readout, const ParameterTable& parameters,
                                     InterfaceForPluginSubpane* layout, SynthKernel* kernel)
    : fSyncMode(parameters.Find(kSyncMode)) {
  const Rects rect(layout, kLayoutSet);
  AddTitle(*this, rect(100), M::kSampleAndHold::Get());
  fSync = AddBoundButton(*this, *this, parameters, kSyncMode,
                         MakeIconButton(2, kSyncButtonIcons, 0, 2), rect(101), HT::kSnHSync::Get());
  const auto specs = GetSampleAndHoldSpecs();  // the note value, then the rate
  const auto slider = [&](const UnmodulatedControlSpec& spec) {
    return AddOwned(*this,
                    std::make_unique<UnmodulatedSliderPane>(kSliderSet, spec, readout, parameters,
                                                            layout, kernel, GetLabelStyle7White()),
                    rect(102));
  };
  fMensural = slider(specs[0]);
  fRate = slider(specs[1]);
  if (fSyncMode) fSyncMode->AddDependent(static_cast<ParameterListener*>(this));
  ApplySyncMode();
}

SampleAndHoldPane::~SampleAndHoldPane() {
  if (fSyncMode) fSyncMode->RemoveDependent(static_cast<ParameterListener*>(this));
}

void SampleAndHoldPane::ApplySyncMode() {
  const bool synced = fSyncMode && fSyncMode->GetValueAsDouble() != 0.0;
  fRate->SetVisible(!synced);
  fMensural->SetVisible(synced);
}

// --- Quantizer -----------------------------------------------------------------------------

QuantizerPane::QuantizerPane(ReadoutPane* readout, const ParameterTable& parameters,
                             InterfaceForPluginSubpane* layout, SynthKernel* kernel) {
  const Rects rect(layout, kLayoutSet);
  AddTitle(*this, rect(100), M::kQuantizer::Get());
  if (auto* pitches = FindInt(parameters, kPitches)) {
    auto* bits = Adopt(std::make_unique<BinaryBtnsController>(pitches, this));
    for (int i = 0; i < 12; ++i) {
      fPitches[static_cast<size_t>(i)] =
          bits->CreateButton(i, StepDrawer(), rect(2000 + i), &HT::kQuantizerPitch::Get());
      AddCaption(*this, rect(2100 + i), L::kPitchNames::GetTableText(i));
    }
    bits->UpdateFromParameter();
  }
  AddKnob(*this, rect(101), Plain(kRange, M::kRange::Get(), HT::kQuantizerRange::Get(), true, 1, 1),
          readout, parameters, layout, kernel);
  static const std::shared_ptr<Menu> modes = [] {
    auto m = std::make_shared<Menu>(0);
    AddParameterValues(*m, kMode);
    return m;
  }();
  fMode = AddWelledMenu(*this, modes, rect(102), HT::kQuantizerMode::Get());
  if (auto* p = FindInt(parameters, kMode)) Adopt(std::make_unique<MenuController>(p, fMode));
  AddCaption(*this, rect(103), M::kMode::Get().GetText());
}

}  // namespace qz7
