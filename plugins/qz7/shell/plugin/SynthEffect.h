#pragma once
// The synthesizer's instance: the sound's client (changes made inside the sound reach the
// host as touched edits), the side-chain routing that follows the bus selectors, and the idle
// step that keeps host automation and sound changes in step.
#include <cstdint>
#include <map>
#include <memory>

#include "qz7/engine/sound/Sound.h"
#include "qz7/shell/plugin/HandyZunEffect.h"

namespace qz7 {

class SynthEffect final : public HandyZunEffect, public VEXA_QXR_Lumora::SoundClientInterface {
 public:
  SynthEffect(HandyZunEffectClass& owner, int32_t variantKey, int32_t hostArgument);
  ~SynthEffect() noexcept override;

  void HandleEffectEvent(int32_t event) override;

  // SoundClientInterface (the idle step delivers them).
  void ParameterChanged(int32_t id, float value) override;
  void StringParameterChanged(int32_t, const WideString&) override {}
  void ProgramChanged(int32_t bank, int32_t program, const WideString& bankName,
                      const WideString& programName) override;
  void ModifiedChanged(bool modified) override;
  void PatchListChanged() override;
  void BankChanged(int32_t bank) override;
  void MidiNameDocumentChanged(const WideString& path) override;

  // Runs every scalar property's current value through ParameterChanged.
  void RefreshAllFromSound();
  // Ends the host edit of every sound change older than the host's touch time-out.
  void ReleaseTouches();
  size_t TouchCount() const { return fTouches.size(); }
  // The side-chain input a selector change routes (0 A, 1 B).
  void RouteSideChain(int32_t input);

 protected:
  void ProcessingStarted() override;

 private:
  class SidechainListener;
  void SendNameDocument();
  class DefaultIdleChore;
  struct SideChainCache {
    int32_t bus = -1;
    bool stereo = false;
  };

  VEXA_QXR_Lumora::SoundInterface* fSound = nullptr;
  std::unique_ptr<SidechainListener> fListener;
  IdleChoreAdapter* fDefaultChore = nullptr;  // one reference, registered for life
  std::map<int32_t, int64_t> fTouches;        // identifier to performance-counter time
  WideString fNameDocument;
  SideChainCache fSideChains[2];
};

}  // namespace qz7
