#pragma once
// Every text the fuzz shows, by table: its name, its settings' names, the value names of the
// bypass and of the four Res switches, and the editor's labels.
#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kPluginName, "Plugin Name")
namespace kPluginName {
VEXA_LOCAL_STRING(kShortName, "Brakka")
}  // namespace kPluginName

VEXA_LOCAL_TABLE(kSettingNames, "Setting Names")
namespace kSettingNames {
VEXA_LOCAL_STRING(kAttack, "Attack")
VEXA_LOCAL_STRING(kBypass, "Bypass")
VEXA_LOCAL_STRING(kFuzzOutputLevel, "Fuzz Output Level")
VEXA_LOCAL_STRING(kTone, "Tone")
VEXA_LOCAL_STRING(kLoLevel, "Lo")
VEXA_LOCAL_STRING(kMid1Level, "Mid1")
VEXA_LOCAL_STRING(kMid2Level, "Mid2")
VEXA_LOCAL_STRING(kHiLevel, "Hi")
VEXA_LOCAL_STRING(kLoRes, "Lo Resolution")
VEXA_LOCAL_STRING(kMid1Res, "Mid1 Resolution")
VEXA_LOCAL_STRING(kMid2Res, "Mid2 Resolution")
VEXA_LOCAL_STRING(kHiRes, "Hi Resolution")
}  // namespace kSettingNames

VEXA_LOCAL_TABLE(kBypassValues, "Bypass Values")
namespace kBypassValues {
VEXA_LOCAL_STRING(kEnabled, "Enabled")
VEXA_LOCAL_STRING(kBypassed, "Bypassed")
}  // namespace kBypassValues

// Each Res switch has a table of its own, so that a translation can name them apart.
#define VEXA_BRAKKA_RES_TABLE(tableKey, tableName) \
  VEXA_LOCAL_TABLE(tableKey, tableName)            \
  namespace tableKey {                             \
  VEXA_LOCAL_STRING(kHi, "High")                   \
  VEXA_LOCAL_STRING(kLo, "Low")                    \
  }
VEXA_BRAKKA_RES_TABLE(kLoResValues, "Lo Resolution Values")
VEXA_BRAKKA_RES_TABLE(kMid1ResValues, "Mid1 Resolution Values")
VEXA_BRAKKA_RES_TABLE(kMid2ResValues, "Mid2 Resolution Values")
VEXA_BRAKKA_RES_TABLE(kHiResValues, "Hi Resolution Values")
#undef VEXA_BRAKKA_RES_TABLE

VEXA_LOCAL_TABLE(kLabels, "Labels")
namespace kLabels {
VEXA_LOCAL_STRING(kAttack, "Attack")
VEXA_LOCAL_STRING(kBoost, "Boost")
VEXA_LOCAL_STRING(kLo, "Lo")
VEXA_LOCAL_STRING(kMid1, "Mid1")
VEXA_LOCAL_STRING(kMid2, "Mid2")
VEXA_LOCAL_STRING(kHi, "Hi")
VEXA_LOCAL_STRING(kTone, "Tone")
VEXA_LOCAL_STRING(kOutput, "Output")
}  // namespace kLabels

}  // namespace LocalizedStrings
