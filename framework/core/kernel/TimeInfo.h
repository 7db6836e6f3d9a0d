#pragma once
// The host's musical time and transport as a kernel sees it. Reciprocals and products are
// always derived from the given values.
#include <cstdint>

namespace VexaPluginFramework {

struct FrameRate {
  int32_t code;
  uint8_t variant;
};

struct SmpteTime {
  double value;  // NaN when unknown
  uint8_t hours;
  uint8_t minutes;
  uint8_t seconds;
  uint8_t frames;
};

struct TimeInfo {
  double samplePositionA;
  double samplePositionB;
  double beatPosition;
  double samplesPerBeat;
  double beatsPerSample;
  double samplesPerBar;
  double barsPerSample;
  double samplesPerQuarterNote;  // samples per beat × beats per quarter note
  double beatsPerBar;
  double barsPerBeat;
  double beatsPerQuarterNote;
  int32_t numerator;
  int32_t denominator;
  FrameRate frameRate;
  SmpteTime smpte;
  int32_t flag;

  void Advance(int32_t samples);
};

void InitTimeInfo(TimeInfo& info, double samplePositionA, double samplePositionB,
                  double beatPosition, double samplesPerBeat, double beatsPerBar,
                  double beatsPerQuarterNote, int32_t numerator, int32_t denominator,
                  FrameRate frameRate, SmpteTime smpte, int32_t flag);
void InitDefaultTimeInfo(TimeInfo& info);
inline void SetTimeInfo(TimeInfo& info, double samplePositionA, double samplePositionB,
                        double beatPosition, double samplesPerBeat, double beatsPerBar,
                        double beatsPerQuarterNote, int32_t numerator, int32_t denominator,
                        FrameRate frameRate, SmpteTime smpte, int32_t flag) {
  InitTimeInfo(info, samplePositionA, samplePositionB, beatPosition, samplesPerBeat, beatsPerBar,
               beatsPerQuarterNote, numerator, denominator, frameRate, smpte, flag);
}

// Counters clamped: negatives to 0, hours to 23, minutes and seconds to 60, frames to 30.
SmpteTime MakeSmpteTime(double value, int32_t hours, int32_t minutes, int32_t seconds,
                        int32_t frames);

FrameRate FrameRateFromIndex(int32_t index);
// Updates `index` and `variant` for a known code; other codes leave both untouched.
void FrameRateIndexFromCode(int32_t code, uint8_t& variant, int32_t& index);

}  // namespace VexaPluginFramework
