#include "AnalogSynthDef.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

void Def::BuildShaperTree(XMLSettingsIO::GroupNode& /*parent*/) const {}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
