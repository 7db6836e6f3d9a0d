#pragma once
// A value text read back into a value of a parameter: the value whose text the definition
// gives for it. Named values match their texts; numbers are found on the definition's own
// display, which may scale, offset or round the value.
#include <optional>

#include "win/WideString.h"

namespace qz7 {

class ParameterDef;

// No value for a text that names none of the definition's values.
std::optional<float> ParseValueText(const ParameterDef& definition, const WideString& text);

}  // namespace qz7
