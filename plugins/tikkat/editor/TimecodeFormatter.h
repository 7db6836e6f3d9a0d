#pragma once
// Lets a value field show and edit a frame count as timecode HH:MM:SS:FF in one timecode
// format: the text of a frame count, typed text read back into frames, the four fields as
// step segments (numbered from the right: 0 frames, 1 seconds, 2 minutes, 3 hours) and
// steps of a frame, a second, a minute or an hour.
#include <cstdint>

#include "core/util/Noncopyable.h"
#include "dsp/Smpte.h"
#include "editvalue/ValueFormater.h"

namespace Tikkat {

class TimecodeFormatter : public ValueFormater, private Noncopyable<void> {
 public:
  static constexpr int32_t kInitialFormatIndex = 5;  // 29.97 fps drop-frame
  static constexpr int32_t kSegments = 4;

  TimecodeFormatter();

  // The range follows from the format.
  void SetRange(float, float) override {}
  float GetMin() const override { return 0.0f; }
  // The last frame of a day.
  float GetMax() const override;
  // -1 when the text is no timecode.
  float TextToValue(const WideString& text) const override;
  WideString ValueToText(double value) const override;
  // A timecode within the day of the format. The field takes valid text as it reads, without
  // clamping, so a label past the last frame (24:00:00:00, 99:99:99:99) would reach the frame
  // offset beyond its range.
  bool IsValidText(const WideString& text) const override;
  // The segment under a caret position.
  int32_t StepKindAt(const WideString& text, uint32_t index) const override;
  // The two digits of the segment.
  std::pair<uint32_t, uint32_t> SelectionAfterStep(const WideString& text,
                                                   int32_t segment) const override;
  // Steps of 1, F, 60 F and 3600 F frames (F frames per second); never below 0, no upper
  // clamp (the field keeps its maximum itself).
  float Step(double value, bool up, int32_t segment) const override;

  void SetFormatIndex(int32_t index);
  int32_t GetFormatIndex() const;
  // What every operation works in: format index 6 (30 fps) while the held format has no rate.
  Smpte::Format EffectiveFormat() const;

 private:
  Smpte::Format fFormat;
};

}  // namespace Tikkat
