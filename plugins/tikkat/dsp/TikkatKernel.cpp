#include "dsp/TikkatKernel.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Tikkat {

namespace {

// A setting's value as a whole number within [lo, hi], truncated; NaN counts as lo. The
// host's ramps should keep every value in range; a value that is not must not index a table.
int32_t Whole(float value, int32_t lo, int32_t hi) {
  if (!(value >= float(lo))) return lo;
  if (value >= float(hi)) return hi;
  return static_cast<int32_t>(value);
}

}  // namespace

TikkatKernel::TikkatKernel()
    : fGenerator(std::make_unique<LTCGenerator>()),
      fLastHostPosition(std::numeric_limits<double>::quiet_NaN()) {
  for (GUIData& slot : fSlots) slot.fTime = Smpte::Time(Smpte::HMSF{}, 0.0);
  fState.exchange(0);
  SetTimeInfoFlag(true);
}

TikkatKernel::~TikkatKernel() = default;

void TikkatKernel::SampleRateChanged(double) {
  fGenerator->SetSampleRate(GetSampleRate());
  RateChanged();
}

void TikkatKernel::SetMaxFrames(int32_t frames) {
  fMaxFrames = frames;
  MaxFramesChanged();
}

// Never called: the tail length stays -1, so the framework runs the kernel on silence too.
void TikkatKernel::TailEnded() {
  OnProcessorCall(0, 0, 0);
  TailHasEnded();
}

void TikkatKernel::Activated() {
  WasActivated();
  fDirty = true;
  Publish();
}

void TikkatKernel::Deactivated() {
  WasDeactivated();
  fDirty = true;
  Publish();
}

void TikkatKernel::UpdateFromSettings(const ZunRampValue* values, double blockStart) {
  const VexaPluginFramework::TimeInfo& host = fTimeInfo;
  int32_t hostIndex = 0;
  uint8_t count = host.frameRate.variant;
  VexaPluginFramework::FrameRateIndexFromCode(host.frameRate.code, count, hostIndex);
  if (hostIndex != fHostFormatIndex) {
    fHostFormatIndex = hostIndex;
    fDirty = true;
  }

  fMode = Whole(values[kInGeneratorMode].value, kSynchronize, kFreewheel);
  fSettingsOffset = Whole(values[kInFrameOffset].value, 0, std::numeric_limits<int32_t>::max());
  fOffsetSource = Whole(values[kInFrameOffsetSource].value, 0, 1);

  int32_t offset = fSettingsOffset;
  if (fOffsetSource == 0) {
    int32_t implied = -1;
    offset = 0;
    if (!std::isnan(host.smpte.value)) {
      const Smpte::Format format = VexaPluginFramework::FrameRateFromIndex(fHostFormatIndex);
      const Smpte::HMSF label{host.smpte.hours, host.smpte.minutes, host.smpte.seconds,
                              host.smpte.frames};
      const double frames = double(Smpte::HMSFToFrames(label, format)) -
                            Smpte::FrameRateOf(format.code) * blockStart / GetSampleRate();
      // Far outside any day (a position years away): no offset can be told.
      if (std::fabs(frames) < 2.0e9) {
        implied = static_cast<int32_t>(frames);
        // The host's labels wrap at midnight, and so do ours: a timeline that starts before
        // midnight (the host's timecode has passed it, or lies behind its position) starts
        // that many frames before the end of a day. Rounded down, so that the offset stays
        // the one the host's labels had before they wrapped.
        offset = frames > 0.0 ? implied : static_cast<int32_t>(std::floor(frames));
      }
    }
    if (implied != fHostOffset) {
      fHostOffset = implied;
      fDirty = true;
    }
  }
  fGenerator->SetOffset(offset);

  const int32_t index = Whole(values[kInFrameRateSource].value, 0, 1) == 0
                            ? fHostFormatIndex
                            : kCustomFormatMap[Whole(values[kInFrameRate].value, 0, 8)];
  if (index != fFormatIndex) {
    fDirty = true;
    fGenerator->SetFormatIndex(index);
    fFormatIndex = index;
  }
}

void TikkatKernel::Transport(bool playing, double position, double blockStart) {
  fPlaying = playing;
  fGenerator->SetStill(!playing && fMode == kStillframe);
  // The record moves on by every slice also while the host stands: a stopped host has moved
  // only when its block's start has.
  if (playing ? position != fGenerator->GetPosition() : blockStart != fLastHostPosition)
    fGenerator->Locate(position);
  fLastHostPosition = blockStart;
  const bool active = fMode != kSynchronize || playing;
  if (active != fGeneratorActive) fDirty = true;
  fGeneratorActive = active;
}

void TikkatKernel::Publish() {
  const int32_t frame = fGenerator->GetCurrentFrame();
  if (!fDirty && frame == fLastPublishedFrame) return;
  fDirty = false;
  fLastPublishedFrame = frame;

  // Writer acquire: the back slot is the one the reader is not pointed at.
  int32_t state = fState.load();
  while (!fState.compare_exchange_weak(state, (state & ~kSwapPending) | kWriting)) {
  }
  state = (state & ~kSwapPending) | kWriting;
  GUIData& back = fSlots[(state & kFrontSlot) ? 0 : 1];
  back.fRunning = IsActive() && fGeneratorActive;
  back.fFormatIndex = fFormatIndex;
  back.fHostFormatIndex = fHostFormatIndex;
  back.fHostOffset = fHostOffset;
  back.fTime = fGenerator->CurrentTime();

  // Writer release: swap now, or leave the swap to a reader that is copying.
  state = fState.load();
  for (;;) {
    const int32_t next = (state & kReading) ? ((state & ~kWriting) | kSwapPending)
                                            : ((state ^ kFrontSlot) & ~kWriting);
    if (fState.compare_exchange_weak(state, next)) break;
  }
}

TikkatKernel::GUIData& TikkatKernel::GetGUIData() {
  const int32_t state = fState.fetch_or(kReading) | kReading;
  fGUICache = fSlots[(state & kFrontSlot) ? 1 : 0];
  int32_t now = fState.load();
  for (;;) {
    const int32_t next = (now & kSwapPending) ? ((now ^ kFrontSlot) & ~(kReading | kSwapPending))
                                              : (now & ~kReading);
    if (fState.compare_exchange_weak(now, next)) break;
  }
  return fGUICache;
}

void TikkatMonoKernel::Process(const VexaPluginFramework::ChannelRecord* input,
                               VexaPluginFramework::ChannelRecord* output,
                               VexaPluginFramework::ChannelRecord*, int32_t,
                               VexaPluginFramework::ChannelRecord*, int32_t,
                               const ZunRampValue* values, int32_t offset, int32_t length) {
  const bool bypass = !(values[kInBypass].value == 0.0f);
  const double blockStart = fTimeInfo.samplePositionA - offset;
  UpdateFromSettings(values, blockStart);
  Transport(fTimeInfo.flag != 0, fTimeInfo.samplePositionA, blockStart);

  if (output && output->channelCount > 0 && output->buffers[0] && length > 0) {
    float* out = output->buffers[0] + offset;
    const bool hasInput = input && input->channelCount > 0 && input->buffers[0];
    if (bypass) {
      if (hasInput)
        std::memmove(out, input->buffers[0] + offset, sizeof(float) * size_t(length));
      else
        std::memset(out, 0, sizeof(float) * size_t(length));
      output->silent[0] = hasInput ? input->silent[0] : 1;
    } else if (fGeneratorActive) {
      fGenerator->Render(out, length);
      const float level = values[kInOutputLevel].value, step = values[kInOutputLevel].reserved;
      if (level != 1.0f) {
        float gain = level;
        for (int32_t i = 0; i < length; ++i) {
          out[i] *= gain;
          gain += step;
        }
      }
      output->silent[0] = 0;
    } else {
      std::memset(out, 0, sizeof(float) * size_t(length));
      output->silent[0] = 1;
    }
  }
  Publish();
}

}  // namespace Tikkat
