#include "qz7/editor/Readout.h"

#include <cmath>

#include "gui/graphics/Context.h"
#include "gui/strings/StringDrawer.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/engine/sound/SoundGlue.h"
#include "qz7/model/ControllerNames.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

namespace {

namespace R = LocalizedStrings::kReadoutLabels;

std::unique_ptr<StringPane> Line(const std::shared_ptr<Text::Style>& style, int justification,
                                 bool dims) {
  Text::TextDrawer::Settings settings;
  settings.style = style;
  settings.justification = justification;
  settings.verticalAlignment = 1;
  return std::make_unique<StringPane>(
      std::make_unique<StandardCGStringDrawer>(settings, dims, 0.5f));
}

WideString ValueText(ParameterBase& p) {
  return p.FormatValueWithUnit(static_cast<float>(p.GetValueAsDouble()));
}

}  // namespace

StringPane* AddLabel(PluginCompoundPane& parent, const QD::Rect& frame, const WideString& text,
                     const std::shared_ptr<Text::Style>& style, int justification, bool dims) {
  StringPane* label = AddOwned(parent, Line(style, justification, dims), frame);
  label->SetText(text);
  return label;
}

ReadoutPane::ReadoutPane(InterfaceForPluginSubpane*, SynthKernel* kernel) : fKernel(kernel) {
  fTitle = AddOwned(*this, Line(GetTinyStyleGreen(), 2, false), QD::Rect());
  fName = AddOwned(*this, Line(GetLabelStyle7White(), 2, false), QD::Rect());
  fValue = AddOwned(*this, Line(GetDefaultStyle10White(), 2, false), QD::Rect());
  fAmountText = AddOwned(*this, Line(GetTinyStyleGreen(), 2, false), QD::Rect());
  fController = AddOwned(*this, Line(GetTinyStyleWhite(), 2, false), QD::Rect());
  fNumber = AddOwned(*this, Line(GetDefaultStyle10White(), 2, false), QD::Rect());
}

ReadoutPane::~ReadoutPane() { Detach(); }

void ReadoutPane::FrameChanged(const QD::Rect&) {
  // Six rows of the frame's height: title, name, value (two rows), amount, controller; the
  // number shares the value's rows.
  const QD::Rect& f = GetFrame();
  const int w = f.Width();
  const int row = f.Height() / 6;
  auto at = [w, row](int first, int rows) {
    return QD::Rect(static_cast<int16_t>(first * row), 0,
                    static_cast<int16_t>((first + rows) * row), static_cast<int16_t>(w));
  };
  fTitle->SetFrame(at(0, 1));
  fName->SetFrame(at(1, 1));
  fValue->SetFrame(at(2, 2));
  fNumber->SetFrame(at(2, 2));
  fAmountText->SetFrame(at(4, 1));
  fController->SetFrame(at(5, 1));
}

void ReadoutPane::DrawBeforeChildren(CG::Context& context, const QD::Rect&) {
  const float w = GetFrame().Width();
  const float h = GetFrame().Height();
  context.SetRGBFillColor(0.02f, 0.05f, 0.03f, 1.0f);
  context.FillRect(CG::Rect(0, 0, w, h));
  context.SetRGBStrokeColor(0.15f, 0.4f, 0.15f, 1.0f);
  context.SetLineWidth(1);
  context.StrokeRect(CG::Rect(0.5f, 0.5f, w - 1, h - 1));
}

void ReadoutPane::Detach() {
  if (fBase) fBase->RemoveDependent(this);
  if (fAmount) fAmount->RemoveDependent(this);
  fBase = fAmount = nullptr;
}

void ReadoutPane::Bind(ParameterBase* base, ParameterBase* amount, bool bipolar) {
  Detach();
  fBase = base;
  fAmount = base ? amount : nullptr;
  fBipolar = fAmount && bipolar;
  if (fBase) fBase->AddDependent(this);
  if (fAmount) fAmount->AddDependent(this);
  fNumber->SetVisible(fBase == nullptr);
  Refresh();
}

void ReadoutPane::Unbind(ParameterBase* base) {
  if (!base || base != fBase) return;
  Bind(nullptr, nullptr, false);
}

void ReadoutPane::ParameterChanged(ParameterBase* parameter, int32_t) {
  if (parameter == nullptr || parameter == fBase || parameter == fAmount) ShowValues();
}

void ReadoutPane::Refresh() {
  ShowValues();
  WideString controller;
  if (fBase && fKernel && fKernel->GetSoundInterface()) {
    VEXA_QXR_Lumora::SoundInterface& sound = *fKernel->GetSoundInterface();
    const int32_t id = fBase->GetID();
    const int32_t number = sound.GetControllerForParameter(id);
    if (sound.IsLearnTarget(id))
      controller = R::kController::Get().GetText() + u" " + R::kLearning::Get().GetText();
    else if (number >= 0)
      controller =
          R::kController::Get().GetText() + u" " + GetControllerAbbreviationForNumber(number);
  }
  fController->SetText(controller);
}

void ReadoutPane::ShowValues() {
  if (!fBase) {
    fName->SetText(WideString());
    fValue->SetText(WideString());
    fAmountText->SetText(WideString());
    return;
  }
  fName->SetText(fBase->GetDefinition().GetName());
  fValue->SetText(ValueText(*fBase));
  if (!fAmount) {
    fAmountText->SetText(WideString());
    return;
  }
  const auto amount = static_cast<float>(fAmount->GetValueAsDouble());
  WideString text = fAmount->FormatValueWithUnit(std::fabs(amount));
  if (fBipolar)
    text = u"\u00B1" + text;
  else
    text = (amount < 0 ? u"-" : u"+") + text;
  fAmountText->SetText(text);
}

void ReadoutPane::SetTitle(const WideString& title) { fTitle->SetText(title); }

void ReadoutPane::SetNumber(int32_t number) {
  if (fNumberShown && number == fLastNumber) return;
  fNumberShown = true;
  fLastNumber = number;
  const std::string digits = std::to_string(number);
  fNumber->SetText(WideString(digits.begin(), digits.end()));
}

void ParamEnterExitAction::Enter() {
  if (fReadout) fReadout->Bind(fParameter, nullptr, false);
}

void ParamEnterExitAction::Exit() {
  if (fReadout) fReadout->Unbind(fParameter);
}

namespace {

struct EnterOnly final : OnEnterAction {
  explicit EnterOnly(std::shared_ptr<ParamEnterExitAction> a) : action(std::move(a)) {}
  void Perform() override { action->Enter(); }
  std::shared_ptr<ParamEnterExitAction> action;
};
struct ExitOnly final : OnExitAction {
  explicit ExitOnly(std::shared_ptr<ParamEnterExitAction> a) : action(std::move(a)) {}
  void Perform() override { action->Exit(); }
  std::shared_ptr<ParamEnterExitAction> action;
};

}  // namespace

void ParamEnterExitAction::AttachTo(PluginSubpane& pane) {
  pane.AddAction(std::make_shared<EnterOnly>(shared_from_this()));
  pane.AddAction(std::make_shared<ExitOnly>(shared_from_this()));
}

}  // namespace qz7
