#pragma once
// The host's go-between for two connection points: the source sees the proxy as its peer,
// and the proxy passes the source's messages on to the destination. Nothing passes before
// `connect` or after `disconnect`.
#include "vst3/IPtr.h"
#include "vst3/Object.h"

namespace Steinberg::Vst {

class ConnectionProxy : public vst3::Object<IConnectionPoint> {
 public:
  static vst3::IPtr<ConnectionProxy> make(IConnectionPoint* source);

  // Remembers `destination` and tells the source that the proxy is its peer.
  tresult connect(IConnectionPoint* destination) override;
  // Only the destination given to connect; tells the source that the peer went.
  tresult disconnect(IConnectionPoint* destination) override;
  // A message from the source, passed to the destination.
  tresult notify(IMessage* message) override;

  bool disconnect();  // whatever destination is connected

 private:
  explicit ConnectionProxy(IConnectionPoint* source);
  vst3::IPtr<IConnectionPoint> fSource;
  vst3::IPtr<IConnectionPoint> fDestination;
};

}  // namespace Steinberg::Vst
