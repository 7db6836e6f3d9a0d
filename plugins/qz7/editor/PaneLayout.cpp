#include "qz7/editor/PaneLayout.h"

#include <cmath>
#include <numbers>

#include "gui/bridge/BridgeInterfaces.h"
#include "qz7/editor/ModSlider.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/parameters/Translators.h"

namespace qz7 {

namespace {

QD::Rect InPane(const QD::Rect& r, const QD::Rect& pane) {
  return QD::Rect(static_cast<int16_t>(r.top - pane.top), static_cast<int16_t>(r.left - pane.left),
                  static_cast<int16_t>(r.bottom - pane.top),
                  static_cast<int16_t>(r.right - pane.left));
}

}  // namespace

ControlLayout::ControlLayout(InterfaceForPluginSubpane& layout, int set)
    : pane(layout.GetLayoutRect(set, 100)),
      widget(InPane(layout.GetLayoutRect(set, 1000), pane)),
      caption(InPane(layout.GetLayoutRect(set, 3000), pane)) {}

QD::Rect ArcCaptionFrame(const QD::Rect& frame, const ArcGeometry& arc) {
  const int w = frame.Width(), h = frame.Height();
  constexpr int kWidth = 30, kHeight = 10;
  if (std::fabs(arc.sweep) >= 180.0f)
    return QD::Rect(static_cast<int16_t>(h - kHeight), 0, static_cast<int16_t>(h),
                    static_cast<int16_t>(w));
  const double angle = (arc.startAngle + arc.sweep / 2.0) * std::numbers::pi / 180.0;
  const double c = std::cos(angle), s = std::sin(angle);
  // The thumb reaches two pixels past the track; the box's own half-extent along the
  // direction keeps its near corner off the arc.
  const double r =
      arc.outerRadius + 3.0 + std::fabs(c) * kWidth / 2.0 + std::fabs(s) * kHeight / 2.0;
  const auto left = static_cast<int>(std::lround(w / 2.0 + r * c - kWidth / 2.0));
  const auto top = static_cast<int>(std::lround(h / 2.0 + r * s - kHeight / 2.0));
  return QD::Rect(static_cast<int16_t>(top), static_cast<int16_t>(left),
                  static_cast<int16_t>(top + kHeight), static_cast<int16_t>(left + kWidth));
}

std::unique_ptr<SliderThumb> MakeFaderThumb(bool horizontal) {
  return std::make_unique<StandardModSliderThumb>(GetIconSets().Get(horizontal ? 36 : 37));
}

std::unique_ptr<SliderTrack> MakeFaderTrack(bool horizontal) {
  const auto& icons = GetIconSets().Get(horizontal ? 33 : 34);
  const auto thickness = static_cast<int>(horizontal ? icons->CellHeight() : icons->CellWidth());
  return std::make_unique<ThermometerTrack>(icons, 0, 1, thickness);
}

std::shared_ptr<KnobDrawer> MakeKnobDrawer() {
  const auto& strip = GetIconSets().Get(19);
  return std::make_shared<IconKnobDrawer>(strip, strip->Count(), 0.5f);
}

TypedParameterInterface<double>* AsDouble(ScalarParameter* parameter) {
  if (auto* f = dynamic_cast<TypedParameter<float>*>(parameter))
    return new CastParameterTranslator<double, float>(f);
  if (auto* i = dynamic_cast<TypedParameter<int32_t>*>(parameter))
    return new CastParameterTranslator<double, int32_t>(i);
  return nullptr;
}

TypedParameterInterface<int32_t>* AsInt(ScalarParameter* parameter) {
  if (auto* i = dynamic_cast<TypedParameter<int32_t>*>(parameter)) return i;
  if (auto* b = dynamic_cast<TypedParameter<bool>*>(parameter))
    return new CastParameterTranslator<int32_t, bool>(b);
  return nullptr;
}

}  // namespace qz7
