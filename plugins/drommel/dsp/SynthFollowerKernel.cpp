#include "SynthFollowerKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drommel {

using ovrane::RampPair;
using VexaPluginFramework::ChannelRecord;

void SynthFollowerKernel::SampleRateChanged(double) {
  const double rate = GetSampleRate();
  ApplySampleRate(rate);
  fTailLength = fTailLeft = static_cast<int32_t>(rate);
  fRateKnown = true;
}

void SynthFollowerKernel::SetMaxFrames(int32_t frames) {
  fMaxFrames = std::max(frames, 0);
  fSilence.assign(static_cast<size_t>(fMaxFrames), 0.0f);
  ApplyMaxFrames();
}

void SynthFollowerKernel::Process(const ChannelRecord* input, ChannelRecord* output, ChannelRecord*,
                                  int32_t, ChannelRecord*, int32_t, const ZunRampValue* rampValues,
                                  int32_t offset, int32_t length) {
  const int32_t channels = GetChannelCount();
  if (!output || !rampValues || length <= 0 || output->channelCount < channels) return;
  for (int32_t c = 0; c < channels; ++c)
    if (!output->buffers[c]) return;

  RampPair params[kEntries];
  for (int32_t p = 0; p < kEntries; ++p) params[p] = {rampValues[p].value, rampValues[p].reserved};
  const bool bypassed = !(params[kBypass].value == 0.0f);  // NaN counts as bypassed
  // A value or a step from the host that is not a finite number reads as 0: through a gain or
  // the sweep rate it would reach the voices' and the ladder's states, which never clear.
  for (RampPair& p : params) {
    if (!std::isfinite(p.value)) p.value = 0.0f;
    if (!std::isfinite(p.change)) p.change = 0.0f;
  }

  // Silent when every input channel is (no input channel at all counts as silent).
  const int32_t given = input ? std::clamp(input->channelCount, 0, ChannelRecord::kMaxChannels) : 0;
  bool silent = true;
  for (int32_t c = 0; c < given; ++c)
    if (!input->silent[c]) silent = false;
  for (int32_t c = 0; c < output->channelCount; ++c) output->silent[c] = silent ? 1 : 0;

  const float* in[2] = {};
  float* out[2];
  for (int32_t c = 0; c < channels; ++c) {
    if (c < given && input->buffers[c]) in[c] = input->buffers[c] + offset;
    out[c] = output->buffers[c] + offset;
  }
  auto passInput = [&] {
    for (int32_t c = 0; c < channels; ++c) {
      if (in[c])
        std::memcpy(out[c], in[c], sizeof(float) * size_t(length));
      else
        std::memset(out[c], 0, sizeof(float) * size_t(length));
    }
  };

  // Without a rate and buffers the follower cannot run: the input passes.
  SynthFollower& follower = GetFollower();
  const int32_t capacity = follower.GetMaxBlockLength();
  if (!fRateKnown || capacity < 1) {
    passInput();
    return;
  }
  if (silent && fTailLeft == 0) return;  // the tail has run out: the follower rests

  // Slices longer than the buffers run in pieces, each with the ramps moved to its start.
  for (int32_t done = 0; done < length;) {
    const int32_t n = std::min(capacity, length - done);
    const float* pieceIn[2];
    float* pieceOut[2];
    for (int32_t c = 0; c < channels; ++c) {
      pieceIn[c] = in[c] ? in[c] + done : fSilence.data();
      pieceOut[c] = out[c] + done;
    }
    RampPair moved[kEntries];
    for (int32_t p = 0; p < kEntries; ++p) moved[p] = {params[p].At(done), params[p].change};
    follower.Process(pieceIn, pieceOut, moved, n);
    done += n;
  }

  if (bypassed)
    passInput();  // while the tail runs that is the silent input, still flagged silent
  else if (silent)
    for (int32_t c = 0; c < output->channelCount; ++c) output->silent[c] = 0;  // the tail sounds
  fTailLeft = silent ? std::max(0, fTailLeft - length) : fTailLength;
}

}  // namespace drommel
