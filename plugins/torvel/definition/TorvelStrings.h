#pragma once
// Every text the limiter shows, by table: its name, its settings' names, the value names of
// its enumerated settings and the editor's knob labels.
#include <array>

#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kPluginName, "Plugin Name")
namespace kPluginName {
VEXA_LOCAL_STRING(kPluginName, "QY Torvel")
}  // namespace kPluginName

VEXA_LOCAL_TABLE(kSettingNames, "Setting Names")
namespace kSettingNames {
VEXA_LOCAL_STRING(kInputGain, "Input Gain")
VEXA_LOCAL_STRING(kOutputGain, "Output Gain")
VEXA_LOCAL_STRING(kAttack, "Attack")
VEXA_LOCAL_STRING(kRelease, "Release")
VEXA_LOCAL_STRING(kCompressionRatio, "Compression Ratio")
VEXA_LOCAL_STRING(kMeterSetting, "Meter")
VEXA_LOCAL_STRING(kBypass, "Bypass")
}  // namespace kSettingNames

VEXA_LOCAL_TABLE(kCompressionRatioCombinations, "Compression Ratio Combinations")
namespace kCompressionRatioCombinations {
VEXA_LOCAL_STRING(kNothing, "No Compression")
VEXA_LOCAL_STRING(k4, "4")
VEXA_LOCAL_STRING(k8, "8")
VEXA_LOCAL_STRING(k12, "12")
VEXA_LOCAL_STRING(k20, "20")
VEXA_LOCAL_STRING(k481220, "All-Buttons")
VEXA_LOCAL_STRING(k48, "4 & 8")
VEXA_LOCAL_STRING(k412, "4 & 12")
VEXA_LOCAL_STRING(k420, "4 & 20")
VEXA_LOCAL_STRING(k812, "8 & 12")
VEXA_LOCAL_STRING(k820, "8 & 20")
VEXA_LOCAL_STRING(k1220, "12 & 20")
VEXA_LOCAL_STRING(k4812, "4 & 8 & 12")
VEXA_LOCAL_STRING(k4820, "4 & 8 & 20")
VEXA_LOCAL_STRING(k41220, "4 & 12 & 20")
VEXA_LOCAL_STRING(k81220, "8 & 12 & 20")
}  // namespace kCompressionRatioCombinations

VEXA_LOCAL_TABLE(kMeterSettings, "Meter Settings")
namespace kMeterSettings {
VEXA_LOCAL_STRING(k4, "+4 dB")
VEXA_LOCAL_STRING(k8, "+8 dB")
VEXA_LOCAL_STRING(kGR, "Gain Reduction")
}  // namespace kMeterSettings

VEXA_LOCAL_TABLE(kBypassValues, "Bypass Values")
namespace kBypassValues {
VEXA_LOCAL_STRING(kEnabled, "Enabled")
VEXA_LOCAL_STRING(kBypassed, "Bypassed")
}  // namespace kBypassValues

VEXA_LOCAL_TABLE(kLabels, "Labels")
namespace kLabels {
VEXA_LOCAL_STRING(kInputGainLabel, "Input")
VEXA_LOCAL_STRING(kOutputGainLabel, "Output")
VEXA_LOCAL_STRING(kAttackLabel, "Attack")
VEXA_LOCAL_STRING(kReleaseLabel, "Release")
}  // namespace kLabels

}  // namespace LocalizedStrings

namespace torvel {

// The knob labels in the order Input, Output, Attack, Release.
const std::array<const LocalizedStrings::LocalStr*, 4>& KnobLabels();

}  // namespace torvel
