#pragma once
// The 80 MIDI controllers a user may assign, addressed by their index in this list: controllers
// 1-5, 7-31, 64-95 and 102-119 (no bank select, data entry, 14-bit LSBs, data increment,
// parameter numbers or channel mode messages), with a short name for readouts and a full name
// for menus and value texts.
#include <cstdint>

#include "core/strings/LocalStr.h"
#include "win/WideString.h"

constexpr int32_t kAssignableControllerCount = 80;

// Controller number of list index 0..79; -1 for any other index.
int32_t ControllerNumberFromIndex(int32_t index);
// List index of controller number 0..119 (numbers the list leaves out give 1); -1 for a
// number above 119 or below 0, which the list cannot name.
int32_t ControllerIndexFromNumber(int32_t controller);

// Localized names of list index 0..79; any other index throws std::out_of_range.
WideString GetControllerAbbreviation(int32_t index);
WideString GetControllerName(int32_t index);

// The readout of a controller number: the abbreviation of its list entry, or the number in
// decimal for a number the list cannot name (the channel mode controllers 120-127 among them).
WideString GetControllerAbbreviationForNumber(int32_t controller);

// Key, abbreviation and full name of every list entry, in list order.
#define VEXA_QZ7_CONTROLLERS(X, S)                                \
  X(S, kModWheel, "Mod Wheel", "Mod Wheel")                       \
  X(S, kBreath, "Breath", "Breath")                               \
  X(S, k3, "3", "3")                                              \
  X(S, kFoot, "Foot", "Foot")                                     \
  X(S, kPortamentoTime, "Porta Time", "Portamento Time")          \
  X(S, kChannelVolume, "Volume", "Channel Volume")                \
  X(S, kBalance, "Balance", "Balance")                            \
  X(S, k9, "9", "9")                                              \
  X(S, kPan, "Pan", "Pan")                                        \
  X(S, kExpression, "Expression", "Expression")                   \
  X(S, kEffect1, "Effect 1", "Effect Control 1")                  \
  X(S, kEffect2, "Effect 2", "Effect Control 2")                  \
  X(S, k14, "14", "14")                                           \
  X(S, k15, "15", "15")                                           \
  X(S, kGP1, "GP 1", "General Purpose 1")                         \
  X(S, kGP2, "GP 2", "General Purpose 2")                         \
  X(S, kGP3, "GP 3", "General Purpose 3")                         \
  X(S, kGP4, "GP 4", "General Purpose 4")                         \
  X(S, k20, "20", "20")                                           \
  X(S, k21, "21", "21")                                           \
  X(S, k22, "22", "22")                                           \
  X(S, k23, "23", "23")                                           \
  X(S, k24, "24", "24")                                           \
  X(S, k25, "25", "25")                                           \
  X(S, k26, "26", "26")                                           \
  X(S, k27, "27", "27")                                           \
  X(S, k28, "28", "28")                                           \
  X(S, k29, "29", "29")                                           \
  X(S, k30, "30", "30")                                           \
  X(S, k31, "31", "31")                                           \
  X(S, kDamper, "Damper", "Damper Pedal")                         \
  X(S, kPortamento, "Porta On/Off", "Portamento On/Off")          \
  X(S, kSostenuto, "Sostenuto", "Sostenuto")                      \
  X(S, kSoftPedal, "Soft Pedal", "Soft Pedal")                    \
  X(S, kLegato, "Legato", "Legato")                               \
  X(S, kHold2, "Hold 2", "Hold 2")                                \
  X(S, kSoundVariation, "Variation", "Sound Variation")           \
  X(S, kTimbre, "Timbre", "Timbre/Harmonic Intensity")            \
  X(S, kReleaseTime, "Release", "Release Time")                   \
  X(S, kAttackTime, "Attack", "Attack Time")                      \
  X(S, kBrightness, "Brightness", "Brightness")                   \
  X(S, kSoundController6, "Snd Cntrl 6", "Sound Controller 6")    \
  X(S, kSoundController7, "Snd Cntrl 7", "Sound Controller 7")    \
  X(S, kSoundController8, "Snd Cntrl 8", "Sound Controller 8")    \
  X(S, kSoundController9, "Snd Cntrl 9", "Sound Controller 9")    \
  X(S, kSoundController10, "Snd Cntrl 10", "Sound Controller 10") \
  X(S, kGP5, "GP 5", "General Purpose 5")                         \
  X(S, kGP6, "GP 6", "General Purpose 6")                         \
  X(S, kGP7, "GP 7", "General Purpose 7")                         \
  X(S, kGP8, "GP 8", "General Purpose 8")                         \
  X(S, kPortamentoControl, "Porta Pitch", "Portamento Pitch")     \
  X(S, k85, "85", "85")                                           \
  X(S, k86, "86", "86")                                           \
  X(S, k87, "87", "87")                                           \
  X(S, k88, "88", "88")                                           \
  X(S, k89, "89", "89")                                           \
  X(S, k90, "90", "90")                                           \
  X(S, kEffectsDepth1, "Depth 1", "Effects Depth 1")              \
  X(S, kEffectsDepth2, "Depth 2", "Effects Depth 2")              \
  X(S, kEffectsDepth3, "Depth 3", "Effects Depth 3")              \
  X(S, kEffectsDepth4, "Depth 4", "Effects Depth 4")              \
  X(S, kEffectsDepth5, "Depth 5", "Effects Depth 5")              \
  X(S, k102, "102", "102")                                        \
  X(S, k103, "103", "103")                                        \
  X(S, k104, "104", "104")                                        \
  X(S, k105, "105", "105")                                        \
  X(S, k106, "106", "106")                                        \
  X(S, k107, "107", "107")                                        \
  X(S, k108, "108", "108")                                        \
  X(S, k109, "109", "109")                                        \
  X(S, k110, "110", "110")                                        \
  X(S, k111, "111", "111")                                        \
  X(S, k112, "112", "112")                                        \
  X(S, k113, "113", "113")                                        \
  X(S, k114, "114", "114")                                        \
  X(S, k115, "115", "115")                                        \
  X(S, k116, "116", "116")                                        \
  X(S, k117, "117", "117")                                        \
  X(S, k118, "118", "118")                                        \
  X(S, k119, "119", "119")

#define VEXA_QZ7_CONTROLLER_ABBREV(S, key, abbreviation, name) S(key, abbreviation)
#define VEXA_QZ7_CONTROLLER_NAME(S, key, abbreviation, name) S(key, name)
#define VEXA_QZ7_CONTROLLER_ABBREVS(S) VEXA_QZ7_CONTROLLERS(VEXA_QZ7_CONTROLLER_ABBREV, S)
#define VEXA_QZ7_CONTROLLER_NAMES(S) VEXA_QZ7_CONTROLLERS(VEXA_QZ7_CONTROLLER_NAME, S)

namespace LocalizedStrings {
VEXA_LOCAL_INDEXED_TABLE(kControllerAbbrev, "MIDI Controller Abbreviations",
                         VEXA_QZ7_CONTROLLER_ABBREVS)
VEXA_LOCAL_INDEXED_TABLE(kControllerNames, "MIDI Controller Names", VEXA_QZ7_CONTROLLER_NAMES)
}  // namespace LocalizedStrings
