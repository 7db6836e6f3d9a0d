#include "TimecodeFormatter.h"

#include <algorithm>
#include <string>

#include "win/CodePage.h"

namespace Tikkat {

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kFallbackFormatIndex = 6;  // 30 fps

int32_t FramesPerSecond(Smpte::Format format) {
  return format.variant < Smpte::kCountingBases ? Smpte::kFramesPerSecond[format.variant] : 30;
}

// Segments outside 0 to 3 count as the hours, as the field's caret past the text does.
int32_t ClampSegment(int32_t segment) { return segment < 0 || segment > 3 ? 3 : segment; }

// The value truncated to whole frames; NaN gives 0 and the ends of int32 hold larger values
// (a cast of either would be undefined).
int32_t ToFrames(double value) {
  if (!(value == value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

}  // namespace

TimecodeFormatter::TimecodeFormatter()
    : fFormat(VexaPluginFramework::FrameRateFromIndex(kInitialFormatIndex)) {}

Smpte::Format TimecodeFormatter::EffectiveFormat() const {
  return fFormat.code == 0 ? VexaPluginFramework::FrameRateFromIndex(kFallbackFormatIndex)
                           : fFormat;
}

void TimecodeFormatter::SetFormatIndex(int32_t index) {
  fFormat = VexaPluginFramework::FrameRateFromIndex(index);
}

int32_t TimecodeFormatter::GetFormatIndex() const {
  uint8_t variant = fFormat.variant;
  int32_t index = 0;
  VexaPluginFramework::FrameRateIndexFromCode(fFormat.code, variant, index);
  return index;
}

float TimecodeFormatter::GetMax() const {
  return static_cast<float>(FramesPerSecond(EffectiveFormat()) * kSecondsPerDay - 1);
}

WideString TimecodeFormatter::ValueToText(double value) const {
  const Smpte::Format format = EffectiveFormat();
  const std::string text = Smpte::FormatHMSF(Smpte::FramesToHMSF(ToFrames(value), format),
                                             format.variant == Smpte::kDropFrameCount);
  return WideString(text.begin(), text.end());
}

float TimecodeFormatter::TextToValue(const WideString& text) const {
  std::string narrow;
  win::WideToNarrow(text.c_str(), static_cast<int>(text.size()), narrow, win::CP_UTF8);
  const boost::optional<Smpte::HMSF> label = Smpte::ParseHMSF(narrow);
  if (!label) return -1.0f;
  return static_cast<float>(Smpte::HMSFToFrames(*label, EffectiveFormat()));
}

bool TimecodeFormatter::IsValidText(const WideString& text) const {
  const float frames = TextToValue(text);
  return frames >= 0.0f && frames <= GetMax();
}

int32_t TimecodeFormatter::StepKindAt(const WideString&, uint32_t index) const {
  return (10 - static_cast<int32_t>(std::min<uint32_t>(index, 1000))) / 3;
}

std::pair<uint32_t, uint32_t> TimecodeFormatter::SelectionAfterStep(const WideString& text,
                                                                    int32_t segment) const {
  const uint32_t first = static_cast<uint32_t>((3 - ClampSegment(segment)) * 3);
  const uint32_t size = static_cast<uint32_t>(text.size());
  return {std::min(first, size), std::min(first + 2, size)};
}

float TimecodeFormatter::Step(double value, bool up, int32_t segment) const {
  const int32_t f = FramesPerSecond(EffectiveFormat());
  const int32_t sizes[kSegments] = {1, f, 60 * f, 3600 * f};
  const int32_t step = sizes[ClampSegment(segment)];
  const int64_t next = int64_t{ToFrames(value)} + (up ? step : -step);
  return next <= 0 ? 0.0f : static_cast<float>(next);
}

}  // namespace Tikkat
