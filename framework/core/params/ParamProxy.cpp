#include "core/params/ParamProxy.h"

#include <cmath>
#include <stdexcept>

#include "core/params/ParamDef.h"

namespace VexaPluginFramework {

void EditorToHostInterface::SetValueBytes(int32_t, const void*, int32_t) {
  throw std::logic_error("VexaPluginFramework::EditorToHostInterface::SetValueBytes");
}
void EditorToHostInterface::GetValueBytes(ByteBlock&, int32_t) {
  throw std::logic_error("VexaPluginFramework::EditorToHostInterface::GetValueBytes");
}
void* EditorToHostInterface::ForwardToParam(void*, int32_t, void*, int32_t) {
  throw std::logic_error("VexaPluginFramework::EditorToHostInterface::ForwardToParam");
}

void ParamProxyListener::ValueChanged(const ParamProxy*) {}
void ParamProxyListener::EditBegan(const ParamProxy*) {}
void ParamProxyListener::EditEnded(const ParamProxy*) {}
void ParamProxyListener::Listen(ParamProxy* proxy) {
  if (proxy) proxy->AddListener(this);
}

ParamProxy::ParamProxy(EditorToHostInterface* host, const ParamDef* def) : fHost(host), fDef(def) {}
ParamProxy::~ParamProxy() = default;

int32_t ParamProxy::GetId() const { return fDef->GetId(); }

void ParamProxy::AddListener(ParamProxyListener* listener) {
  if (listener) AddDependent(listener);
}

void ParamProxy::RemoveListener(ParamProxyListener* listener) {
  if (listener) listener->StopListening(this);
}

void ParamProxy::NotifyValueChanged(ParamProxyListener* sender) {
  Dependent* except = sender;
  BroadcastMessage(&ParamProxyListener::ValueChanged, this, except);
}

ScalarParamProxy::ScalarParamProxy(EditorToHostInterface* host, const ScalarParamDef* def)
    : ParamProxy(host, def), fValue(0), fScalarDef(def) {
  fValue = ReadHostValue();
}

bool ScalarParamProxy::IsAutomatable() const { return fDef->IsAutomatable(); }

double ScalarParamProxy::ReadHostValue() const {
  return IsAutomatable() ? fHost->ReadAutomatableValue(GetId()) : fHost->ReadValue(GetId());
}

void ScalarParamProxy::Broadcast(void (ParamProxyListener::*message)(const ParamProxy*),
                                 ParamProxyListener* sender) {
  Dependent* except = sender;
  BroadcastMessage(message, this, except);
}

void ScalarParamProxy::BeginEdit(ParamProxyListener* sender) {
  if (fEditCount <= 0) {
    fEditCount = 0;
    if (IsAutomatable()) fHost->BeginGesture(GetId());
    Broadcast(&ParamProxyListener::EditBegan, sender);
  }
  ++fEditCount;
}

// The outermost end: the count is closed before the host hears of it, so a failure there
// leaves no gesture counted as open.
void ScalarParamProxy::CloseGesture(ParamProxyListener* sender) {
  fEditCount = 0;
  if (IsAutomatable()) fHost->EndGesture(GetId());
  Broadcast(&ParamProxyListener::EditEnded, sender);
}

// An unbalanced end still closes a gesture and leaves the count at 0.
void ScalarParamProxy::EndEdit(ParamProxyListener* sender) {
  if (fEditCount <= 1) {
    CloseGesture(sender);
    return;
  }
  --fEditCount;
}

// Ends only a gesture that is exactly one level deep; never drives the count below 0.
void ScalarParamProxy::EndOutermostEdit(ParamProxyListener* sender) {
  if (fEditCount == 1) {
    CloseGesture(sender);
    return;
  }
  if (fEditCount > 0) --fEditCount;
}

void ScalarParamProxy::SetValue(double value, ParamProxyListener* sender) {
  const bool automatable = IsAutomatable();
  if (automatable) value = fHost->ConstrainValue(value);
  if (value == fValue) return;  // false for NaN on either side
  fValue = value;
  if (automatable)
    fHost->WriteAutomation(GetId(), value);
  else
    fHost->SetValue(GetId(), value);
  Broadcast(&ParamProxyListener::ValueChanged, sender);
}

double ScalarParamProxy::GetValue() {
  if (!fDef->IsPersistent()) fValue = ReadHostValue();
  return fValue;
}

double ScalarParamProxy::GetMin() const { return fScalarDef->GetMin(); }
double ScalarParamProxy::GetMax() const { return fScalarDef->GetMax(); }
double ScalarParamProxy::GetDefault() const { return fScalarDef->GetDefault(); }

void ScalarParamProxy::Refresh() {
  double value = ReadHostValue();
  if (value == fValue) return;
  fValue = value;
  Broadcast(&ParamProxyListener::ValueChanged, nullptr);
}

void ScalarParamProxy::SetValueBytes(const void* bytes, int32_t length) {
  if (length < 8 || !bytes)
    throw std::length_error("ByteMarshal::ExternalReadableByteBuffer::AboutToRead");
  double value = fScalarDef->ValueFromBytes(bytes);
  BeginEdit(nullptr);
  try {
    SetValue(value, nullptr);
  } catch (...) {
    EndEdit(nullptr);
    throw;
  }
  EndEdit(nullptr);
}

void ScalarParamProxy::GetValueBytes(std::vector<uint8_t>& out) const {
  double value = fDef->IsPersistent() ? fValue : ReadHostValue();
  fScalarDef->ValueToBytes(out, value);
}

}  // namespace VexaPluginFramework
