#pragma once
// The follower's string tables: the plug-in's name, the settings' names, the editor's labels
// and the bypass's values. The product that includes this names itself and its dry input
// first:
//   #define VEXA_FOLLOWER_PLUGIN_NAME "Drommel"
//   #define VEXA_FOLLOWER_DRY_SIGNAL_NAME "Bass Guitar"
// Only a product's own sources include it, so that each plug-in has its own tables.
#include <array>

#include "FollowerDefinition.h"
#include "core/strings/LocalStr.h"

#if !defined(VEXA_FOLLOWER_PLUGIN_NAME) || !defined(VEXA_FOLLOWER_DRY_SIGNAL_NAME)
#error "the product names itself and its dry input before including FollowerStrings.h"
#endif

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kPluginName, "Plugin Name")
namespace kPluginName {
VEXA_LOCAL_STRING(kPluginName, VEXA_FOLLOWER_PLUGIN_NAME)
}  // namespace kPluginName

VEXA_LOCAL_TABLE(kSettingNames, "Setting Names")
namespace kSettingNames {
VEXA_LOCAL_STRING(kTriggerLevel, "Trigger")
VEXA_LOCAL_STRING(kSubOctaveGain, "Sub Octave")
VEXA_LOCAL_STRING(kOriginalSignalGain, VEXA_FOLLOWER_DRY_SIGNAL_NAME)
VEXA_LOCAL_STRING(kOctaveGain, "Octave")
VEXA_LOCAL_STRING(kSquareGain, "Square Wave")
VEXA_LOCAL_STRING(kSweepStartFreq, "Start Freq")
VEXA_LOCAL_STRING(kSweepEndFreq, "End Freq")
VEXA_LOCAL_STRING(kSweepRate, "Sweep Rate")
VEXA_LOCAL_STRING(kResonance, "Resonance")
VEXA_LOCAL_STRING(kMasterVolume, "Master Volume")
VEXA_LOCAL_STRING(kBypass, "Bypass")
}  // namespace kSettingNames

VEXA_LOCAL_TABLE(kLabels, "Labels")
namespace kLabels {
VEXA_LOCAL_STRING(kTriggerLevel, "Trigger")
VEXA_LOCAL_STRING(kSubOctaveGain, "Sub Octave")
VEXA_LOCAL_STRING(kOriginalSignalGain, VEXA_FOLLOWER_DRY_SIGNAL_NAME)
VEXA_LOCAL_STRING(kOctaveGain, "Octave")
VEXA_LOCAL_STRING(kSquareGain, "Square Wave")
VEXA_LOCAL_STRING(kSweepStartFreq, "Start Freq")
VEXA_LOCAL_STRING(kSweepEndFreq, "End Freq")
VEXA_LOCAL_STRING(kSweepRate, "Sweep Rate")
VEXA_LOCAL_STRING(kResonance, "Resonance")
VEXA_LOCAL_STRING(kMasterVolume, "Master")
}  // namespace kLabels

VEXA_LOCAL_TABLE(kBypassValues, "Bypass Values")
namespace kBypassValues {
VEXA_LOCAL_STRING(kEnabled, "Enabled")
VEXA_LOCAL_STRING(kBypassed, "Bypassed")
}  // namespace kBypassValues

// Like the tables, these belong to the product that includes them.

// The product's texts for its parameter table.
inline drommel::FollowerTexts MakeFollowerTexts() {
  namespace S = LocalizedStrings::kSettingNames;
  namespace B = LocalizedStrings::kBypassValues;
  return drommel::FollowerTexts{
      {&S::kTriggerLevel::Get(), &S::kSubOctaveGain::Get(), &S::kOriginalSignalGain::Get(),
       &S::kOctaveGain::Get(), &S::kSquareGain::Get(), &S::kSweepStartFreq::Get(),
       &S::kSweepEndFreq::Get(), &S::kSweepRate::Get(), &S::kResonance::Get(),
       &S::kMasterVolume::Get()},
      &S::kBypass::Get(),
      &B::kEnabled::Get(),
      &B::kBypassed::Get()};
}

// The editor's knob labels, by setting id.
inline std::array<const LocalStr*, drommel::kSettingCount> FollowerLabels() {
  namespace L = LocalizedStrings::kLabels;
  return {&L::kTriggerLevel::Get(), &L::kSubOctaveGain::Get(), &L::kOriginalSignalGain::Get(),
          &L::kOctaveGain::Get(),   &L::kSquareGain::Get(),    &L::kSweepStartFreq::Get(),
          &L::kSweepEndFreq::Get(), &L::kSweepRate::Get(),     &L::kResonance::Get(),
          &L::kMasterVolume::Get()};
}

}  // namespace LocalizedStrings
