#include "qz7/editor/UnmodulatedControls.h"

#include "gui/bridge/BridgeInterfaces.h"
#include "qz7/editor/ArcSliderControllers.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/parameters/ControlScales.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"

namespace qz7 {

UnmodulatedPane::UnmodulatedPane(const UnmodulatedControlSpec& spec, ReadoutPane* readout,
                                 const ParameterTable& parameters)
    : fSpec(spec), fReadout(readout), fParameter(parameters.Find(spec.id)) {}

TypedParameterInterface<double>* UnmodulatedPane::MakeInterface(bool negate) const {
  TypedParameterInterface<double>* view = AsDouble(fParameter);
  if (view && negate) return new ScalingParameterTranslator<double>(view, -1.0);
  return view;
}

std::shared_ptr<ControlScale> UnmodulatedPane::MakeScale(bool negate) const {
  double lo = fParameter ? fParameter->GetDefinition().GetMinimumAsDouble() : 0.0;
  double hi = fParameter ? fParameter->GetDefinition().GetMaximumAsDouble() : 1.0;
  if (negate) {
    const double t = lo;
    lo = -hi;
    hi = -t;
  }
  if (fSpec.integerValued) return std::make_shared<CountingNumberControlScale>(lo, hi);
  return std::shared_ptr<ControlScale>(MakeControlScale(fSpec, lo, hi).release());
}

void UnmodulatedPane::Finish(PluginSubpane& widget, const QD::Rect& caption, int justification,
                             const std::shared_ptr<Text::Style>& labelStyle) {
  widget.SetHelpTag(fSpec.helpTag);
  if (fSpec.label)
    AddLabel(*this, caption, fSpec.label->GetText(), labelStyle, justification, true);
  if (fReadout && fParameter)
    std::make_shared<ParamEnterExitAction>(fParameter, fReadout)->AttachTo(widget);
}

UnmodulatedKnobPane::UnmodulatedKnobPane(int32_t layoutSet, const UnmodulatedControlSpec& spec,
                                         ReadoutPane* readout, const ParameterTable& parameters,
                                         InterfaceForPluginSubpane* layout, SynthKernel*,
                                         const std::shared_ptr<Text::Style>& labelStyle)
    : UnmodulatedPane(spec, readout, parameters) {
  const ControlLayout at(*layout, layoutSet);
  SetFrame(at.pane);
  fKnob =
      AddOwned(*this, std::make_unique<KnobPane>(MakeKnobDrawer(), MakeScale(false)), at.widget);
  Finish(*fKnob, at.caption, 2, labelStyle);
  if (auto* view = MakeInterface(false)) Adopt(std::make_unique<KnobController>(view, fKnob));
}

UnmodulatedSliderPane::UnmodulatedSliderPane(int32_t layoutSet, const UnmodulatedControlSpec& spec,
                                             ReadoutPane* readout, const ParameterTable& parameters,
                                             InterfaceForPluginSubpane* layout, SynthKernel*,
                                             const std::shared_ptr<Text::Style>& labelStyle)
    : UnmodulatedPane(spec, readout, parameters) {
  const ControlLayout at(*layout, layoutSet);
  SetFrame(at.pane);
  const bool horizontal = at.IsHorizontal();
  auto slider = std::make_unique<SliderPane>(MakeFaderThumb(horizontal), MakeFaderTrack(horizontal),
                                             MakeScale(false), spec.integerValued, true);
  slider->SetSteps(spec.integerValued ? 1.0 : spec.step, spec.integerValued ? 1.0 : spec.fineStep);
  fSlider = AddOwned(*this, std::move(slider), at.widget);
  Finish(*fSlider, at.caption, horizontal ? 0 : 2, labelStyle);
  if (auto* view = MakeInterface(false)) Adopt(std::make_unique<SliderController>(view, fSlider));
}

UnmodulatedArcSliderPane::UnmodulatedArcSliderPane(
    const QD::Rect& frame, const ArcGeometry& geometry, const UnmodulatedControlSpec& spec,
    ReadoutPane* readout, const ParameterTable& parameters, InterfaceForPluginSubpane*,
    SynthKernel*, const std::shared_ptr<Text::Style>& labelStyle, bool negate)
    : UnmodulatedPane(spec, readout, parameters) {
  SetFrame(frame);
  const QD::Rect all(0, 0, frame.Height(), frame.Width());
  fArc = AddOwned(*this, std::make_unique<ArcSliderPane>(geometry, MakeScale(negate)), all);
  Finish(*fArc, ArcCaptionFrame(frame, geometry), 2, labelStyle);
  if (auto* view = MakeInterface(negate)) Adopt(std::make_unique<ArcSliderController>(view, fArc));
}

}  // namespace qz7
