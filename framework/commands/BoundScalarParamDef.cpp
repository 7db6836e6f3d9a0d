#include "commands/BoundScalarParamDef.h"

namespace VexaPluginFramework {

std::unique_ptr<ScalarParamDef> NewBoundScalarParamDef(
    int32_t id, WideString name, uint32_t flags, std::shared_ptr<const ValueDescriptor> descriptor,
    double minimum, double maximum, double defaultValue,
    std::unique_ptr<ScalarKernelManipulatorBase> manipulator, int32_t hostDataType) {
  return std::make_unique<ScalarParamDef>(id, std::move(name), flags | kParamAutomatableMask,
                                          std::move(descriptor), minimum, maximum, defaultValue,
                                          std::move(manipulator), hostDataType);
}

}  // namespace VexaPluginFramework
