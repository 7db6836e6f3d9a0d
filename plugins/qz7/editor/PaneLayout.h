#pragma once
// How the editor's controls are laid out and dressed: a control's rectangles in its layout
// set (100 the pane, 1000 the widget, 3000 the caption; the parts given in the set's
// coordinates and moved into the pane's), and the widget parts drawn from the icon sets.
#include <memory>

#include "gui/controls/KnobDrawer.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ArcSlider.h"
#include "qz7/editor/Slider.h"
#include "qz7/parameters/Parameter.h"

class InterfaceForPluginSubpane;

namespace qz7 {

struct ControlLayout {
  ControlLayout(InterfaceForPluginSubpane& layout, int set);
  bool IsHorizontal() const { return widget.Width() > widget.Height(); }
  QD::Rect pane;
  QD::Rect widget;   // in the pane's coordinates
  QD::Rect caption;  // in the pane's coordinates
};

// Where an arc slider's caption goes in its pane of `frame`'s size: in the gap at the bottom
// of an arc of half a turn or more; beside a shorter arc, outside it at the middle of its
// sweep, clear of its thumb, so arcs that share one frame keep their captions apart.
QD::Rect ArcCaptionFrame(const QD::Rect& frame, const ArcGeometry& arc);

// Adds `child` to `parent` at `frame` and answers it.
template <class W>
W* AddOwned(PluginCompoundPane& parent, std::unique_ptr<W> child, const QD::Rect& frame) {
  W* raw = child.get();
  raw->SetFrame(frame);
  std::unique_ptr<PluginSubpane> owned(child.release());
  parent.AddChild(owned);
  return raw;
}

// A fader's cap (icon set 36 across, 37 upright) and groove (33 across, 34 upright).
std::unique_ptr<SliderThumb> MakeFaderThumb(bool horizontal);
std::unique_ptr<SliderTrack> MakeFaderTrack(bool horizontal);
// A knob's frames (icon set 19).
std::shared_ptr<KnobDrawer> MakeKnobDrawer();

// A new translator showing a float or integer parameter as the widgets' double; null for no
// parameter or one of another type.
TypedParameterInterface<double>* AsDouble(ScalarParameter* parameter);
// The same as an integer for an integer or switch parameter (a switch reads 0 or 1).
TypedParameterInterface<int32_t>* AsInt(ScalarParameter* parameter);

}  // namespace qz7
