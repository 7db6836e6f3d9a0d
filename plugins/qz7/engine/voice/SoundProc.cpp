#include "qz7/engine/voice/SoundProc.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace VEXA_QXR_Lumora {

SoundProc::SoundProc(System* system) : fSystem(system) {
  if (system != nullptr) fNoteGate = std::pow(10.0f, system->GetSilenceThreshold() * 0.05f);
}

SoundState& SoundProc::StateAt(int32_t voice) const {
  if (voice < 0 || voice >= GetVoiceStateCount())
    throw std::out_of_range("voice index outside the voice table");
  return *fStates[static_cast<size_t>(voice)];
}

VoiceState& SoundProc::GetVoiceState(int32_t voice) { return StateAt(voice); }

void SoundProc::SetVoiceCount(int32_t n) {
  const int32_t wanted = std::max(0, n) + kExtraVoices;
  if (wanted < GetVoiceStateCount()) {
    if (CanShrinkVoiceTable()) fStates.resize(static_cast<size_t>(wanted));
    return;
  }
  fStates.reserve(static_cast<size_t>(wanted));
  while (GetVoiceStateCount() < wanted) fStates.push_back(CreateVoiceState());
}

void SoundProc::SetSampleRate() {
  const float rate = GetSampleRate();
  const float control = GetControlRate();
  for (auto& s : fStates) {
    s->SetSampleRate(rate);
    s->SetControlRate(control);
  }
  Prepare();
}

float SoundProc::GetSampleRate() const {
  return fSystem != nullptr ? static_cast<float>(fSystem->GetControlClock().sampleRate) : 44100.0f;
}

float SoundProc::GetControlRate() const {
  return fSystem != nullptr ? static_cast<float>(fSystem->GetControlClock().actualRate)
                            : 44100.0f / 64.0f;
}

int32_t SoundProc::GetMaxBlockSize() const {
  return fSystem != nullptr ? std::max(1, fSystem->GetControlClock().maxBlock) : 64;
}

}  // namespace VEXA_QXR_Lumora
