#pragma once
// The bridge effect's settings: the plug-in's state as three chunks the host keeps ('Cmpt'
// the component state, 'Cntl' the controller state, 'Vst3' the class id, saved in that order),
// a cache of that state while no plug-in instance lives, the host's ramp set with the
// automation manager, and the host gestures for the plug-in's own edits, including the end
// of a gesture the plug-in opened without beginEdit, one second after its last edit.
//
// A restored component or controller chunk takes effect at once. The class id chunk only
// checks the class: the mono and stereo classes of one plug-in share their preset folder, so
// state saved by a sibling class is still restored.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "cache/VST3Records.h"
#include "core/settings/IZunEffectSettings.h"
#include "shell/Locks.h"
#include "shell/ObjectModel.h"

class VSTWrapper;
class ZunVST3EffectLink;
class ZunVSTAutomationMgr;

class ZunVST3SupportSettings final
    : public bridge::HostObject<IZunEffectSettings, bridge::kZunEffectSettingsIID> {
 public:
  static constexpr uint32_t kComponentChunk = 0x436D7074;   // 'Cmpt'
  static constexpr uint32_t kControllerChunk = 0x436E746C;  // 'Cntl'
  static constexpr uint32_t kClassIDChunk = 0x56737433;     // 'Vst3'
  static constexpr uint32_t kHostPresetChunk = 0x56455841;  // 'VEXA'
  static constexpr int64_t kAutoEndTicks = 60;

  // Raises an error record (-108) when the marks or the host's ramp set cannot be had.
  explicit ZunVST3SupportSettings(ZunVST3EffectLink& effect);

  // IZunEffectSettings
  int32_t GetSettingCount() override { return 3; }
  uint32_t GetSettingID(int32_t index) override;
  // RestoreChunk and SaveChunk.
  void ReadSetting(VexaErrorInfo* error, int32_t size, int32_t id, int32_t,
                   IVexaStream* stream) override;
  int32_t GetSettingsVersion() override { return 0; }
  void WriteSetting(VexaErrorInfo* error, int32_t id, IVexaStream* stream) override;
  bool IsBypassed() override;
  void SetBypassed(bool on) override;
  bool Query11(const void* record, double, int32_t) override;
  // LoadHostPreset: the component state from a host preset's 'VEXA' chunk.
  bool Call12(VexaErrorInfo* error, int32_t, double, IVexaStream* stream) override;
  bool Query13(int32_t, double, int32_t) override { return false; }
  void Call14(VexaErrorInfo*, int32_t, double, int32_t) override {}
  ZunRampSet* GetRampSet() override { return fRampSet; }
  bool Query16() override { return false; }

  // The effect's: the live plug-in (null: none), and the state moving to and from it.
  void SetLive(VSTWrapper* wrapper);
  void RestoreCachedState();
  void SaveStateToCache();

  // From the plug-in's controller (any thread).
  void MarkBeginEdit(uint32_t id);
  void PerformEdit(uint32_t id, float value);
  // The host hears of it from the next idle step, on its main thread.
  void MarkChanged() { fChanged.store(1, std::memory_order_release); }
  // From the effect's idle chore.
  void IdleStep();

  ZunVSTAutomationMgr& AutomationMgr() { return *fAutomationMgr; }
  const std::vector<uint8_t>& CachedComponentState() const { return fComponentState; }
  const std::vector<uint8_t>& CachedControllerState() const { return fControllerState; }

 private:
  ~ZunVST3SupportSettings() override;
  void MakeRamps();
  void RestoreChunk(int32_t size, uint32_t id, IVexaStream* stream);
  void SaveChunk(uint32_t id, IVexaStream* stream);
  void LoadHostPreset(IVexaStream* stream);
  std::vector<uint8_t>& Cache(uint32_t id) {
    return id == kComponentChunk ? fComponentState : fControllerState;
  }

  ZunVST3EffectLink& fEffect;
  ClassID fID{};
  ZunRampSet* fRampSet = nullptr;
  int32_t fNumParams = 0;
  VSTWrapper* fVST = nullptr;
  bool fLive = false;
  std::atomic<int32_t> fChanged{0};
  ZunVSTAutomationMgr* fAutomationMgr = nullptr;  // referenced
  std::vector<uint8_t> fComponentState;
  std::vector<uint8_t> fControllerState;
  VexaCoreMutex fMutex;
  std::vector<uint8_t> fBeginMarks;                    // by parameter id below the count
  std::vector<std::pair<int32_t, int64_t>> fAutoEnds;  // id, due tick (0: none); sorted by id
};
