#pragma once
// The interfaces between the editor's pane tree and the rest: what the host-side views call
// on a window bridge, what the bridge tells the host-side view, what product panes may ask
// of their bridge, and what the host's mini display calls on its bridge.
#include <memory>

#include "gui/geometry/QDRect.h"
#include "gui/keys/KeyEvent.h"

namespace CG {
class Context;
}
class PluginSubpane;
class PluginCompoundPane;

namespace VexaPluginFramework {

class InterfaceFromHostToGUI {
 public:
  virtual ~InterfaceFromHostToGUI() = default;
  virtual QD::Rect GetFrame() = 0;
  virtual void Draw(CG::Context& context, const QD::Rect& area) = 0;
  virtual void MouseMove(const QD::Point& point) = 0;
  virtual bool Wheel(const QD::Point& point, int steps, bool vertical,
                     ModifierKeys::Modifiers modifiers) = 0;
  virtual bool MouseDown(const QD::Point& point, ModifierKeys::Modifiers modifiers) = 0;
  virtual bool KeyDown(KeyEvent& event) = 0;
  virtual void Activate(bool active) = 0;
  virtual void Focus(bool gained) = 0;
  virtual void Tick() = 0;
};

class InterfaceFromGUIToHost {
 public:
  virtual ~InterfaceFromGUIToHost() = default;
  // The window's size in pixels changed.
  virtual void SizeChanged(int width, int height) = 0;
  virtual void Notification() {}
  // Input that the editor handled.
  virtual void UserActivity() {}
};

class InterfaceFromHostToMiniDisplay {
 public:
  virtual ~InterfaceFromHostToMiniDisplay() = default;
  virtual void Draw(CG::Context& context) = 0;
  // Whether the display must be drawn again.
  virtual bool Update(float value1, float value2, double value3) = 0;
};

// A product's mini pane, besides being a compound pane.
class MiniDisplay {
 public:
  virtual ~MiniDisplay() = default;
  virtual void Reserved() {}
  virtual void Update(float value1, float value2, double value3) = 0;
};

}  // namespace VexaPluginFramework

// What product panes may ask of the window (or mini display) they live in.
class InterfaceForPluginSubpane {
 public:
  virtual ~InterfaceForPluginSubpane() = default;
  virtual void Hook1() {}
  virtual void RequestFocus(PluginSubpane* pane) = 0;
  // The pane takes the layout rectangle (set, index) as its frame and joins `parent`, or the
  // root when null; the raw pane is answered.
  virtual PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int setId,
                                             int index, PluginCompoundPane* parent) = 0;
  virtual QD::Rect GetLayoutRect(int setId, int index) = 0;
  virtual QD::Rect GetLayoutRect2(int setId, int index) { return GetLayoutRect(setId, index); }
  virtual void Hook7() {}
  virtual void Hook8() {}
};
