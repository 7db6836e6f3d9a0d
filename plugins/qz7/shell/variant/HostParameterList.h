#pragma once
// The two identifier lists QZ7 gives the host: the parameters that get automation ramps, and
// every identifier the class reports. Both are built once per process.
#include <cstdint>
#include <vector>

namespace qz7 {

// The 314 ramped identifiers, in the order the host's ramp set holds them.
const std::vector<int32_t>& GetHostParameterPropertyIDs();
// The copy the variant receives (made from the list above on first use).
const std::vector<int32_t>& GetVariantHostParameterIDs();
// The kernel's settings, the ramped identifiers and the default-override identifiers: 3758.
const std::vector<int32_t>& GetEffectParameterIDs();

}  // namespace qz7
