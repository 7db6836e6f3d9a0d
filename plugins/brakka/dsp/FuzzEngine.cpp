#include "FuzzEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brakka {

void ChannelState::Reset() {
  if (!dirty) return;
  input = attack = toneZ1 = toneZ2 = 0.0f;
  for (BandState& band : bands) band = BandState{};
  std::fill(history.begin(), history.end(), 0.0f);
  dirty = false;
}

FuzzEngine::FuzzEngine() : fFir(kFactor) { SetMaxFrames(kInitialFrames); }

void FuzzEngine::SetSampleRate(double rate) {
  fRate = kFactor * rate;
  fInput.SetRate(fRate);
  fAttack.SetRate(fRate);
  fBank.SetRate(fRate);
  fTone.SetRate(fRate);
}

void FuzzEngine::SetMaxFrames(int32_t frames) {
  if (frames <= 0 || frames == fMaxFrames) return;
  const size_t size = size_t(frames) * kFactor;
  // All or nothing: a failed allocation leaves the old buffers.
  std::vector<float> b0(size), b1(size);
  std::array<std::vector<float>, kBandCount> bands;
  for (auto& band : bands) band.resize(size);
  fB0.swap(b0);
  fB1.swap(b1);
  fBands.swap(bands);
  fMaxFrames = frames;
}

void FuzzEngine::Prepare(const ParamSnapshot& snapshot) {
  fInput.Prepare();
  fBank.Prepare(snapshot.res);
}

void FuzzEngine::ProcessChannel(const float* x, float* y, const ParamSnapshot& snapshot,
                                ChannelState& state, int32_t n) {
  float* b0 = fB0.data();
  float* b1 = fB1.data();
  float* const bands[kBandCount] = {fBands[0].data(), fBands[1].data(), fBands[2].data(),
                                    fBands[3].data()};
  for (int32_t done = 0; done < n;) {
    const int32_t m = std::min(fMaxFrames, n - done);
    // A sample that is not a number (or infinite) enters as silence: the clips cannot bound
    // it, and the states would carry it into every later slice until the input falls silent.
    if (x)
      for (int32_t i = 0; i < m; ++i) b0[i] = std::isfinite(x[done + i]) ? x[done + i] : 0.0f;
    else
      std::memset(b0, 0, sizeof(float) * size_t(m));
    fInput.Process(b0, b1, m, state.input);
    fAttack.Process(b1, b0, m, state.attack, snapshot.attack, done);
    fBank.Process(b0, bands, b1, m, state.bands, snapshot.levels, done);
    fTone.Process(b1, b0, m, state.toneZ1, state.toneZ2, snapshot.tone, done);
    ApplyOutputGain(b0, b1, m, snapshot.output, done);
    fFir.Process(b1, y + done, m, state.history);
    done += m;
  }
}

}  // namespace brakka
