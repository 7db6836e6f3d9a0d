#pragma once
// The editor's side of the parameter traffic: owns the editor's proxies and keeps a cache of
// parameter values so that controls reading and writing unchanged values do not reach the
// host. Every call goes on to the editor object, which talks to the effect.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/effect/EffectEditor.h"
#include "core/params/ParamProxy.h"
#include "core/params/ParamProxyMgr.h"

namespace VexaPluginFramework {

class PluginVariant;

class ParamProxyEditor : public EditorToHostInterface, public HostToEditorInterface {
 public:
  // Makes one proxy per parameter of the variant, each talking to this object.
  ParamProxyEditor(EditorToHostInterface* editor, const PluginVariant& variant);
  ~ParamProxyEditor() override;
  ParamProxyEditor(const ParamProxyEditor&) = delete;
  ParamProxyEditor& operator=(const ParamProxyEditor&) = delete;

  void BeginGesture(int32_t id) override;
  void EndGesture(int32_t id) override;
  void WriteAutomation(int32_t id, double value) override;
  double ReadAutomatableValue(int32_t id) override;
  double ConstrainValue(double value) override;
  void SetValue(int32_t id, double value) override;
  double ReadValue(int32_t id) override;
  void SetValueBytes(int32_t id, const void* data, int32_t length) override;
  void GetValueBytes(ByteBlock& out, int32_t id) override;
  void* ForwardToParam(void* out, int32_t id, void* argument, int32_t count) override;

  // From the host: a new value (the proxies hear of it only when it differs from the
  // cached one), or a change the proxy must read for itself.
  void ParamValueChanged(int32_t id, double value) override;
  void ParamChanged(int32_t id, int32_t b, int32_t c) override;

  // The cached value, else the scalar proxy's current value, else 0.
  double GetParamValue(int32_t id);
  ParamProxyMgr* GetParamProxyMgr() const { return fProxies.get(); }
  size_t CacheSize() const { return fCache.size(); }

 private:
  using Entry = std::pair<uint32_t, double>;
  std::vector<Entry>::iterator Lower(uint32_t id);
  // Stores the value; true when the write must go on (a new entry or another value).
  bool CachedWrite(int32_t id, double value);

  EditorToHostInterface* fEditor;
  std::unique_ptr<ParamProxyMgr> fProxies;
  std::vector<Entry> fCache;  // sorted by id, no id twice
};

}  // namespace VexaPluginFramework
