#pragma once
// Filling a class record from a class set up by a wrapper: names, identifiers, capability
// flags, parameters with the texts of list values, and the channel formats it accepts. Errors
// of the wrapper or the class pass out to the caller.
#include <vector>

#include "cache/ClassInfo.h"

class VSTWrapper;

namespace bridge {

// Everything but the state and the channel formats, which the caller sets. Parameters that
// are read-only or whose information cannot be read are left out.
void FillClassInfo(ClassInfo& info, VSTWrapper& wrapper);
// A list parameter of step count S above 1 gets the texts of its S + 1 values i / S
// ("***" where the controller gives none), at most 32767 of them.
ParamRecord BuildParamRecord(VSTWrapper& wrapper, const Steinberg::Vst::ParameterInfo& param);
// The table entries the class accepts, in table order: the instrument entries, or the effect
// entries whose input is like their output or mono with a stereo output.
std::vector<ChannelFormat> ProbeChannelFormats(VSTWrapper& wrapper, bool instrument);

}  // namespace bridge
