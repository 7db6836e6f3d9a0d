#pragma once
// Values the QZ7 library computes once when it is loaded, before the host's first call, and
// never changes afterwards. Several depend on others (the frequency values on the frequency
// scale, the envelope-graph chain on its first value), so they are computed in that order.
#include <cstdint>

#include "core/com/VexaCOM.h"
#include "win/WideString.h"
#include "win/Window.h"

namespace qz7 {

// The frequency declarations' range values, in this order.
struct FrequencyRangeConstants {
  float scaleOf0Hz;      // FrequencyToPitchScale(0) = 0
  float scaleOf22000Hz;  // FrequencyToPitchScale(22000) = 1, the top of the scale
  float scaleOf7000Hz;   // the default of the filter frequencies
  float topFrequency;    // 22000 Hz
  float zero;
};
extern const FrequencyRangeConstants kFrequencyRange;

// The reverb's cut frequency: minimum, default and maximum, and the modulated value's limits.
extern const float kPitchScaleOf10Hz;
extern const float kPitchScaleOf1000Hz;
extern const float kPitchScaleOf20000Hz;

// Minus and plus 25 cents, from the stored double 1/1200 in single precision.
extern const float kDetuneDown;
extern const float kDetuneUp;

// ln(10^-9.2): the level below which the filters and effects treat a signal as silent.
extern const double kSilenceLogLevel;

// The LFO graph's vertical bounds: its extent 11 plus and minus 30 % of it.
extern const float kLFOGraphTop;
extern const float kLFOGraphBottom;

// The envelope graph's nine segment indices, chained from -1: 0, 0, 1, 2, 0, 1, 3, 4, 4.
extern const float kEnvelopeGraphIndices[9];

// The performance counter when the library was loaded.
extern const int64_t kLoadTimeStamp;

// The modulation pane's colours.
struct RGBAColour {
  float red, green, blue, alpha;
};
extern const RGBAColour kModulationColours[3];

extern const VexaCOM::UUIDPtr kVexaIdleChoreUUID;

// The editor window's class: the maker's reverse-domain prefix and ".plugin", redrawn whole
// when its width changes.
extern const WideString kEditorWindowClassName;
constexpr win::UINT kEditorWindowClassStyle = win::CS_HREDRAW;

}  // namespace qz7
