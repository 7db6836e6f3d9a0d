#pragma once
// Parameter definitions made from the sound definition's properties: automated ones keep
// their value in the host's ramps, kernel ones in the synthesizer kernel.
#include <memory>

#include "qz7/parameters/ParameterDef.h"

namespace VEXA_QXR_Lumora {
class IParameter;
}

namespace qz7 {

// Both take over the caller's reference to the property and release it, whatever happens.
// Kind 2 (continuous) gives a float definition with unit code 12, kinds 0 and 1 an int
// definition with unit code 0 (flags 5 for kind 0, else 1; 0x8000 added when automated).
std::unique_ptr<ParameterDef> MakeAutomationParameterDef(VEXA_QXR_Lumora::IParameter* property);
std::unique_ptr<ParameterDef> MakeKernelParameterDef(VEXA_QXR_Lumora::IParameter* property);

}  // namespace qz7
