#include "Tuning.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/util/StringUtils.h"

namespace VEXA_QXR_Lumora {

float EvenTempered::PitchToFrequency(float pitch) const {
  const float perSemitone = float(1.0 / 12.0);
  return exp2f((pitch - fReferencePitch) * perSemitone) * fReferenceFrequency;
}

float EvenTempered::FrequencyToPitch(float frequency) const {
  return log2f(frequency / fReferenceFrequency) * 12.0f + fReferencePitch;
}

Tuning::Tuning(const WideString& name, std::unique_ptr<TuningMethod> method)
    : fName(name), fMethod(std::move(method)) {
  if (!fMethod) throw std::invalid_argument("Tuning::Tuning");
  for (int32_t n = 0; n < kNoteCount; ++n)
    fFrequencies[size_t(n)] = fMethod->PitchToFrequency(float(n));
}

void Tuning::Read(Stream::InStream& in, int32_t version) {
  if (version != 1) return;
  std::string name;
  in.Marshal(name);
  std::array<float, kNoteCount> frequencies;
  in.Marshal(frequencies.data(), kNoteCount);
  fName = MakeWStringFromString(name, kEncodingSystem);
  fFrequencies = frequencies;
}

void Tuning::Write(Stream::OutStream& out) const {
  std::string name = MakeStringFromWString(fName, kEncodingSystem);
  out.Marshal(name);
  std::array<float, kNoteCount> frequencies = fFrequencies;
  out.Marshal(frequencies.data(), kNoteCount);
}

float Tuning::GetNoteFrequency(int32_t note) const {
  if (note <= 0) return fFrequencies[0];
  return fFrequencies[size_t(std::min(note, kNoteCount - 1))];
}

float Tuning::GetPitchFrequency(float pitch) const { return fMethod->PitchToFrequency(pitch); }

}  // namespace VEXA_QXR_Lumora

TuningMap::TuningMap() {
  Set(0, std::make_unique<VEXA_QXR_Lumora::Tuning>(
             u"Even Tempered", std::make_unique<VEXA_QXR_Lumora::EvenTempered>()));
}

void TuningMap::Set(int32_t key, std::unique_ptr<VEXA_QXR_Lumora::Tuning> tuning) {
  fTunings.erase(key);
  fTunings.emplace(key, std::move(tuning));
}

VEXA_QXR_Lumora::Tuning* TuningMap::Get(int32_t key) const {
  const auto found = fTunings.find(key);
  return found == fTunings.end() ? nullptr : found->second.get();
}
