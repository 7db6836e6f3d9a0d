#pragma once
// The Ovrane editor's panes without a window: a root pane that places panes from the built
// bundle's layout, an editor host that records what reaches it, and headless drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OvraneDefinition.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/layout/LayoutResource.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/views/ParamProxyEditor.h"

namespace ovrane {
class RoutingHelper;
class ModAssignHelper;
}  // namespace ovrane

namespace ovrane::test {

// The plug-in's bundle as the build draws it (VEXA_PROGRAMDATA names the build's program
// data); call before building panes.
void UseBuiltBundle();

// The product description every editor test edits.
const VexaPluginFramework::PluginVariantMgr& Product();

// What the editor sends to the host: gestures and values, in order.
struct RecordingHost : VexaPluginFramework::EditorToHostInterface {
  std::vector<std::string> calls;
  std::map<int32_t, double> values;
  void BeginGesture(int32_t id) override;
  void EndGesture(int32_t id) override;
  void WriteAutomation(int32_t id, double v) override;
  double ReadAutomatableValue(int32_t id) override { return values[id]; }
  double ConstrainValue(double v) override { return v; }
  void SetValue(int32_t id, double v) override;
  double ReadValue(int32_t id) override { return values[id]; }
  // The calls that name `id`.
  std::vector<std::string> CallsFor(int32_t id) const;
};

// A window's root pane: places panes at layout rectangles of the built bundle.
class TestRoot : public PluginCompoundPane, public InterfaceForPluginSubpane {
 public:
  explicit TestRoot(const QD::Rect& frame);
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void InvalRect(const QD::Rect&) override { ++invalidations; }
  void RedrawRect(const QD::Rect&) override {}

  void RequestFocus(PluginSubpane*) override {}
  PluginSubpane* AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int setId, int index,
                                     PluginCompoundPane* parent) override;
  QD::Rect GetLayoutRect(int setId, int index) override { return fLayout.GetRect(setId, index); }

  int invalidations = 0;

 private:
  LayoutResource fLayout;
};

// A root that passes drags on to the routing and assignment helpers, as the editor's main
// pane does.
class DragRoot : public TestRoot {
 public:
  using TestRoot::TestRoot;
  void SelfPointerMove(const QD::Point& p, bool buttonDown) override;
  bool MouseUp(const QD::Point& p, ModifierKeys::Modifiers modifiers) override;

  RoutingHelper* routing = nullptr;
  ModAssignHelper* assign = nullptr;
};

// An edited effect of one variant: the recording host seeded with every default, the
// editor's proxies, and a root of the editor's size.
struct EditorHarness {
  explicit EditorHarness(int32_t variant);
  VexaPluginFramework::ScalarParamProxy& Proxy(int32_t id);
  // The host changes a value; the proxies follow.
  void HostSets(int32_t id, double value);

  RecordingHost host;
  std::unique_ptr<VexaPluginFramework::ParamProxyEditor> editor;
  VexaPluginFramework::ParamProxyMgr* proxies = nullptr;
  std::unique_ptr<DragRoot> root;
};

// Pixels of a drawing, premultiplied BGRA words, rows top to bottom.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  bool Save(const std::string& path) const;
};
// `pane` drawn alone, its frame's top-left at the shot's.
Shot Render(PluginSubpane& pane);
// One frame of a bundle image drawn alone.
Shot RenderFrame(int32_t image, int frame);
// Two drawings of the same size with the same pixels.
bool SamePixels(const Shot& a, const Shot& b);
// The same, each channel within `tolerance`.
bool NearPixels(const Shot& a, const Shot& b, int tolerance);
// Where tests may write what they drew (VEXA_BINARY_DIR, else the current folder).
std::string OutputPath(const std::string& name);

}  // namespace ovrane::test
