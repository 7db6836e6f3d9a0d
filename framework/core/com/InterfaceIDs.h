#pragma once
// Process-wide interface identifier constants (made at start-up, released at exit).
#include "core/com/VexaCOM.h"

namespace VexaCOM {
extern const UUIDPtr kIVexaUnknownUUID;  // {00000000-0000-0000-C000-000000000046}
}

extern const VexaCOM::UUIDPtr kZunEffectClassUUID;
extern const VexaCOM::UUIDPtr kZunEffectUUID;
extern const VexaCOM::UUIDPtr kZunEffectProcUUID;
extern const VexaCOM::UUIDPtr kZunEffectSettingsUUID;
extern const VexaCOM::UUIDPtr kZunEffectPaneUUID;
extern const VexaCOM::UUIDPtr kZunEffectPublicSettingsAPIUUID;
extern const VexaCOM::UUIDPtr kZunMiniDisplayProviderUUID;
extern const VexaCOM::UUIDPtr kZunMiniDisplayUUID;
extern const VexaCOM::UUIDPtr kZunMIDIReceiverUUID;

namespace VexaPluginFramework {
extern const VexaCOM::UUIDPtr kZunEffectUserPresetMgrUUID;
}

// Text forms, for the host side and for tools that print what an object answers.
namespace VexaCOM::uuidtext {
constexpr const char* kIVexaUnknown = "{00000000-0000-0000-C000-000000000046}";
constexpr const char* kPluginFactoryType = "{501500B2-5C09-11D7-8034-000393BB858C}";
constexpr const char* kZunEffectClass = "{5015D5A9-5C09-11D7-8034-000393BB858C}";
constexpr const char* kZunEffect = "{CF865133-E143-11D6-982D-000393BB858C}";
constexpr const char* kZunEffectProc = "{CF876E63-E143-11D6-982D-000393BB858C}";
constexpr const char* kZunEffectSettings = "{CF8821A0-E143-11D6-982D-000393BB858C}";
constexpr const char* kZunEffectPane = "{E5E3901C-E155-11D6-982D-000393BB858C}";
constexpr const char* kZunEffectPublicSettingsAPI = "{ABADDFF6-B24E-4A28-BBCE-B072CB42DB34}";
constexpr const char* kZunMiniDisplayProvider = "{C9CF38DB-B84D-4E88-819E-E6D6536CAF71}";
constexpr const char* kZunMiniDisplay = "{DD05CDD5-E612-4551-BBC2-82960E93AC74}";
constexpr const char* kZunEffectUserPresetMgr = "{88311B72-5DDD-11D9-86FB-000393BB858C}";
constexpr const char* kZunMIDIReceiver = "{433629AA-0980-11DC-B974-0017F2012904}";
}  // namespace VexaCOM::uuidtext
