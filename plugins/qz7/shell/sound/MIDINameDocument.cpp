#include "qz7/shell/sound/MIDINameDocument.h"

namespace VEXA_QXR_Lumora {

void WriteMIDINameDocument(const SoundPatchMgr&, const WideString&) {}

}  // namespace VEXA_QXR_Lumora
