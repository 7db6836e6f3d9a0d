#include "EditorTestSupport.h"

#include <cstdlib>
#include <stdexcept>

#include "EditorResources.h"
#include "RoutingEditor.h"
#include "core/module/BundleName.h"
#include "core/module/ModuleGlobals.h"
#include "gfx/Bitmap.h"

namespace ovrane::test {

using namespace VexaPluginFramework;

void UseBuiltBundle() {
  static const bool done = [] {
    SetCompiledBundleName("Ovrane");
    InitializeModuleGlobals(nullptr);
    return true;
  }();
  (void)done;
}

const PluginVariantMgr& Product() {
  static const std::unique_ptr<PluginVariantMgr> mgr = MakeSynthVariantMgr();
  return *mgr;
}

void RecordingHost::BeginGesture(int32_t id) { calls.push_back("begin " + std::to_string(id)); }
void RecordingHost::EndGesture(int32_t id) { calls.push_back("end " + std::to_string(id)); }
void RecordingHost::WriteAutomation(int32_t id, double v) {
  calls.push_back("value " + std::to_string(id) + " " + std::to_string(v));
  values[id] = v;
}
void RecordingHost::SetValue(int32_t id, double v) {
  calls.push_back("set " + std::to_string(id) + " " + std::to_string(v));
  values[id] = v;
}

std::vector<std::string> RecordingHost::CallsFor(int32_t id) const {
  std::vector<std::string> out;
  const std::string key = " " + std::to_string(id);
  for (const std::string& c : calls) {
    const size_t space = c.find(' ');
    const size_t end = c.find(' ', space + 1);
    if (c.substr(space, end - space) == key) out.push_back(c);
  }
  return out;
}

TestRoot::TestRoot(const QD::Rect& frame) { SetFrame(frame); }

PluginSubpane* TestRoot::AddPaneAtLayoutRect(std::unique_ptr<PluginSubpane> pane, int setId,
                                             int index, PluginCompoundPane* parent) {
  pane->SetFrame(fLayout.GetRect(setId, index));
  std::unique_ptr<PluginSubpane> owned(std::move(pane));
  return (parent ? parent : this)->AddChild(owned);
}

void DragRoot::SelfPointerMove(const QD::Point& p, bool buttonDown) {
  TrackDrags(routing, assign, p, buttonDown);
}

bool DragRoot::MouseUp(const QD::Point& p, ModifierKeys::Modifiers modifiers) {
  if (EndDrags(routing, assign, p)) return true;
  return TestRoot::MouseUp(p, modifiers);
}

EditorHarness::EditorHarness(int32_t variant) {
  UseBuiltBundle();
  const PluginVariant& v = Product().GetVariant(variant);
  for (const auto& [id, def] : v.GetParams())
    if (auto* scalar = dynamic_cast<const ScalarParamDef*>(def))
      host.values[id] = scalar->GetDefault();
  editor = std::make_unique<ParamProxyEditor>(&host, v);
  proxies = editor->GetParamProxyMgr();
  LayoutResource layout;
  root = std::make_unique<DragRoot>(layout.GetRect(0, 0));
}

ScalarParamProxy& EditorHarness::Proxy(int32_t id) {
  return dynamic_cast<ScalarParamProxy&>(*proxies->GetProxyById(id));
}

void EditorHarness::HostSets(int32_t id, double value) {
  host.values[id] = value;
  editor->ParamValueChanged(id, value);
}

bool Shot::Save(const std::string& path) const {
  auto out = gfx::Bitmap::Create(uint32_t(width), uint32_t(height));
  std::copy(pixels.begin(), pixels.end(), out->Lock());
  out->Unlock();
  return out->SavePng(path);
}

namespace {
Shot Snap(CG::BitmapContext& context) {
  CG::Pixels p = context.LockPixels();
  Shot s;
  s.width = p.Width();
  s.height = p.Height();
  s.pixels.assign(p.Data(), p.Data() + size_t(s.width) * size_t(s.height));
  return s;
}
}  // namespace

Shot Render(PluginSubpane& pane) {
  const QD::Rect& f = pane.GetFrame();
  auto context = CG::BitmapContext::Create(uint32_t(f.Width()), uint32_t(f.Height()));
  // Drawing a pane expects the context at the pane's own bottom-left corner.
  pane.Draw(*context, f);
  return Snap(*context);
}

Shot RenderFrame(int32_t image, int frame) {
  auto set = LoadBundleImage(image);
  if (!set) throw std::out_of_range("image");
  auto context = CG::BitmapContext::Create(uint32_t(set->CellWidth()), uint32_t(set->CellHeight()));
  set->Draw(*context, frame);
  return Snap(*context);
}

bool SamePixels(const Shot& a, const Shot& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

bool NearPixels(const Shot& a, const Shot& b, int tolerance) {
  if (a.width != b.width || a.height != b.height) return false;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int c = 0; c < 32; c += 8)
      if (std::abs(int((a.pixels[i] >> c) & 0xFF) - int((b.pixels[i] >> c) & 0xFF)) > tolerance)
        return false;
  return true;
}

std::string OutputPath(const std::string& name) {
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  return std::string(dir ? dir : ".") + "/" + name;
}

}  // namespace ovrane::test
