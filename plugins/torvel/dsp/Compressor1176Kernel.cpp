#include "Compressor1176Kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace torvel {

using VexaPluginFramework::ChannelRecord;

namespace {

// Whole frames, for rates a host may report; nonsense gives the smallest sensible value.
int32_t FramesFor(double frames, int32_t smallest) {
  if (!(frames >= smallest)) return smallest;
  if (frames > 1e9) return 1000000000;
  return static_cast<int32_t>(frames);
}

uint32_t MeterIntervalFor(double rate) {
  // At least one frame: rates below 240 Hz would otherwise never move the needle.
  return static_cast<uint32_t>(FramesFor(static_cast<float>(rate) * kMeterEntryPeriod, 1));
}

// The controls' defaults, for a slice that comes without values.
constexpr RampPair kDefaultControls[kCircuitControls] = {{5, 0}, {5, 0}, {4, 0},
                                                         {4, 0}, {1, 0}, {0, 0}};

}  // namespace

Compressor1176Kernel::Compressor1176Kernel(int32_t channels)
    : fCircuit(channels, kPlaceholderRate), fMeterFilter(GetSampleRate()) {
  fMeter.interval = MeterIntervalFor(GetSampleRate());
}

Compressor1176Kernel::~Compressor1176Kernel() = default;

void Compressor1176Kernel::SampleRateChanged(double rate) {
  fCircuit.SetSampleRate(rate);
  fMeterFilter.SetSampleRate(rate);
  fTailLength = fTailRemaining = FramesFor(rate * kTailSeconds, 0);
}

void Compressor1176Kernel::SetMaxFrames(int32_t frames) {
  fMaxSlice = std::max(frames, 0);
  if (IsActive()) fMeterBuffer.assign(static_cast<size_t>(fMaxSlice), 0.0);
  fSilence.assign(static_cast<size_t>(fMaxSlice), 0.0f);
  fCircuit.SetMaxFrames(fMaxSlice);
}

void Compressor1176Kernel::ResetMeter() {
  fMeterFilter.ResetStates();
  fMeterAtRest = false;
  fMeter = MeterSlot{};
  fMeter.interval = MeterIntervalFor(GetSampleRate());
}

void Compressor1176Kernel::TailEnded() { ResetMeter(); }

void Compressor1176Kernel::Activated() {
  fMeterBuffer.assign(static_cast<size_t>(fMaxSlice), 0.0);
  ResetMeter();
}

void Compressor1176Kernel::Deactivated() {
  fMeterBuffer.clear();
  fMeterBuffer.shrink_to_fit();
}

bool Compressor1176Kernel::DecayStep(int32_t frames) {
  if (fMeterAtRest) return true;
  if (fMeterBuffer.size() >= static_cast<size_t>(frames)) {
    if (fMeterFilter.Decay(fMeterBuffer.data(), frames)) fMeterAtRest = true;
  }
  return false;
}

void Compressor1176Kernel::ProcessPiece(const float* const* in, float* const* out, int32_t outputs,
                                        const RampPair* controls, bool bypassed, bool silent,
                                        uint8_t* outSilent, int32_t frames) {
  const int32_t channels = fCircuit.GetChannelCount();
  const bool metered = fMeterBuffer.size() >= static_cast<size_t>(frames);
  const int mode = GetMeterMode();
  // Whether the meter buffer holds this slice's needle: without a reader the circuit leaves it.
  bool fresh = false;
  auto runCircuit = [&](MeterFilter& filter, float* const* to) {
    MeterFeed feed;
    feed.mode = mode;
    feed.buffer = metered ? fMeterBuffer.data() : nullptr;
    feed.filter = &filter;
    feed.openSamplers = fHandoff.OpenSamplers();
    fCircuit.Process(in, to, controls, frames, feed);
    fresh = metered && feed.openSamplers > 0;
  };
  auto copyInput = [&] {
    for (int32_t c = 0; c < outputs; ++c)
      std::memcpy(out[c], in[std::min(c, channels - 1)], sizeof(float) * size_t(frames));
  };

  bool restRing = false;
  const bool running = !silent || fTailRemaining > 0;
  if (bypassed) {
    if (running) {
      // The circuit keeps its state moving, so that coming back from bypass is seamless;
      // the needle is not fed.
      MeterFilter throwaway(GetSampleRate());
      runCircuit(throwaway, nullptr);
      fTailRemaining = silent ? std::max(0, fTailRemaining - frames) : fTailLength;
    }
    copyInput();
    restRing = DecayStep(frames);
    fresh = metered;
  } else if (running) {
    runCircuit(fMeterFilter, out);
    if (silent) {
      fTailRemaining = std::max(0, fTailRemaining - frames);
      for (int32_t c = 0; c < outputs; ++c) outSilent[c] = 0;  // the tail sounds
    } else {
      fTailRemaining = fTailLength;
    }
    fMeterAtRest = false;
  } else {
    for (int32_t c = 0; c < outputs; ++c) std::memset(out[c], 0, sizeof(float) * size_t(frames));
    if (mode == kMeterGainReduction) {
      if (metered) {
        std::fill(fMeterBuffer.begin(), fMeterBuffer.begin() + frames, kNoReductionReading);
        fMeterFilter.Run(fMeterBuffer.data(), frames);
        fresh = true;
      }
      fMeterAtRest = false;
    } else {
      restRing = DecayStep(frames);
      fresh = metered;
    }
  }
  AdvanceMeterRing(fMeter, restRing || !fresh ? nullptr : fMeterBuffer.data(), frames);
}

void Compressor1176Kernel::Process(const ChannelRecord* input, ChannelRecord* output,
                                   ChannelRecord*, int32_t, ChannelRecord*, int32_t,
                                   const ZunRampValue* rampValues, int32_t offset, int32_t length) {
  if (!output || length <= 0 || offset < 0) return;
  const int32_t channels = fCircuit.GetChannelCount();
  const int32_t outputs = std::min(output->channelCount, ChannelRecord::kMaxChannels);
  if (outputs < channels) return;
  for (int32_t c = 0; c < outputs; ++c)
    if (!output->buffers[c]) return;

  RampPair controls[kCircuitControls];
  for (int32_t k = 0; k < kCircuitControls; ++k)
    controls[k] =
        rampValues ? RampPair{rampValues[k].value, rampValues[k].reserved} : kDefaultControls[k];
  const bool bypassed = controls[kBypassControl].value != 0.0f;

  const int32_t given = input ? std::min(input->channelCount, ChannelRecord::kMaxChannels) : 0;
  bool silent = true;
  for (int32_t c = 0; c < given; ++c)
    if (!input->silent[c]) silent = false;
  for (int32_t c = 0; c < outputs; ++c) output->silent[c] = silent ? 1 : 0;

  const int32_t capacity = std::min(fCircuit.GetMaxFrames(), fMaxSlice);
  if (capacity < 1) {
    // No buffers announced: nothing can run.
    for (int32_t c = 0; c < outputs; ++c)
      std::memset(output->buffers[c] + offset, 0, sizeof(float) * size_t(length));
    return;
  }

  // Slices longer than announced run in pieces, the controls moved on to each piece's start.
  for (int32_t done = 0; done < length;) {
    const int32_t n = std::min(capacity, length - done);
    const float* in[2];
    float* out[ChannelRecord::kMaxChannels];
    for (int32_t c = 0; c < channels; ++c) {
      const float* b = c < given && input->buffers[c] ? input->buffers[c] + offset + done : nullptr;
      in[c] = b ? b : fSilence.data();
    }
    for (int32_t c = 0; c < outputs; ++c) out[c] = output->buffers[c] + offset + done;
    RampPair moved[kCircuitControls];
    for (int32_t k = 0; k < kCircuitControls; ++k)
      moved[k] = {controls[k].At(done), controls[k].change};
    ProcessPiece(in, out, outputs, moved, bypassed, silent, output->silent, n);
    done += n;
  }
  fHandoff.Publish(fMeter);
}

}  // namespace torvel
