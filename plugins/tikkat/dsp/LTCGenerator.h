#pragma once
// Linear timecode as one channel of audio: frame numbers on the host's timeline become
// 80-bit frames sent in biphase-mark code (a level change at every bit start and one more in
// the middle of a one), each change shaped as a short sine fall and rise.
//
// Timeline frame i carries the label of frame number offset + i. After a locate the output
// is silent until the next whole timeline frame starts; the first transition there begins
// bit 1 of the located frame, and later frames begin whenever the bit counter wraps.
// Runs on the audio thread: no allocation, no lock.
#include <cstdint>

#include "dsp/LTCFrame.h"
#include "dsp/Smpte.h"

namespace Tikkat {

class LTCGenerator {
 public:
  LTCGenerator();

  void SetSampleRate(double sampleRate);
  // A new format recomputes the timing and relocates to the current position.
  void SetFormatIndex(int32_t formatIndex);
  // Relabels the frame being sent at once; the bit being sent and the timing go on.
  void SetOffset(int32_t offset);
  void Locate(double position);
  // Still: the frame number stands (the same label repeats) and so does the position.
  void SetStill(bool still) { fStill = still; }
  // Without a sample rate or a frame rate it writes silence and makes no transitions.
  void Render(float* out, int32_t count);

  Smpte::Time CurrentTime() const;
  double GetPosition() const { return fPosition; }
  int32_t GetCurrentFrame() const { return fCurrentFrame; }
  Smpte::Format GetFormat() const { return fFormat; }
  const LTCFrame& GetFrame() const { return fFrame; }

 private:
  void UpdateTiming();
  bool HasTiming() const { return fSamplesPerBit > 0.0; }
  int32_t FramesPerDay() const;
  void SetCurrentFrame();

  double fSampleRate = 0.0;
  Smpte::Format fFormat{0, Smpte::kDropFrameCount};
  double fSamplesPerFrame = 0.0;
  double fFramesPerSample = 0.0;
  double fSamplesPerBit = 0.0;
  double fSinceTransition = 0.0;
  double fRiseTime = 0.0;
  double fFallStart = 0.0;
  float fLevel = 0.0f;  // +1 or -1 while sending, 0 from a locate to the next transition
  double fPosition = 0.0;
  double fCountdown = 0.0;  // samples to the next transition
  int32_t fOffset = 0;
  // Kept within one day of frames, so that neither a far position nor days of running can
  // overflow it; labels repeat every day anyway.
  int32_t fFrameIndex = 0;
  int32_t fCurrentFrame = 0;
  int32_t fBitIndex = 0;
  bool fHalfBitPending = false;  // the mid-bit change of a one is still to come
  LTCFrame fFrame;
  float fShape = 1.0f;
  bool fStill = false;
};

}  // namespace Tikkat
