#pragma once
// SMPTE time as the timecode generator and its editor count it: labels, frame numbers in
// 24-, 25-, 30-frame and 30-frame drop-frame counting, and the text form of a label.
// The arithmetic is pure and allocation-free (it runs on the audio thread); formatting and
// parsing allocate and belong to the GUI thread.
#include <cstdint>
#include <string>

#include <boost/optional.hpp>

#include "core/kernel/TimeInfo.h"

namespace Smpte {

// The framework's timecode format: rate code (`code`, 0 to 6) and counting base (`variant`,
// 0 to 3). Format indices map onto it through VexaPluginFramework::FrameRateFromIndex.
using Format = VexaPluginFramework::FrameRate;

// A time label; no range is enforced here.
struct HMSF {
  uint8_t fHours = 0;
  uint8_t fMinutes = 0;
  uint8_t fSeconds = 0;
  uint8_t fFrames = 0;

  friend bool operator==(const HMSF&, const HMSF&) = default;
};

// A label with a value. Both constructors limit hours to 23, minutes and seconds to 60 and
// frames to 30 (negatives become 0), as the framework's host time record does.
struct Time {
  double fValue = 0.0;
  HMSF fHMSF;

  Time() = default;
  Time(HMSF hmsf, double value);
  Time(int32_t hours, int32_t minutes, int32_t seconds, int32_t frames, double value);
  explicit Time(const VexaPluginFramework::SmpteTime& host);
};

// Counting bases: 0 24-frame, 1 25-frame, 2 30-frame non-drop, 3 30-frame drop-frame.
inline constexpr int32_t kCountingBases = 4;
inline constexpr int32_t kFramesPerSecond[kCountingBases] = {24, 25, 30, 30};
inline constexpr int32_t kFramesPer10Minutes[kCountingBases] = {14400, 15000, 18000, 17982};
inline constexpr uint8_t kDropFrameCount = 3;

// Frames per second of each rate code; code 0 is no rate, code 6 the legacy 29.97.
inline constexpr int32_t kRateCodes = 7;
inline constexpr double kFrameRates[kRateCodes] = {
    0.0, 24000.0 / 1001.0, 24.0, 25.0, 30000.0 / 1001.0, 30.0, 29.97};

// The readout's text while no timecode is generated: a label with every digit a '-'.
inline constexpr char kNoTimecodeText[] = "--:--:--:--";

// Rate of a rate code; 0.0 (no rate) for a code outside the table.
double FrameRateOf(int32_t rateCode);

// Label of frame `frame`. Frame 0, a format without a rate or an unknown counting base give
// 00:00:00:00; frames wrap every day, and a negative frame counts back from midnight.
HMSF FramesToHMSF(int32_t frame, Format format);
// Frame number of a label; without a rate (or with an unknown counting base) the frames field
// alone. No field is range-checked: a skipped drop-frame label lands two frames before the
// first valid frame of its minute.
int32_t HMSFToFrames(HMSF label, Format format);

// "hh:mm:ss:ff", or "hh:mm:ss;ff" with the drop-frame separator.
std::string FormatHMSF(HMSF label, bool dropFrame);
// One to four fields of one or two digits separated by one of . , : ; with optional white
// space around; missing fields are 0. Empty when the text is no timecode.
boost::optional<HMSF> ParseHMSF(const std::string& text);
// Base-10 integer of a field's text; 0 for an empty or unconvertible text.
int32_t ParseField(const std::string& text);

}  // namespace Smpte
