#pragma once
// Every text of the timecode generator's definition, by table: its name, its settings' names
// and the value names of its enumerated settings.
#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kPluginName, "Plugin Name")
namespace kPluginName {
VEXA_LOCAL_STRING(kPluginName, "Tikkat")
}  // namespace kPluginName

VEXA_LOCAL_TABLE(kSettingNames, "Setting Names")
namespace kSettingNames {
VEXA_LOCAL_STRING(kFrameRate, "Frame rate")
VEXA_LOCAL_STRING(kFrameRateSpec, "Frame rate source")
VEXA_LOCAL_STRING(kGeneratorMode, "Generator mode")
VEXA_LOCAL_STRING(kFrameOffset, "Frame offset")
VEXA_LOCAL_STRING(kFrameOffsetSpec, "Frame offset source")
VEXA_LOCAL_STRING(kOutputLevel, "Output Level")
VEXA_LOCAL_STRING(kBypass, "Bypass")
}  // namespace kSettingNames

VEXA_LOCAL_TABLE(kFrameRateValues, "Supported frame rates")
namespace kFrameRateValues {
VEXA_LOCAL_STRING(k23976, "23.976 fps")
VEXA_LOCAL_STRING(k24, "24 fps")
VEXA_LOCAL_STRING(k25, "25 fps")
VEXA_LOCAL_STRING(k2997Drop, "29.97 fps Drop")
VEXA_LOCAL_STRING(k2997, "29.97 fps Non-Drop")
VEXA_LOCAL_STRING(k30, "30 fps")
VEXA_LOCAL_STRING(k30Drop, "30 fps Drop")
VEXA_LOCAL_STRING(kLegacy2997Drop, "Legacy 29.97 fps Drop")
VEXA_LOCAL_STRING(kLegacy2997, "Legacy 29.97 fps Non-Drop")
}  // namespace kFrameRateValues

VEXA_LOCAL_TABLE(kFrameRateSpecValues, "Frame rate specifier")
namespace kFrameRateSpecValues {
VEXA_LOCAL_STRING(kHost, "Host")
VEXA_LOCAL_STRING(kCustom, "Custom")
}  // namespace kFrameRateSpecValues

VEXA_LOCAL_TABLE(kGeneratorModeValues, "Generator mode options")
namespace kGeneratorModeValues {
VEXA_LOCAL_STRING(kSynchronize, "Synchronize")
VEXA_LOCAL_STRING(kStillframe, "Stillframe")
VEXA_LOCAL_STRING(kFreewheel, "Freewheel")
}  // namespace kGeneratorModeValues

VEXA_LOCAL_TABLE(kBypassValues, "Bypass values")
namespace kBypassValues {
VEXA_LOCAL_STRING(kEnabled, "Enabled")
VEXA_LOCAL_STRING(kBypassed, "Bypassed")
}  // namespace kBypassValues

}  // namespace LocalizedStrings
