#pragma once
// What tests need to know of the project's test modules: bundle names, class identifiers,
// parameter identifiers and the texts they log and send.
#include "vst3/Interfaces.h"

namespace vst3test {

using Steinberg::InterfaceId;

// Bundles, each `lib/vst3/<name>.vst3` in the build folder.
inline constexpr const char* kEffectBundle = "VexaTestEffect";
inline constexpr const char* kInstrumentBundle = "VexaTestInstrument";
inline constexpr const char* kMultiBundle = "VexaTestMulti";
inline constexpr const char* kCrashBundle = "VexaTestCrash";  // traps in initialize
inline constexpr const char* kHangBundle = "VexaTestHang";    // never returns from initialize
inline constexpr const char* kExitBundle = "VexaTestExit";    // exits the process in initialize
inline constexpr const char* kFloodBundle = "VexaTestFlood";  // floods stdout and stderr
inline constexpr const char* kFailBundle = "VexaTestFail";    // process fails
// Refuses every bus arrangement while keeping stereo.
inline constexpr const char* kStubbornBundle = "VexaTestStubborn";
// A mono gain and a test class that supplies one passing and one failing test.
inline constexpr const char* kSuppliedBundle = "VexaTestSupplied";

inline constexpr int kExitBundleCode = 7;
// When set to a number, the code the exiting module exits with instead.
inline constexpr const char* kExitCodeVariable = "VEXA_TEST_EXIT_CODE";
// When set, the exiting module exits when its class object is destroyed, not in initialize.
inline constexpr const char* kExitOnReleaseVariable = "VEXA_TEST_EXIT_ON_RELEASE";
// When set, the misbehaving modules refuse to initialise their class.
inline constexpr const char* kRefuseInitializeVariable = "VEXA_TEST_REFUSE_INITIALIZE";
inline constexpr int kFloodStdoutBytes = 2 << 20;
inline constexpr int kFloodStderrBytes = 256 << 10;

// The stereo effect: a component and a separate controller (factory form 2).
inline constexpr InterfaceId kEffectComponentId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E01};
inline constexpr InterfaceId kEffectControllerId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E02};
inline constexpr const char* kEffectName = "Vexa Test Effect";
inline constexpr const char* kEffectControllerName = "Vexa Test Effect Controller";
inline constexpr const char* kEffectVendor = "Vexa Test Modules";

enum EffectParam : Steinberg::Vst::ParamID {
  kEffectGain = 1,     // -24 to +24 dB, automatable
  kEffectMode = 2,     // list: Clean, Warm, Hot
  kEffectBypass = 3,   // the bypass
  kEffectPeak = 4,     // read-only: the last block's peak
  kEffectLatency = 5,  // 0 to 8 steps of 64 samples; a change asks for a restart
};
inline constexpr int kEffectLatencyStep = 64;
// When set, the only platform type the effect's view supports (else "HWND" and
// "X11EmbedWindowID").
inline constexpr const char* kEffectViewTypeVariable = "VEXA_TEST_VIEW_TYPE";

// Messages between the halves of the effect.
inline constexpr const char* kComponentConnectedMessage = "ComponentConnected";
inline constexpr const char* kControllerConnectedMessage = "ControllerConnected";

// The instrument: one object with both halves, event input and output, stereo output (form 1);
// every note event it takes it also sends.
inline constexpr InterfaceId kInstrumentId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E10};
inline constexpr const char* kInstrumentName = "Vexa Test Instrument";
inline constexpr const char* kInstrumentVendor = "Vexa Test Modules";
// A list of five values, -2 to +2 octaves ("-2", "-1", "0", "+1", "+2"), default "0".
inline constexpr Steinberg::Vst::ParamID kInstrumentOctave = 3;
// Read-only outputs, one point at each note-on's offset, that the instrument's MIDI mapping ties
// to controllers on bus 0: its velocity to controller 7 on channel 2, its pitch / 128 to pitch
// bend on channel 0, and 1 - its velocity to channel pressure on channel 5.
inline constexpr Steinberg::Vst::ParamID kInstrumentVelocityOut = 10;
inline constexpr Steinberg::Vst::ParamID kInstrumentPitchOut = 11;
inline constexpr Steinberg::Vst::ParamID kInstrumentRestOut = 12;

// The module with three classes (form 3): a gain with a separate controller, a mono side-chain
// input and a mono aux output (side chain x gain), and an inverter that is one object.
inline constexpr InterfaceId kMultiGainId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E20};
inline constexpr InterfaceId kMultiGainControllerId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E21};
inline constexpr InterfaceId kMultiInvertId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E22};
inline constexpr const char* kMultiGainName = "Vexa Multi Gain";
inline constexpr const char* kMultiGainControllerName = "Vexa Multi Gain Controller";
inline constexpr const char* kMultiInvertName = "Vexa Multi Invert \xC3\xBC";  // UTF-8 u-umlaut
inline constexpr const char* kMultiVendor = "Vexa T\xC3\xABst Works";          // UTF-8 e-diaeresis

// The misbehaving modules share one class identifier shape, one class each.
inline constexpr InterfaceId kFaultyId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E30};

// The module with tests of its own.
inline constexpr InterfaceId kSuppliedGainId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E40};
inline constexpr InterfaceId kSuppliedTestsId{0x3F1A6C20, 0x55B04E1D, 0x9C2E7A41, 0x0D8B6E41};
inline constexpr const char* kSuppliedGainName = "Vexa Supplied Gain";
inline constexpr const char* kSuppliedTestsName = "Vexa Supplied Tests";
inline constexpr const char* kSuppliedPassName = "Host Application Given";
inline constexpr const char* kSuppliedFailName = "Fails On Purpose";
inline constexpr const char* kSuppliedPassMessage = "the host application is there";
inline constexpr const char* kSuppliedFailMessage = "this test always fails";

}  // namespace vst3test
