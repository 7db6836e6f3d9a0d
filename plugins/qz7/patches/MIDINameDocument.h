#pragma once
// The MIDI Name Document through which the host shows bank and program names. This build has
// no writer yet: it writes nothing, and the host keeps whatever document it has.
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundPatchMgr;

void WriteMIDINameDocument(const SoundPatchMgr& manager, const WideString& path);

}  // namespace VEXA_QXR_Lumora
