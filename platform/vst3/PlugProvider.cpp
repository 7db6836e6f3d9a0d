#include "vst3/PlugProvider.h"

#include "vst3/MemoryStream.h"

namespace Steinberg::Vst {

PlugProvider::PlugProvider(const VST3::Hosting::PluginFactory& factory,
                           VST3::Hosting::ClassInfo classInfo)
    : fFactory(factory), fClassInfo(std::move(classInfo)) {}

PlugProvider::~PlugProvider() { releasePlugIn(); }

bool PlugProvider::setupPlugin(FUnknown* hostContext) {
  releasePlugIn();
  fFactory.setHostContext(hostContext);

  auto component = fFactory.createInstance<IComponent>(fClassInfo.ID());
  if (!component) return false;
  // A half-initialised object is still told to terminate, so it can let go of what it took.
  if (component->initialize(hostContext) != kResultOk) {
    component->terminate();
    return false;
  }
  fComponent = std::move(component);

  TUID controllerId{};
  if (fComponent->getControllerClassId(controllerId) == kResultOk) {
    VST3::UID uid(controllerId);
    if (!uid.isZero()) {
      if (auto controller = fFactory.createInstance<IEditController>(uid)) {
        if (controller->initialize(hostContext) == kResultOk)
          fController = std::move(controller);
        else
          controller->terminate();
      }
    }
  }
  if (!fController) {
    fController = vst3::QueryInterface<IEditController>(fComponent);
    fSingleObject = static_cast<bool>(fController);
  }
  if (!fController) {
    releasePlugIn();
    return false;
  }

  if (!fSingleObject) connectComponents();

  // The controller starts from the component's state.
  auto state = MemoryStream::make();
  if (fComponent->getState(state.get()) == kResultOk) {
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    fController->setComponentState(state.get());
  }
  return true;
}

void PlugProvider::connectComponents() {
  fComponentPoint = vst3::QueryInterface<IConnectionPoint>(fComponent);
  fControllerPoint = vst3::QueryInterface<IConnectionPoint>(fController);
  if (!fComponentPoint || !fControllerPoint) {
    fComponentPoint.reset();
    fControllerPoint.reset();
    return;
  }
  fComponentProxy = ConnectionProxy::make(fComponentPoint.get());
  fControllerProxy = ConnectionProxy::make(fControllerPoint.get());
  fComponentProxy->connect(fControllerPoint.get());
  fControllerProxy->connect(fComponentPoint.get());
}

void PlugProvider::disconnectComponents() {
  if (fComponentProxy) fComponentProxy->disconnect();
  if (fControllerProxy) fControllerProxy->disconnect();
  fComponentProxy.reset();
  fControllerProxy.reset();
  fComponentPoint.reset();
  fControllerPoint.reset();
}

void PlugProvider::releasePlugIn() {
  disconnectComponents();
  if (fController && !fSingleObject) fController->terminate();
  fController.reset();
  if (fComponent) fComponent->terminate();
  fComponent.reset();
  fSingleObject = false;
}

}  // namespace Steinberg::Vst
