// The "STRINGS" resource of the bridge, in its three languages: UTF-8 entries, lines ending in
// CR LF. The names of the examiner's tests (562-594) are the same in every language.
#include "shell/StringsResource.h"

#define ENTRY(number, text) "\"" #number "\" = \"" text "\";\r\n"

#define TEST_NAMES                                                  \
  ENTRY(562, "Suspend/Resume")                                      \
  ENTRY(563, "Terminate/Initialize")                                \
  ENTRY(564, "Scan Buses")                                          \
  ENTRY(565, "Scan Parameters")                                     \
  ENTRY(566, "MIDI Mapping")                                        \
  ENTRY(567, "Note Expression")                                     \
  ENTRY(568, "Keyswitch")                                           \
  ENTRY(569, "Scan Editor Classes")                                 \
  ENTRY(570, "Scan Units")                                          \
  ENTRY(571, "Scan Programs")                                       \
  ENTRY(572, "Check Unit Structure")                                \
  ENTRY(573, "Process Test")                                        \
  ENTRY(574, "Valid State Transition")                              \
  ENTRY(575, "Invalid State Transition")                            \
  ENTRY(576, "Repeat Identical State Transition")                   \
  ENTRY(577, "Bus Consistency")                                     \
  ENTRY(578, "Bus Invalid Index")                                   \
  ENTRY(579, "Silence Flags")                                       \
  ENTRY(580, "Silence Processing")                                  \
  ENTRY(581, "Parameters Flush (no Buffer)")                        \
  ENTRY(582, "Parameters Flush 2 (only numChannel==0)")             \
  ENTRY(583, "Parameters Flush 2 (no Buffer, no parameter change)") \
  ENTRY(584, "Bus Activation")                                      \
  ENTRY(585, "Process Input Overwriting")                           \
  ENTRY(586, "Variable Block Size")                                 \
  ENTRY(587, "Process Format")                                      \
  ENTRY(588, "Check Audio Bus Arrangement")                         \
  ENTRY(589, "Check Tail Processing")                               \
  ENTRY(590, "Check ZUN Info Gathering")                            \
  ENTRY(591, "Test Stereo->Stereo")                                 \
  ENTRY(592, "Test Mono->Mono")                                     \
  ENTRY(593, "Test Block Automation")                               \
  ENTRY(594, "Test Sub-block Automation")

namespace {

const char kEnglish[] = ENTRY(1, "Gathering info for ") ENTRY(2, "ZUN VST3 Support")
    ENTRY(3, "VST3 Preset") ENTRY(4, " ") ENTRY(5, "Must be active to save preset")
        ENTRY(6, "Could not run!") ENTRY(7, "Crashed Examination Process. Trying again.")
            ENTRY(8, "Crashed Examination Process") ENTRY(9, "Not found")
                ENTRY(10, "Use the ZUN version of the plug-in") ENTRY(11, "Incompatible Version")
                    ENTRY(12, "Failed Examination Process")
                        ENTRY(13, "Failed. VST3 plug-in not authorized on this machine.")
                            ENTRY(14, "Passed Examination Process")
                                ENTRY(15, ">Bad param value string. Contact plug-in author<")
                                    ENTRY(16, ">Bad param name. Contact plug-in author<")
                                        ENTRY(17, "Validating VST3s") ENTRY(18, "Preflight ")
                                            TEST_NAMES;

const char kGerman[] =
    ENTRY(1, "Informationen werden gesammelt f\u00FCr ") ENTRY(2, "ZUN VST3 Support") ENTRY(
        3, "VST3-Preset") ENTRY(4, " ") ENTRY(5, "Muss aktiv sein, um ein Preset zu speichern")
        ENTRY(6, "Konnte nicht ausgef\u00FChrt werden!") ENTRY(
            7, "Pr\u00FCfprozess abgest\u00FCrzt. Neuer Versuch.")
            ENTRY(8, "Pr\u00FCfprozess abgest\u00FCrzt") ENTRY(9, "Nicht gefunden") ENTRY(
                10, "Verwenden Sie die ZUN-Version des Plug-ins") ENTRY(11, "Inkompatible Version")
                ENTRY(12, "Pr\u00FCfprozess nicht bestanden")
                    ENTRY(13, "Fehlgeschlagen. VST3-Plug-in auf diesem Rechner nicht autorisiert.")
                        ENTRY(14, "Pr\u00FCfprozess bestanden")
                            ENTRY(15,
                                  ">Ung\u00FCltiger Text f\u00FCr einen Parameterwert. Wenden Sie "
                                  "sich an den "
                                  "Hersteller des Plug-ins<")
                                ENTRY(16,
                                      ">Ung\u00FCltiger Parametername. Wenden Sie sich an den "
                                      "Hersteller des Plug-ins<")
                                    ENTRY(17, "VST3s werden gepr\u00FCft")
                                        ENTRY(18, "Vorabpr\u00FCfung ") TEST_NAMES;

const char kJapanese[] = ENTRY(1, "\u60C5\u5831\u3092\u53CE\u96C6\u4E2D: ") ENTRY(
    2, "ZUN VST3 Support") ENTRY(3, "VST3 \u30D7\u30EA\u30BB\u30C3\u30C8") ENTRY(4, " ")
    ENTRY(5,
          "\u30D7\u30EA\u30BB\u30C3\u30C8\u3092\u4FDD\u5B58\u3059\u308B\u306B\u306F"
          "\u30A2\u30AF\u30C6\u30A3\u30D6\u3067\u3042\u308B\u5FC5\u8981\u304C\u3042\u308A"
          "\u307E\u3059") ENTRY(6, "\u5B9F\u884C\u3067\u304D\u307E\u305B\u3093\u3067\u3057\u305F!")
        ENTRY(7,
              "\u691C\u67FB\u30D7\u30ED\u30BB\u30B9\u304C\u30AF\u30E9\u30C3\u30B7\u30E5"
              "\u3057\u307E\u3057\u305F\u3002\u518D\u8A66\u884C\u3057\u307E\u3059\u3002")
            ENTRY(8,
                  "\u691C\u67FB\u30D7\u30ED\u30BB\u30B9\u304C\u30AF\u30E9\u30C3\u30B7\u30E5"
                  "\u3057\u307E\u3057\u305F") ENTRY(9, "\u898B\u3064\u304B\u308A\u307E\u305B\u3093")
                ENTRY(10,
                      "\u3053\u306E\u30D7\u30E9\u30B0\u30A4\u30F3\u306E ZUN \u30D0\u30FC\u30B8"
                      "\u30E7\u30F3\u3092\u4F7F\u7528\u3057\u3066\u304F\u3060\u3055\u3044")
                    ENTRY(11, "\u4E92\u63DB\u6027\u306E\u306A\u3044\u30D0\u30FC\u30B8\u30E7\u30F3")
                        ENTRY(12,
                              "\u691C\u67FB\u30D7\u30ED\u30BB\u30B9\u306B\u5931\u6557\u3057\u307E"
                              "\u3057"
                              "\u305F") ENTRY(13,
                                              "\u5931\u6557\u3057\u307E\u3057\u305F\u3002\u3053"
                                              "\u306E\u30B3\u30F3\u30D4"
                                              "\u30E5\u30FC\u30BF\u30FC\u3067\u306F VST3 "
                                              "\u30D7\u30E9\u30B0\u30A4\u30F3"
                                              "\u304C\u8A8D\u8A3C\u3055\u308C\u3066\u3044\u307E"
                                              "\u305B\u3093\u3002")
                            ENTRY(14,
                                  "\u691C\u67FB\u30D7\u30ED\u30BB\u30B9\u306B\u5408\u683C\u3057"
                                  "\u307E\u3057"
                                  "\u305F")
                                ENTRY(
                                    15,
                                    ">\u30D1\u30E9\u30E1\u30FC\u30BF\u30FC\u5024\u306E\u6587\u5B57"
                                    "\u5217\u304C"
                                    "\u4E0D\u6B63\u3067\u3059\u3002\u30D7\u30E9\u30B0\u30A4\u30F3"
                                    "\u306E\u4F5C"
                                    "\u8005\u306B\u9023\u7D61\u3057\u3066\u304F\u3060\u3055\u3044<")
                                    ENTRY(16,
                                          ">\u30D1\u30E9\u30E1\u30FC\u30BF\u30FC\u540D\u304C\u4E0D"
                                          "\u6B63\u3067\u3059"
                                          "\u3002\u30D7\u30E9\u30B0\u30A4\u30F3\u306E\u4F5C\u8005"
                                          "\u306B\u9023\u7D61"
                                          "\u3057\u3066\u304F\u3060\u3055\u3044<")
                                        ENTRY(17, "VST3 \u3092\u691C\u8A3C\u4E2D")
                                            ENTRY(18, "\u4E8B\u524D\u30C1\u30A7\u30C3\u30AF ")
                                                TEST_NAMES;

const ResourceEntry kResources[] = {
    {"STRINGS", "0", 1033, {kEnglish, sizeof kEnglish - 1}},
    {"STRINGS", "0", 7, {kGerman, sizeof kGerman - 1}},
    {"STRINGS", "0", 17, {kJapanese, sizeof kJapanese - 1}},
};

}  // namespace

std::span<const ResourceEntry> StringsResources() { return kResources; }
