#pragma once
// Sets one class of a module up the way a host does and tears it down in reverse:
//  1. the component is created from the factory and initialised with the host context;
//  2. the edit controller is created from the class the component names and initialised
//     with the same context, or, when the component names none (or that class cannot be
//     made), the component itself serves when it is an edit controller;
//  3. two separate halves that both offer connection points are connected through one host
//     proxy each;
//  4. the component's state is handed to the controller.
// Teardown disconnects, terminates and releases the controller, then the component. A
// factory of the third form is given the host context first.
#include "vst3/ConnectionProxy.h"
#include "vst3/IPtr.h"
#include "vst3/Module.h"

namespace Steinberg::Vst {

class PlugProvider {
 public:
  PlugProvider(const VST3::Hosting::PluginFactory& factory, VST3::Hosting::ClassInfo classInfo);
  ~PlugProvider();
  PlugProvider(const PlugProvider&) = delete;
  PlugProvider& operator=(const PlugProvider&) = delete;

  // False, with nothing left set up, when the component cannot be made or initialised, or
  // when no edit controller can be had.
  bool setupPlugin(FUnknown* hostContext);
  void releasePlugIn();  // the teardown; also run by the destructor

  // Borrowed: valid while the provider keeps the plug-in set up.
  IComponent* getComponent() const { return fComponent.get(); }
  IEditController* getController() const { return fController.get(); }
  bool controllerIsComponent() const { return fSingleObject; }
  const VST3::Hosting::ClassInfo& getClassInfo() const { return fClassInfo; }

 private:
  void connectComponents();
  void disconnectComponents();

  VST3::Hosting::PluginFactory fFactory;
  VST3::Hosting::ClassInfo fClassInfo;
  vst3::IPtr<IComponent> fComponent;
  vst3::IPtr<IEditController> fController;
  bool fSingleObject = false;
  vst3::IPtr<IConnectionPoint> fComponentPoint;
  vst3::IPtr<IConnectionPoint> fControllerPoint;
  vst3::IPtr<ConnectionProxy> fComponentProxy;   // the component's peer
  vst3::IPtr<ConnectionProxy> fControllerProxy;  // the controller's peer
};

}  // namespace Steinberg::Vst
