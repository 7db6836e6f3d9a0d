#include "qz7/editor/UnmodulatedControls.h"

#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controls/KnobDrawer.h"
#include "qz7/editor/ArcSliderControllers.h"
#include "qz7/editor/Readout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/parameters/ControlScales.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"

namespace qz7 {

namespace {

constexpr int kPaneRect = 100, kWidgetRect = 1000, kCaptionRect = 3000;

QD::Rect InPane(const QD::Rect& r, const QD::Rect& pane) {
  return QD::Rect(static_cast<int16_t>(r.top - pane.top), static_cast<int16_t>(r.left - pane.left),
                  static_cast<int16_t>(r.bottom - pane.top),
                  static_cast<int16_t>(r.right - pane.left));
}

template <class W>
W* Own(PluginCompoundPane& parent, std::unique_ptr<W> widget, const QD::Rect& frame) {
  W* raw = widget.get();
  raw->SetFrame(frame);
  std::unique_ptr<PluginSubpane> owned(widget.release());
  parent.AddChild(owned);
  return raw;
}

}  // namespace

UnmodulatedPane::UnmodulatedPane(const UnmodulatedControlSpec& spec, ReadoutPane* readout,
                                 const ParameterTable& parameters)
    : fSpec(spec), fReadout(readout), fParameter(parameters.Find(spec.id)) {}

TypedParameterInterface<double>* UnmodulatedPane::MakeInterface(bool negate) const {
  TypedParameterInterface<double>* view = nullptr;
  if (auto* f = dynamic_cast<TypedParameter<float>*>(fParameter))
    view = new CastParameterTranslator<double, float>(f);
  else if (auto* i = dynamic_cast<TypedParameter<int32_t>*>(fParameter))
    view = new CastParameterTranslator<double, int32_t>(i);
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
  const QD::Rect pane = layout->GetLayoutRect(layoutSet, kPaneRect);
  SetFrame(pane);
  const auto& strip = GetIconSets().Get(19);
  fKnob = Own(*this,
              std::make_unique<KnobPane>(
                  std::make_shared<IconKnobDrawer>(strip, strip->Count(), 0.5f), MakeScale(false)),
              InPane(layout->GetLayoutRect(layoutSet, kWidgetRect), pane));
  Finish(*fKnob, InPane(layout->GetLayoutRect(layoutSet, kCaptionRect), pane), 2, labelStyle);
  if (auto* view = MakeInterface(false)) Adopt(std::make_unique<KnobController>(view, fKnob));
}

UnmodulatedSliderPane::UnmodulatedSliderPane(int32_t layoutSet, const UnmodulatedControlSpec& spec,
                                             ReadoutPane* readout, const ParameterTable& parameters,
                                             InterfaceForPluginSubpane* layout, SynthKernel*,
                                             const std::shared_ptr<Text::Style>& labelStyle)
    : UnmodulatedPane(spec, readout, parameters) {
  const QD::Rect pane = layout->GetLayoutRect(layoutSet, kPaneRect);
  SetFrame(pane);
  const QD::Rect widget = InPane(layout->GetLayoutRect(layoutSet, kWidgetRect), pane);
  const bool horizontal = widget.Width() > widget.Height();
  const IconSets& icons = GetIconSets();
  const auto& trackIcons = icons.Get(horizontal ? 33 : 34);
  const int thickness =
      static_cast<int>(horizontal ? trackIcons->CellHeight() : trackIcons->CellWidth());
  auto slider = std::make_unique<SliderPane>(
      std::make_unique<StandardModSliderThumb>(icons.Get(horizontal ? 36 : 37)),
      std::make_unique<ThermometerTrack>(trackIcons, 0, 1, thickness), MakeScale(false),
      spec.integerValued, true);
  slider->SetSteps(spec.integerValued ? 1.0 : spec.step, spec.integerValued ? 1.0 : spec.fineStep);
  fSlider = Own(*this, std::move(slider), widget);
  Finish(*fSlider, InPane(layout->GetLayoutRect(layoutSet, kCaptionRect), pane), horizontal ? 0 : 2,
         labelStyle);
  if (auto* view = MakeInterface(false)) Adopt(std::make_unique<SliderController>(view, fSlider));
}

UnmodulatedArcSliderPane::UnmodulatedArcSliderPane(
    const QD::Rect& frame, const ArcGeometry& geometry, const UnmodulatedControlSpec& spec,
    ReadoutPane* readout, const ParameterTable& parameters, InterfaceForPluginSubpane*,
    SynthKernel*, const std::shared_ptr<Text::Style>& labelStyle, bool negate)
    : UnmodulatedPane(spec, readout, parameters) {
  SetFrame(frame);
  const QD::Rect all(0, 0, frame.Height(), frame.Width());
  fArc = Own(*this, std::make_unique<ArcSliderPane>(geometry, MakeScale(negate)), all);
  // The caption sits in the arc's gap at the bottom.
  const auto h = static_cast<int16_t>(frame.Height());
  Finish(*fArc, QD::Rect(static_cast<int16_t>(h - 10), 0, h, frame.Width()), 2, labelStyle);
  if (auto* view = MakeInterface(negate)) Adopt(std::make_unique<ArcSliderController>(view, fArc));
}

}  // namespace qz7
