#include "core/com/InterfaceIDs.h"

namespace VexaCOM {
const UUIDPtr kIVexaUnknownUUID = MakeUUIDFromText(uuidtext::kIVexaUnknown);
}

using namespace VexaCOM;

const UUIDPtr kZunEffectClassUUID = MakeUUIDFromText(uuidtext::kZunEffectClass);
const UUIDPtr kZunEffectUUID = MakeUUIDFromText(uuidtext::kZunEffect);
const UUIDPtr kZunEffectProcUUID = MakeUUIDFromText(uuidtext::kZunEffectProc);
const UUIDPtr kZunEffectSettingsUUID = MakeUUIDFromText(uuidtext::kZunEffectSettings);
const UUIDPtr kZunEffectPaneUUID = MakeUUIDFromText(uuidtext::kZunEffectPane);
const UUIDPtr kZunEffectPublicSettingsAPIUUID =
    MakeUUIDFromText(uuidtext::kZunEffectPublicSettingsAPI);
const UUIDPtr kZunMiniDisplayProviderUUID = MakeUUIDFromText(uuidtext::kZunMiniDisplayProvider);
const UUIDPtr kZunMiniDisplayUUID = MakeUUIDFromText(uuidtext::kZunMiniDisplay);
const UUIDPtr kZunMIDIReceiverUUID = MakeUUIDFromText(uuidtext::kZunMIDIReceiver);

namespace VexaPluginFramework {
const UUIDPtr kZunEffectUserPresetMgrUUID = MakeUUIDFromText(uuidtext::kZunEffectUserPresetMgr);
}
