#pragma once
// The editor's view of each parameter. A scalar proxy caches the value the editor shows,
// turns control edits into host operations through the editor host, nests edit gestures so
// only the outermost begin and end reach the host, ignores writes of the value it already
// has, and tells its listeners of every change except the one a listener itself caused.
// Values are plain values in the definition's range; nothing normalises them.
#include <cstdint>
#include <vector>

#include "core/bytes/ByteBlock.h"
#include "core/notify/EZProvider.h"
#include "core/params/ParamInterface.h"

namespace VexaPluginFramework {

class ParamDef;
class ScalarParamDef;
class ParamProxy;

// What a proxy asks of the editor's parameter cache.
class EditorToHostInterface {
 public:
  virtual void BeginGesture(int32_t id) = 0;
  virtual void EndGesture(int32_t id) = 0;
  virtual void WriteAutomation(int32_t id, double value) = 0;
  virtual double ReadAutomatableValue(int32_t id) = 0;
  virtual double ConstrainValue(double value) = 0;
  virtual void SetValue(int32_t id, double value) = 0;
  virtual double ReadValue(int32_t id) = 0;
  // Byte values and a product's own parameter kinds; an editor host that carries only
  // scalars throws std::logic_error naming the operation.
  virtual void SetValueBytes(int32_t id, const void* data, int32_t length);
  virtual void GetValueBytes(ByteBlock& out, int32_t id);
  virtual void* ForwardToParam(void* out, int32_t id, void* argument, int32_t count);

 protected:
  virtual ~EditorToHostInterface() = default;
};

class ParamProxyListener : public virtual EZDependent {
 public:
  virtual void ValueChanged(const ParamProxy* proxy);
  virtual void EditBegan(const ParamProxy* proxy);
  virtual void EditEnded(const ParamProxy* proxy);
  void Listen(ParamProxy* proxy);
};

class ParamProxyInterface {
 public:
  virtual ~ParamProxyInterface() = default;
  virtual void AddListener(ParamProxyListener* listener) = 0;
  virtual void RemoveListener(ParamProxyListener* listener) = 0;
  virtual bool HasId(int32_t id) const = 0;
  virtual void ControllerDetached() {}
  virtual void ControllerAttached() {}
};

class ScalarParamProxyInterface : public virtual ParamProxyInterface {
 public:
  virtual bool IsEditCountValid() const = 0;
  virtual void BeginEdit(ParamProxyListener* sender) = 0;
  virtual void EndEdit(ParamProxyListener* sender) = 0;
  virtual void EndOutermostEdit(ParamProxyListener* sender) = 0;
  virtual void SetValue(double value, ParamProxyListener* sender) = 0;
  virtual void Reserved5() {}
  virtual double GetValue() = 0;
  virtual double GetMin() const = 0;
  virtual double GetMax() const = 0;
  virtual double GetDefault() const = 0;
};

class ParamProxy : public ParamInterface, public EZProvider, public virtual ParamProxyInterface {
 public:
  ParamProxy(EditorToHostInterface* host, const ParamDef* def);
  ~ParamProxy() override;

  int32_t GetId() const override;
  virtual const ParamDef* GetParamDef() const { return fDef; }
  // The host changed the value.
  virtual void Refresh() = 0;
  void AddListener(ParamProxyListener* listener) override;
  void RemoveListener(ParamProxyListener* listener) override;
  bool HasId(int32_t id) const override { return id == GetId(); }

  void NotifyValueChanged(ParamProxyListener* sender);

 protected:
  EditorToHostInterface* fHost;
  const ParamDef* fDef;
};

class ScalarParamProxy : public ParamProxy, public ScalarParamProxyInterface {
 public:
  ScalarParamProxy(EditorToHostInterface* host, const ScalarParamDef* def);

  void SetValueBytes(const void* bytes, int32_t length) override;  // one complete gesture
  void GetValueBytes(std::vector<uint8_t>& out) const override;
  void Refresh() override;

  bool IsEditCountValid() const override { return fEditCount >= 0; }
  void BeginEdit(ParamProxyListener* sender) override;
  void EndEdit(ParamProxyListener* sender) override;
  void EndOutermostEdit(ParamProxyListener* sender) override;
  void SetValue(double value, ParamProxyListener* sender) override;
  double GetValue() override;
  double GetMin() const override;
  double GetMax() const override;
  double GetDefault() const override;

  double ReadHostValue() const;
  int32_t GetEditCount() const { return fEditCount; }
  double GetCachedValue() const { return fValue; }

 private:
  bool IsAutomatable() const;
  void Broadcast(void (ParamProxyListener::*message)(const ParamProxy*),
                 ParamProxyListener* sender);
  void CloseGesture(ParamProxyListener* sender);

  double fValue;
  int32_t fEditCount = 0;
  const ScalarParamDef* fScalarDef;
};

}  // namespace VexaPluginFramework
