#include "core/kernel/TimeInfo.h"

#include <limits>

namespace VexaPluginFramework {

void TimeInfo::Advance(int32_t samples) {
  samplePositionA += samples;
  samplePositionB += samples;
  beatPosition += samples * beatsPerSample;
}

void InitTimeInfo(TimeInfo& info, double samplePositionA, double samplePositionB,
                  double beatPosition, double samplesPerBeat, double beatsPerBar,
                  double beatsPerQuarterNote, int32_t numerator, int32_t denominator,
                  FrameRate frameRate, SmpteTime smpte, int32_t flag) {
  info.samplePositionA = samplePositionA;
  info.samplePositionB = samplePositionB;
  info.beatPosition = beatPosition;
  info.samplesPerBeat = samplesPerBeat;
  info.beatsPerSample = 1.0 / samplesPerBeat;
  info.samplesPerBar = samplesPerBeat * beatsPerBar;
  info.barsPerSample = 1.0 / info.samplesPerBar;
  info.samplesPerQuarterNote = samplesPerBeat * beatsPerQuarterNote;
  info.beatsPerBar = beatsPerBar;
  info.barsPerBeat = 1.0 / beatsPerBar;
  info.beatsPerQuarterNote = beatsPerQuarterNote;
  info.numerator = numerator;
  info.denominator = denominator;
  info.frameRate = frameRate;
  info.smpte = smpte;
  info.flag = flag;
}

void InitDefaultTimeInfo(TimeInfo& info) {
  InitTimeInfo(info, 0, 0, 0, 96000.0, 4.0, 1.0, 4, 4, FrameRate{0, 3},
               MakeSmpteTime(std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0), 0);
}

SmpteTime MakeSmpteTime(double value, int32_t hours, int32_t minutes, int32_t seconds,
                        int32_t frames) {
  auto clamp = [](int32_t v, int32_t hi) { return uint8_t(v < 0 ? 0 : v > hi ? hi : v); };
  return SmpteTime{value, clamp(hours, 23), clamp(minutes, 60), clamp(seconds, 60),
                   clamp(frames, 30)};
}

FrameRate FrameRateFromIndex(int32_t index) {
  static const FrameRate kTable[10] = {{0, 2}, {1, 0}, {2, 0}, {3, 1}, {4, 2},
                                       {4, 3}, {5, 2}, {5, 3}, {6, 2}, {6, 3}};
  if (index < 0 || index > 9) return FrameRate{4, 3};
  return kTable[index];
}

void FrameRateIndexFromCode(int32_t code, uint8_t& variant, int32_t& index) {
  switch (code) {
    case 0: index = 0; return;
    case 1:
      index = 1;
      variant = 0;
      return;
    case 2:
      index = 2;
      variant = 0;
      return;
    case 3:
      index = 3;
      variant = 1;
      return;
    case 4:
    case 5:
    case 6: {
      int32_t base = 4 + 2 * (code - 4);
      if (variant == 3) {
        index = base + 1;
      } else {
        index = base;
        variant = 2;
      }
      return;
    }
    default: return;
  }
}

}  // namespace VexaPluginFramework
