#include "qz7/patches/MIDINameDocument.h"

namespace VEXA_QXR_Lumora {

void WriteMIDINameDocument(const SoundPatchMgr&, const WideString&) {}

}  // namespace VEXA_QXR_Lumora
