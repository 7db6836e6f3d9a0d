#pragma once
// How notes and fractional pitches become frequencies: a tuning is a named table of the 128
// note frequencies plus the method that computes the frequency of any pitch. QZ7's one method
// is equal temperament with 220 Hz at note 57, computed in single precision so that the table
// and the method agree exactly on whole notes.
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "Streamable.h"
#include "win/WideString.h"

namespace VEXA_QXR_Lumora {

class TuningMethod {
 public:
  virtual ~TuningMethod() = default;
  virtual float PitchToFrequency(float pitch) const = 0;
  virtual float FrequencyToPitch(float frequency) const = 0;
};

class EvenTempered : public TuningMethod {
 public:
  float PitchToFrequency(float pitch) const override;
  float FrequencyToPitch(float frequency) const override;

 private:
  float fReferenceFrequency = 220.0f;
  float fReferencePitch = 57.0f;
};

class Tuning : public Stream::Streamable {
 public:
  static constexpr int32_t kNoteCount = 128;
  static constexpr uint32_t kTypeCode = 0x54554E45;  // 'TUNE'

  Tuning(const WideString& name, std::unique_ptr<TuningMethod> method);

  uint32_t GetTypeCode() const override { return kTypeCode; }
  // Version 1: the name (UTF-8), then the 128 frequencies. Any other version reads nothing. A
  // read that fails part-way throws and leaves the tuning as it was.
  void Read(Stream::InStream& in, int32_t version) override;
  void Write(Stream::OutStream& out) const override;

  // Notes below 0 give note 0's frequency, notes above 127 note 127's.
  float GetNoteFrequency(int32_t note) const;
  // From the method, never from the table.
  float GetPitchFrequency(float pitch) const;
  WideString GetName() const { return fName; }

 private:
  std::array<float, kNoteCount> fFrequencies{};
  WideString fName;
  std::unique_ptr<TuningMethod> fMethod;
};

}  // namespace VEXA_QXR_Lumora

// The engine's tunings by key; it starts with "Even Tempered" at key 0.
class TuningMap {
 public:
  TuningMap();
  // Replaces (and deletes) a tuning already under the key.
  void Set(int32_t key, std::unique_ptr<VEXA_QXR_Lumora::Tuning> tuning);
  // Null when the key has no tuning.
  VEXA_QXR_Lumora::Tuning* Get(int32_t key) const;
  size_t Size() const { return fTunings.size(); }

 private:
  std::map<int32_t, std::unique_ptr<VEXA_QXR_Lumora::Tuning>> fTunings;
};
