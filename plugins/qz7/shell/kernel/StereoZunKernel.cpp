#include "qz7/shell/kernel/StereoZunKernel.h"

#include <bit>

#include "qz7/engine/notes/VoiceProc.h"

namespace qz7 {

using VEXA_QXR_Lumora::AtomicData;

namespace {
// The negative quiet NaN: equal to nothing, so every entry is sent once after construction.
const ZunRampValue kUnsent = {std::bit_cast<float>(0xFFC00000u), 0.0f};
}  // namespace

StereoZunKernel::StereoZunKernel(const RampSetRecord& record, float sampleRate, int32_t blockSize,
                                 VEXA_QXR_Lumora::SystemInterface* glue)
    : SynthZunKernel(record, sampleRate, blockSize, true, glue) {
  fSentValues.fill(kUnsent);
  fCurrentValues.fill(kUnsent);
  fIterChangeCounter = 0;
  SetBlockSize(blockSize);
  SetSampleRate(sampleRate);
}

void StereoZunKernel::UpdatePendingChanges() {
  {
    AtomicData<ProgramChange>::Reader reader(fProgramChange);
    if (reader.fresh()) {
      const ProgramChange change = reader.slot();
      fSound->SelectProgram(BankOf(change.value), ProgramOf(change.value), change.flag != 0);
      fBusy.store(true);
      return;
    }
  }
  if (fSound->IsLoading()) {
    fBusy.store(true);
    return;
  }
  if (fHostIDs) {
    const size_t count = std::min<size_t>(fHostIDs->size(), HostValueCount());
    for (size_t i = 0; i < count; ++i) {
      // A NaN never equals: an unsent entry is always sent.
      if (fCurrentValues[i].value == fSentValues[i].value) continue;
      fSentValues[i].value = fCurrentValues[i].value;
      fGlue->SetParameter((*fHostIDs)[i], fCurrentValues[i].value, 0);
    }
  }
  {
    AtomicData<NonAutosChangeSet>::Reader reader(fChanges);
    if (reader.fresh()) {
      auto& entries = reader.slot().entries;
      for (const OverrideEntry& entry : entries) fGlue->SetParameter(entry.first, entry.second, 0);
      entries.clear();  // keeps its storage: the audio thread neither allocates nor frees
    }
  }
  fBusy.store(false);
}

void StereoZunKernel::UpdateFromHost() {
  ZunEffectRampSet_GetCurrentRampValues(fRampSet, nullptr, fCurrentValues.data(), HostValueCount());
  UpdatePendingChanges();
}

void StereoZunKernel::ProcessBlock(float** outputs, uint8_t* outputSilent, bool playing,
                                   double songPosition, float, float, float s1, float s2, float t1,
                                   float t2, float t3, float* const* sideChains,
                                   const uint8_t* sideChainSilent, int32_t sideChainCount,
                                   IZunTimeline* context) {
  ZunRampIterState lock{};
  lock.locked = 0;
  lock.unlock = nullptr;
  ZunEffectRampIter_FocusAndLock(fRampIter, &lock);
  // The lock ends on every way out, an exception from the engine included.
  struct Unlock {
    ZunRampIterState& lock;
    ~Unlock() {
      if (lock.locked != 0 && lock.unlock) lock.unlock(lock.locked, lock.cookie);
    }
  } unlock{lock};

  fGlue->SetTransport(playing ? 1 : 0, songPosition, t1, t2, t3, s1 * fSampleRateInverse,
                      s2 * fSampleRateInverse);
  fGlue->SetTime(fSamplePosition);
  DrainMidiInput(context);

  const int32_t rampCount = HostValueCount();
  auto next = [&] {
    int32_t start = 0, length = 0;
    if (!ZunEffectRampIter_NextEx(fRampIter, &lock, &start, &length, fCurrentValues.data(),
                                  rampCount, true, &fIterChangeCounter))
      return false;
    fSegmentStart = start;
    fSegmentLength = length;
    return true;
  };
  next();
  UpdatePendingChanges();
  VEXA_QXR_Lumora::SideChainInputs inputs{sideChains, sideChainSilent, sideChainCount};
  for (;;) {
    fGlue->RenderSegment(outputs, outputSilent, 2, &inputs, fSegmentLength, fSegmentStart);
    if (!next()) break;
    UpdatePendingChanges();
  }
  fSamplePosition += static_cast<uint64_t>(fBlockSize);
}

}  // namespace qz7
