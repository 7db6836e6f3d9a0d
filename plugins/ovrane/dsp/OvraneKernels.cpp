#include "OvraneKernels.h"

#include <algorithm>
#include <cstring>

#include "RoutingCodes.h"

namespace ovrane {

using VexaPluginFramework::ChannelRecord;

OvraneBassKernel::OvraneBassKernel() { SetTimeInfoFlag(true); }

void OvraneBassKernel::SampleRateChanged(double rate) {
  SetVoiceSampleRate(rate);
  fTailLength = fTailLeft = static_cast<int32_t>(rate);
}

void OvraneBassKernel::SetMaxFrames(int32_t frames) {
  fMaxFrames = std::max(frames, 0);
  fSilence.assign(static_cast<size_t>(fMaxFrames), 0.0f);
  AllocateVoice();
}

int32_t OvraneBassKernel::GetPatternStep() const {
  return fPatternStep.load(std::memory_order_relaxed);
}
bool OvraneBassKernel::IsGateOpen() const { return fGate.load(std::memory_order_relaxed) != 0; }
int32_t OvraneBassKernel::GetEnvelope1Stage() const {
  return fEnvelopeStage[0].load(std::memory_order_relaxed);
}
int32_t OvraneBassKernel::GetEnvelope2Stage() const {
  return fEnvelopeStage[1].load(std::memory_order_relaxed);
}
bool OvraneBassKernel::IsEnvelope1Finished() const {
  return fEnvelopeFinished[0].load(std::memory_order_relaxed) != 0;
}
bool OvraneBassKernel::IsEnvelope2Finished() const {
  return fEnvelopeFinished[1].load(std::memory_order_relaxed) != 0;
}

void OvraneBassKernel::Publish(const OvraneBass& voice) {
  fPatternStep.store(voice.GetPatternStep(), std::memory_order_relaxed);
  fGate.store(voice.IsGateOpen() ? 1 : 0, std::memory_order_relaxed);
  for (int e = 0; e < 2; ++e) {
    fEnvelopeStage[e].store(voice.GetEnvelopeStage(e), std::memory_order_relaxed);
    fEnvelopeFinished[e].store(voice.IsEnvelopeFinished(e) ? 1 : 0, std::memory_order_relaxed);
  }
}

void OvraneBassKernel::ProcessSlice(OvraneBass& voice, int32_t inputs, int32_t outputs,
                                    int32_t params, const ChannelRecord* input,
                                    ChannelRecord* output, const ZunRampValue* rampValues,
                                    int32_t offset, int32_t length) {
  if (!output || !rampValues || length <= 0) return;
  if (output->channelCount < outputs) return;
  for (int32_t c = 0; c < outputs; ++c)
    if (!output->buffers[c]) return;

  // The ramp values as {value at the slice start, change per frame}.
  RampPair ramps[kStereoParams];
  for (int32_t p = 0; p < params; ++p) ramps[p] = {rampValues[p].value, rampValues[p].reserved};
  for (int32_t p = params; p < kStereoParams; ++p) ramps[p] = {0.0f, 0.0f};
  // The filters' routings are stored on their own scales; the voice reads routing codes.
  for (int32_t id : {kFilter1RoutId, kFilter2RoutId})
    ramps[id] = {float(RoutingCodeFromValue(id, ramps[id].value)), 0.0f};
  const bool bypass = ramps[kBypassEntry].value != 0.0f;

  // Silent when every input channel is (no input channel at all counts as silent).
  const int32_t given = input ? std::min(input->channelCount, ChannelRecord::kMaxChannels) : 0;
  bool silent = true;
  for (int32_t c = 0; c < given; ++c)
    if (!input->silent[c]) silent = false;
  for (int32_t c = 0; c < output->channelCount; ++c) output->silent[c] = silent ? 1 : 0;

  const float* in[2];
  float* out[2];
  for (int32_t c = 0; c < inputs; ++c) {
    const float* b = c < given && input->buffers[c] ? input->buffers[c] + offset : nullptr;
    in[c] = b;
  }
  for (int32_t c = 0; c < outputs; ++c) out[c] = output->buffers[c] + offset;

  if (silent && fTailLeft == 0) return;  // the tail has run out: the voice rests

  // The voice, in pieces no longer than its buffers (the framework announces its block size,
  // so one piece is the rule).
  const int32_t capacity = voice.GetAllocatedFrames();
  if (capacity < 1) return;
  const Tempo tempo = Tempo::From(fTimeInfo);
  for (int32_t done = 0; done < length;) {
    const int32_t n = std::min(capacity, length - done);
    const float* pieceIn[2];
    float* pieceOut[2];
    for (int32_t c = 0; c < inputs; ++c) pieceIn[c] = in[c] ? in[c] + done : fSilence.data();
    for (int32_t c = 0; c < outputs; ++c) pieceOut[c] = out[c] + done;
    RampPair moved[kStereoParams];
    const RampPair* pieceRamps = ramps;
    if (done > 0) {
      for (int32_t p = 0; p < kStereoParams; ++p) moved[p] = {ramps[p].At(done), ramps[p].change};
      pieceRamps = moved;
    }
    // A piece further in starts that much later in the song.
    Tempo pieceTempo = tempo;
    if (done > 0 && tempo.IsUsable()) pieceTempo.position += done * tempo.invBeatLength;
    voice.Process(pieceIn, pieceOut, pieceRamps, n, pieceTempo);
    done += n;
  }
  Publish(voice);

  if (bypass || silent) {
    if (!bypass) {
      for (int32_t c = 0; c < output->channelCount; ++c) output->silent[c] = 0;  // the tail sounds
    } else {
      // Bypassed: the dry input, which is silence while the tail runs.
      for (int32_t c = 0; c < outputs; ++c) {
        const float* dry = in[std::min(c, inputs - 1)];
        if (dry)
          std::memcpy(out[c], dry, sizeof(float) * size_t(length));
        else
          std::memset(out[c], 0, sizeof(float) * size_t(length));
      }
    }
  }
  if (silent)
    fTailLeft = std::max(0, fTailLeft - length);
  else
    fTailLeft = fTailLength;
}

}  // namespace ovrane
