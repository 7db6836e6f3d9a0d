#pragma once
// The synthesizer kernel's own settings (editor views, randomisation options, side-chain
// buses, the program selection), the default values of the sound's non-automated properties,
// and the registration of both kinds as parameters of the plug-in's variant.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/strings/LocalStr.h"
#include "qz7/definition/DefinitionStrings.h"

namespace VEXA_QXR_Lumora {
class SoundDefInterface;
}

namespace LocalizedStrings {

// The kernel settings' names join the definition's property names.
namespace kSettingNames {
#define QZ7_KernelSettingNames(S)                                  \
  S(kLFOView, "LFO View")                                          \
  S(kEnvView, "Envelope View")                                     \
  S(kModulatorSelection, "Modulator Selection")                    \
  S(kShowSettings, "Show Controls")                                \
  S(kShowEffects, "Show Effects")                                  \
  S(kBusNumber, "Bus Number")                                      \
  S(kBusFormat, "Bus Format")                                      \
  S(kRandomizeOscs, "Randomize Oscillators")                       \
  S(kRandomizePitch, "Randomize Oscillator Pitch")                 \
  S(kConstrainPitchToOctaves, "Constrain Pitch to Octaves")        \
  S(kConstrainPitchTo4ths5ths, "Constrain Pitch to 4ths and 5ths") \
  S(kRandomizeLFOs, "Randomize LFOs")                              \
  S(kRandomizeFilters, "Randomize Filters")                        \
  S(kRandomizeFilterFM, "Randomize Filter FM")                     \
  S(kRandomizeFilterTopo, "Randomize Filter Topology")             \
  S(kRandomizeEnvs, "Randomize Envelopes")                         \
  S(kRandomizeModValues, "Randomize Modulation Values")            \
  S(kRandomizeModEnables, "Randomize Modulation Enables")          \
  S(kEnvFollowerBusNumber, "Env Follower Bus Number")              \
  S(kEnvFollowerBusFormat, "Env Follower Bus Format")              \
  S(kBank, "Bank")
QZ7_KernelSettingNames(VEXA_LOCAL_STRING)
}  // namespace kSettingNames

#define QZ7_ViewValues(S)     \
  S(kLFO0, "Show LFO 1")      \
  S(kLFO1, "Show LFO 2")      \
  S(kLFO2, "Show LFO 3")      \
  S(kLFO3, "Show LFO 4")      \
  S(kLFO4, "Show LFO 5")      \
  S(kLFO5, "Show LFO 6")      \
  S(kEnv0, "Show Envelope 1") \
  S(kEnv1, "Show Envelope 2") \
  S(kEnv2, "Show Envelope 3") \
  S(kEnv3, "Show Envelope 4")
VEXA_LOCAL_INDEXED_TABLE(kViewValues, "GUI View Values", QZ7_ViewValues)

#define QZ7_PluginName(S) S(kQZ7, "QZ7")
VEXA_LOCAL_INDEXED_TABLE(kPluginName, "Plugin Name", QZ7_PluginName)

}  // namespace LocalizedStrings

namespace qz7 {

class VariantInfo;

enum KernelSettingID : int32_t {
  kLFOView = 16384,
  kEnvView = 16385,
  kModulatorSelection = 16386,
  kShowSettings = 16387,
  kShowEffects = 16388,
  kBusNumber = 16389,
  kBusFormat = 16390,
  kRandomizeOscs = 16391,
  kRandomizePitch = 16392,
  kConstrainPitchToOctaves = 16393,
  kConstrainPitchTo4ths5ths = 16394,
  kRandomizeLFOs = 16395,
  kRandomizeFilters = 16396,
  kRandomizeFilterFM = 16397,
  kRandomizeFilterTopo = 16398,
  kRandomizeEnvs = 16399,
  kRandomizeModValues = 16400,
  kRandomizeModEnables = 16401,
  kEnvFollowerBusNumber = 16402,
  kEnvFollowerBusFormat = 16403,
};
// The program selection: bank in bits 8 to 21, program number in bits 0 to 6.
inline constexpr int32_t kBank = static_cast<int32_t>(0x80000001u);

// The bits of the settings flags word that the randomisation options set (bit 0 always set).
enum SettingsFlagBit : uint32_t {
  kFlagAlways = 1u << 0,
  kFlagRandomizeModValues = 1u << 1,
  kFlagRandomizeModEnables = 1u << 2,
  kFlagRandomizePitch = 1u << 3,
  kFlagConstrainPitchToOctaves = 1u << 4,
  kFlagConstrainPitchTo4ths5ths = 1u << 5,
  kFlagRandomizeFilterFM = 1u << 6,
  kFlagRandomizeFilterTopo = 1u << 7,
};

using OverrideEntry = std::pair<int32_t, float>;

// The 107 rows {first modulation-enable identifier P, amount v} of the default table, in the
// table's order.
const std::vector<OverrideEntry>& DefaultOverrideRows();
// The rows spread out, built once for the process: for each row and k = 0..15, {P + k, 0}
// (modulation k off) and {P + 8000 + k, v} (its amount).
const std::vector<OverrideEntry>& DefaultOverrides();

// Adds the 21 kernel settings, then one definition per scalar property of the sound
// definition in its index order: automated (the host's ramps) for engine settings and ids
// below 2000, else kept in the kernel's override map.
void RegisterKernelParameters(VariantInfo& variant, VEXA_QXR_Lumora::SoundDefInterface& sound);

}  // namespace qz7
