#include "dsp/LTCGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tikkat {

namespace {

// Quarter period of the edge sine; deliberately not pi/2, so an edge never quite reaches 1.
constexpr double kEdgeAngle = 1.57;
constexpr double kMaxRiseTime = 6.0;

}  // namespace

LTCGenerator::LTCGenerator() = default;

void LTCGenerator::SetSampleRate(double sampleRate) {
  fSampleRate = sampleRate;
  UpdateTiming();
}

void LTCGenerator::SetFormatIndex(int32_t formatIndex) {
  const Smpte::Format format = VexaPluginFramework::FrameRateFromIndex(formatIndex);
  if (format.code == fFormat.code && format.variant == fFormat.variant) return;
  fFormat = format;
  UpdateTiming();
  Locate(fPosition);
}

void LTCGenerator::SetOffset(int32_t offset) {
  if (offset == fOffset) return;
  fOffset = offset;
  SetCurrentFrame();
}

void LTCGenerator::UpdateTiming() {
  const double rate = Smpte::FrameRateOf(fFormat.code);
  if (!(fSampleRate > 0.0) || !std::isfinite(fSampleRate) || !(rate > 0.0)) {
    fSamplesPerFrame = fFramesPerSample = fSamplesPerBit = fRiseTime = 0.0;
    return;
  }
  fSamplesPerFrame = fSampleRate / rate;
  fFramesPerSample = 1.0 / fSamplesPerFrame;
  fSamplesPerBit = fSamplesPerFrame / LTCFrame::kBits;
  fRiseTime = std::min(fSamplesPerBit * 0.25, kMaxRiseTime);
}

int32_t LTCGenerator::FramesPerDay() const {
  const int32_t count = std::min<int32_t>(fFormat.variant, Smpte::kCountingBases - 1);
  return 144 * Smpte::kFramesPer10Minutes[count];
}

void LTCGenerator::SetCurrentFrame() {
  const int64_t day = FramesPerDay();
  int64_t frame = (static_cast<int64_t>(fOffset) + fFrameIndex) % day;
  if (frame < 0) frame += day;
  fCurrentFrame = static_cast<int32_t>(frame);
  fFrame.SetTime(Smpte::FramesToHMSF(fCurrentFrame, fFormat));
  fFrame.SetDropFrame(fFormat.variant == Smpte::kDropFrameCount);
}

void LTCGenerator::Locate(double position) {
  fPosition = position;
  double frames = position * fFramesPerSample;
  // On a frame start the product can land an ulp or two off the whole number (23.976 fps at
  // 48 kHz, 30 fps at 44.1 kHz); that frame starts here, not one later or one earlier.
  const double whole = std::nearbyint(frames);
  if (std::fabs(frames - whole) <= 4.0 * std::numeric_limits<double>::epsilon() * std::fabs(frames))
    frames = whole;
  // NaN and negative positions count as 0.
  const double lower = frames > 0.0 ? std::floor(frames) : 0.0;
  const double upper = frames > 0.0 ? std::ceil(frames) : 0.0;
  const double day = FramesPerDay();
  const double index = std::isfinite(frames) ? std::fmod(fStill ? lower : upper, day) : 0.0;
  fFrameIndex = static_cast<int32_t>(index);
  SetCurrentFrame();
  fBitIndex = 0;
  fLevel = 0.0f;
  // The next transition falls on the start of timeline frame `upper`, still or not.
  fCountdown = HasTiming() ? upper * fSamplesPerFrame - position : 0.0;
}

void LTCGenerator::Render(float* out, int32_t count) {
  if (count <= 0) return;
  if (!HasTiming()) {
    std::fill(out, out + count, 0.0f);
    if (!fStill) fPosition += count;
    return;
  }
  const double rise = fRiseTime;
  for (int32_t i = 0; i < count; ++i) {
    fCountdown -= 1.0;
    if (fCountdown <= 0.0) {
      fSinceTransition = -fCountdown;  // how far before this sample the transition lies
      fLevel = fLevel == 0.0f ? 1.0f : -fLevel;
      if (fHalfBitPending) {
        fHalfBitPending = false;
        fCountdown += fSamplesPerBit * 0.5;
      } else {
        if (++fBitIndex == LTCFrame::kBits) {
          fBitIndex = 0;
          if (!fStill) {
            if (++fFrameIndex == FramesPerDay()) fFrameIndex = 0;
            SetCurrentFrame();
          }
        }
        double interval = fSamplesPerBit;
        if (fFrame.Bit(fBitIndex)) {
          interval *= 0.5;
          fHalfBitPending = true;
        }
        fFallStart = interval - rise;
        fCountdown += interval;
      }
    }
    const double t = fSinceTransition;
    double shape = 1.0;
    if (t >= fFallStart)
      shape = std::sin((fFallStart + rise - t) * kEdgeAngle / rise);
    else if (t <= rise)
      shape = std::min(std::sin(t * kEdgeAngle / rise), 1.0);
    fShape = static_cast<float>(shape);
    out[i] = fLevel * fShape;
    fSinceTransition += 1.0;
  }
  if (!fStill) fPosition += count;
}

Smpte::Time LTCGenerator::CurrentTime() const {
  return Smpte::Time(Smpte::FramesToHMSF(fCurrentFrame, fFormat), 0.0);
}

}  // namespace Tikkat
