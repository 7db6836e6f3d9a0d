#include "AnalogSynthDef.h"

namespace VEXA_QXR_Lumora::AnalogSynth {

void Def::BuildEnvelopeProperties() {}

void Def::BuildEnvelopeTree(XMLSettingsIO::GroupNode& /*parent*/) const {}

}  // namespace VEXA_QXR_Lumora::AnalogSynth
