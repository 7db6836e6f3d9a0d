#pragma once
// The MIDI Name Document through which the host shows bank and program names: rewritten whole
// after every change of the banks, and replaced only by a complete new file.
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class SoundPatchMgr;

// A failed write is reported to the host; the previous document stays.
bool WriteMIDINameDocument(const SoundPatchMgr& manager, const WideString& path);

}  // namespace VEXA_QXR_Lumora
