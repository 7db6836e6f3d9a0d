#include "vst3/ConnectionProxy.h"

namespace Steinberg::Vst {

ConnectionProxy::ConnectionProxy(IConnectionPoint* source)
    : fSource(vst3::IPtr<IConnectionPoint>::Share(source)) {}

vst3::IPtr<ConnectionProxy> ConnectionProxy::make(IConnectionPoint* source) {
  return vst3::IPtr<ConnectionProxy>::Adopt(new ConnectionProxy(source));
}

tresult ConnectionProxy::connect(IConnectionPoint* destination) {
  if (!destination || !fSource) return kInvalidArgument;
  if (fDestination) return kResultFalse;
  fDestination = vst3::IPtr<IConnectionPoint>::Share(destination);
  tresult result = fSource->connect(this);
  if (result != kResultOk) fDestination.reset();
  return result;
}

tresult ConnectionProxy::disconnect(IConnectionPoint* destination) {
  if (!destination) return kInvalidArgument;
  if (destination != fDestination.get()) return kResultFalse;
  if (fSource) fSource->disconnect(this);
  fDestination.reset();
  return kResultOk;
}

bool ConnectionProxy::disconnect() {
  return fDestination && disconnect(fDestination.get()) == kResultOk;
}

tresult ConnectionProxy::notify(IMessage* message) {
  if (!fDestination) return kResultFalse;
  return fDestination->notify(message);
}

}  // namespace Steinberg::Vst
