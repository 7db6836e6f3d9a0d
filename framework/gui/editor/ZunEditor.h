#pragma once
// The editor object of one effect: owns the editor's parameter cache and proxies, forwards
// the controls' edits to the effect, keeps the host's views (one main view, any number of
// mini views) and, while any is open, polls the effect's values 30 times a second so the
// controls follow automation.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/effect/EffectEditor.h"
#include "core/params/ParamProxy.h"
#include "gui/event/EventTimer.h"

class IZunMiniDisplay;

namespace VexaPluginFramework {

class ZunRenderer;
class ParamProxyEditor;
class ParamProxyMgr;
class PluginVariant;
class ZunView;
class ZunMiniView;

class ZunEditor : public EditorToHostInterface, public EffectEditor {
 public:
  explicit ZunEditor(ZunRenderer& effect);
  ~ZunEditor() override;
  ZunEditor(const ZunEditor&) = delete;
  ZunEditor& operator=(const ZunEditor&) = delete;

  // EditorToHostInterface: the controls' traffic, through the parameter cache.
  void BeginGesture(int32_t id) override;
  void EndGesture(int32_t id) override;
  void WriteAutomation(int32_t id, double value) override { SetValue(id, value); }
  double ReadAutomatableValue(int32_t id) override { return ReadValue(id); }
  double ConstrainValue(double value) override { return double(float(value)); }
  void SetValue(int32_t id, double value) override;
  double ReadValue(int32_t id) override;
  void SetValueBytes(int32_t id, const void* data, int32_t length) override;
  void GetValueBytes(ByteBlock& out, int32_t id) override;
  void* ForwardToParam(void* out, int32_t id, void* argument, int32_t count) override;

  // HostToEditorInterface: on to the parameter cache.
  void ParamValueChanged(int32_t id, double value) override;
  void ParamChanged(int32_t id, int32_t b, int32_t c) override;

  // EffectEditor: the effect's view requests.
  EffectView* GetView() override;
  IZunMiniDisplay* CreateMiniView(double width, double height) override;
  void MiniViewClosed(IZunMiniDisplay* display, intptr_t a, intptr_t b) override;

  // A new main view (one reference, for the host); polls once first.
  ZunView* CreateView();
  void ViewClosed();
  // Copies every parameter value of the variant into the cache, which tells the proxies of
  // the changed ones.
  void PollParams();

  ParamProxyMgr* GetParamProxyMgr() const;
  PluginVariant* GetVariant() const;
  ZunRenderer& GetEffect() const { return fEffect; }
  ParamProxyEditor& GetParamProxyEditor() const { return *fProxies; }
  ZunView* GetMainView() const { return fView; }
  size_t MiniViewCount() const { return fMiniViews.size(); }
  bool HasIdleTimer() const { return fTimer != nullptr; }

 private:
  void StartIdleTimer();
  void StopIdleTimerIfUnused();

  ZunRenderer& fEffect;
  std::unique_ptr<ParamProxyEditor> fProxies;
  ZunView* fView = nullptr;
  std::vector<ZunMiniView*> fMiniViews;
  std::unique_ptr<EventTimer::Timer> fTimer;
};

// Installs the editor maker of the effects (done by the UI factory of a plug-in with an
// editor, before any effect exists).
void InstallZunEditorMaker();

}  // namespace VexaPluginFramework
