#include "AnalogSynthDef.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

void Def::BuildLFOProperties() {}

void Def::BuildLFOTree(XMLSettingsIO::GroupNode& /*parent*/) const {}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
