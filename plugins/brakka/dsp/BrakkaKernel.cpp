#include "BrakkaKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brakka {

using VexaPluginFramework::ChannelRecord;

void BrakkaKernel::SampleRateChanged(double) { fEngine.SetSampleRate(GetSampleRate()); }

void BrakkaKernel::SetMaxFrames(int32_t frames) { fEngine.SetMaxFrames(frames); }

namespace {

// A value or a step from the host that is not a finite number reads as 0: the clips cannot
// bound it, and the states would carry it into every later slice until the input falls silent.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

void BrakkaKernel::TakeSnapshot(const ZunRampValue* r) {
  auto pair = [r](int32_t id) { return RampPair{Finite(r[id].value), Finite(r[id].reserved)}; };
  fSnapshot.attack = pair(kAttackId);
  const int32_t res[kBandCount] = {kLoResId, kMid1ResId, kMid2ResId, kHiResId};
  const int32_t levels[kBandCount] = {kLoLevelId, kMid1LevelId, kMid2LevelId, kHiLevelId};
  for (int32_t k = 0; k < kBandCount; ++k) {
    fSnapshot.res[k] = Finite(r[res[k]].value);
    fSnapshot.levels[k] = pair(levels[k]);
  }
  fSnapshot.tone = pair(kToneId);
  fSnapshot.output = pair(kFuzzOutputLevelId);
}

void BrakkaKernel::Process(const ChannelRecord* input, ChannelRecord* output, ChannelRecord*,
                           int32_t, ChannelRecord*, int32_t, const ZunRampValue* rampValues,
                           int32_t offset, int32_t length) {
  const int32_t channels = GetChannelCount();
  if (!output || !rampValues || length <= 0 || offset < 0 || output->channelCount < channels)
    return;
  for (int32_t c = 0; c < channels; ++c)
    if (!output->buffers[c]) return;

  const int32_t given = input ? std::clamp(input->channelCount, 0, ChannelRecord::kMaxChannels) : 0;
  bool silent = true;
  for (int32_t c = 0; c < given; ++c)
    if (!input->silent[c]) silent = false;
  const bool bypassed = !(rampValues[kBypassId].value == 0.0f);  // NaN bypasses

  const float* in[2] = {};
  for (int32_t c = 0; c < channels && c < given; ++c)
    if (input->buffers[c]) in[c] = input->buffers[c] + offset;

  if (silent || bypassed) {
    for (int32_t c = 0; c < channels; ++c) {
      GetChannelState(c).Reset();
      float* out = output->buffers[c] + offset;
      if (silent || !in[c])
        std::memset(out, 0, sizeof(float) * size_t(length));
      else
        std::memmove(out, in[c], sizeof(float) * size_t(length));
      output->silent[c] = silent ? 1 : 0;
    }
    return;
  }

  // Announced to the host only when it changes: once per kernel.
  SetLatency(fEngine.GetLatency());
  TakeSnapshot(rampValues);
  fEngine.Prepare(fSnapshot);
  for (int32_t c = 0; c < channels; ++c) {
    ChannelState& state = GetChannelState(c);
    state.dirty = true;
    fEngine.ProcessChannel(in[c], output->buffers[c] + offset, fSnapshot, state, length);
    output->silent[c] = 0;
  }
}

}  // namespace brakka
