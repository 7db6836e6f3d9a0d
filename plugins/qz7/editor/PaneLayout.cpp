#include "qz7/editor/PaneLayout.h"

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

}  // namespace qz7
