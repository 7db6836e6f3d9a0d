#include "AnalogSynthDef.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

void Def::BuildFilterProperties() {}

void Def::BuildFilterTree(XMLSettingsIO::GroupNode& /*parent*/) const {}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
