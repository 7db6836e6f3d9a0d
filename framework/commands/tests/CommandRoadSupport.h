#pragma once
// The two ends of the command road for tests: a renderer whose kernel side does nothing beyond
// what the road needs, and an editor host whose byte road ends at that renderer.
#include <utility>
#include <vector>

#include "core/params/ParamProxy.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/renderer/ParamRenderer.h"

namespace VexaPluginFramework {

// The effect's kernel side, as far as these tests reach it.
class RendererForTest : public ParamRenderer {
 public:
  explicit RendererForTest(const PluginVariantMgr& plugin, int32_t variant = 0)
      : ParamRenderer(plugin, plugin.GetVariant(variant)) {}
  // Test fixtures hold it by value; their destructors may not throw.
  ~RendererForTest() noexcept override = default;
  void GetCurrentRampValues(float*) override {}
  void NotifyProcessorContext() override {}
  bool IsOverridden(int32_t) override { return false; }
  void BeginGesture(int32_t) override {}
  void EndGesture(int32_t) override {}
  double GetCurrentRampValue(int32_t) override { return 0.0; }
  void SetValueFromKernel(int32_t, double) override {}
  void ForwardToEditor0(int32_t id, double value) override {
    editorNotices.emplace_back(id, value);
  }
  void ForwardToEditor1(int32_t, int32_t, int32_t) override {}
  std::vector<std::pair<int32_t, double>> editorNotices;
};

// The editor's side: its byte road ends at the renderer.
class EditorForTest : public EditorToHostInterface {
 public:
  explicit EditorForTest(RendererForTest& renderer) : fRenderer(renderer) {}
  void BeginGesture(int32_t) override {}
  void EndGesture(int32_t) override {}
  void WriteAutomation(int32_t, double) override {}
  double ReadAutomatableValue(int32_t) override { return 0.0; }
  double ConstrainValue(double v) override { return v; }
  void SetValue(int32_t id, double v) override { fRenderer.SetValue(id, v); }
  double ReadValue(int32_t id) override { return fRenderer.GetValue(id); }
  void* ForwardToParam(void* out, int32_t id, void* argument, int32_t count) override {
    ++calls;
    return fRenderer.ForwardToParam(out, id, argument, count);
  }
  int calls = 0;

 private:
  RendererForTest& fRenderer;
};

}  // namespace VexaPluginFramework
