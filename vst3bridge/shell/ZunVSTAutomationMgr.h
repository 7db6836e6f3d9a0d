#pragma once
// Moves parameter values between the host's automation and a bridged plug-in. On the audio
// thread it turns the host's ramps, its scheduled values and the one-off edits into the
// block's parameter changes; the plug-in's edits go to the host as gestures and override
// values from the host's high-priority task thread; host edits and the values delivered to
// the processor wait in queues for the effect's idle chore to hand them to the controller.
//
// Locks: fBroadcastLock before fMutex or fQueueLock; fMutex and fQueueLock are never held
// together. The audio thread only tries fMutex and fQueueLock and leaves for the next block
// what it could not take.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "host/IZunEffectAutomationMgr.h"
#include "host/VexaAudioSystem.h"
#include "shell/AutomationEvent.h"
#include "shell/ControllerChanges.h"
#include "shell/HostEditQueue.h"
#include "shell/Locks.h"
#include "shell/ObjectModel.h"

class IZunTimeline;
class VSTWrapper;
class ZunVST3EffectLink;
namespace Steinberg::Vst {
class VST3ParameterSet;
}

class ZunVSTAutomationMgr final
    : public bridge::HostObject<IZunEffectAutomationMgr, bridge::kZunEffectAutomationMgrIID> {
 public:
  struct RampEntry {
    uint32_t id;
    float defaultValue;
  };
  struct ParamState {
    int32_t rampIndex = -1;  // -1: discrete
    int32_t steps = 0;
    bool fMarked = false;
    bool fTouched = false;
    bool fBlocked = false;
    float value = 0.0f;  // the last value the processor was given, in host form
    bool isDiscrete() const { return steps > 0; }
    // Normalized to host form and back: a stepped parameter's host value is its step index.
    float ToHost(double normalized) const;
    double FromHost(float hostValue) const;
  };
  enum NotifyKind : int32_t { kBegin = 0, kEnd = 1, kValue = 2 };
  static constexpr float kDefaultResolutionMs = 3.0f;
  // Nodes of 64 events made beforehand for the queue the audio thread writes; it makes more
  // only when the idle chore falls further behind than ever before.
  static constexpr int32_t kReservedNodes = 16;

  ZunVSTAutomationMgr(ZunVST3EffectLink& effect, ZunRampSet* rampSet,
                      const std::vector<RampEntry>& entries);

  // IZunEffectAutomationMgr
  void SetMarked(int32_t id, bool marked) override;
  bool IsMarked(int32_t id) override;
  void ClearScheduled() override;
  void ClearScheduledFrom(double sampleTime) override;
  bool IsTouched(int32_t id) override;
  void SetTouched(int32_t id, bool touched) override;
  void SetBlocked(int32_t id, bool blocked) override;
  void SetValue(int32_t id, float hostValue) override;
  float GetValueAgain(int32_t id) override { return GetValue(id); }
  void ScheduleValue(int32_t id, float hostValue, double time) override;
  void Unused14() override;
  float GetValue(int32_t id) override;
  bool HandleMessage(int32_t type, const int32_t* id, void* value) override;

  // The broadcaster's reference keeps the manager alive on the host's task thread, so the
  // count is atomic.
  int32_t AddRef() override { return fRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }
  int32_t Release() override {
    const int32_t count = fRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) delete this;
    return count;
  }

  void SetVST(VSTWrapper* wrapper);
  // The ramp set is about to go: broadcasts still waiting leave the host alone.
  void DetachRampSet();
  void UpdateInterval();
  int32_t Interval() const { return fRampReader.interval.load(std::memory_order_relaxed); }
  // Audio thread, before each process call: adds this block's points to `changes`.
  void Process(IZunTimeline* context, bool playing, double start, int32_t length,
               Steinberg::Vst::VST3ParameterSet& changes);
  // A plug-in edit (normalized value) to the host.
  void NotifyHost(uint32_t id, NotifyKind kind, double value);
  const ParamState* Find(uint32_t id) const;
  // Values for the controller that found neither room nor a parameter's slot.
  int64_t Dropped() const { return fDropped.load(std::memory_order_relaxed); }

  // Read by the effect's idle chore only.
  bridge::ControllerChanges& ToController() { return fToController; }
  bridge::HostEditQueue& HostEdits() { return fHostEdits; }

 private:
  ~ZunVSTAutomationMgr() override;

  struct Scheduled {
    int32_t id;
    double time;
    float value;  // host form
    int32_t sequence;
  };
  // Heap order: true when `a` comes after `b`.
  static bool ComesAfter(const Scheduled& a, const Scheduled& b);

  struct Message {
    uint32_t id;
    int32_t kind;
    float value;  // host form
  };
  static void RunBroadcast(void* message);
  void Broadcast(const Message& message);
  // Under fBroadcastLock: hands one message to the host; a value the processor must also
  // hear goes to `echoes`.
  void Deliver(const Message& message, std::vector<AutomationEvent>& echoes);

  ParamState* FindMutable(uint32_t id);
  // The parameter's place among the class's parameters, -1 for an id the class does not have.
  int32_t SlotOf(uint32_t id) const;
  uint32_t IdOfSlot(int32_t slot) const;
  // Under fQueueLock: a value for the processor's next block.
  void PutOneOff(int32_t slot, const AutomationEvent& event);
  void QueueForPlugin(int32_t id, int32_t type, float hostValue);
  bool IsBroadcasting(int32_t id) const {
    return fBroadcastingParam.load(std::memory_order_acquire) == id;
  }
  void ReadRamps(IZunTimeline* context, bool playing, double start, int32_t length,
                 Steinberg::Vst::VST3ParameterSet& changes);
  void AddPoint(Steinberg::Vst::VST3ParameterSet& changes, uint32_t id, int32_t offset,
                double value);
  static int32_t ComputeInterval(double sampleRate, float resolutionMs);

  std::atomic<int32_t> fRefCount{1};
  using StateMap = std::vector<std::pair<int32_t, ParamState>>;  // sorted by id
  StateMap fRampingStateMap;
  StateMap fDiscreteStateMap;
  std::vector<Scheduled> fScheduled;
  VexaCoreMutex fMutex;
  CriticalSectionHolder fBroadcastLock;
  int32_t fSequence = 0;
  VSTWrapper* fVST = nullptr;
  ZunRampSet* fRampSet;
  int32_t fNoParam = 0;
  std::atomic<int32_t> fBroadcastingParam{0};
  bridge::ControllerChanges fToController;
  std::atomic<int64_t> fDropped{0};
  CriticalSectionHolder fQueueLock;
  bridge::HostEditQueue fHostEdits;
  // Values for the processor's next block, one place per parameter: the block plays only each
  // parameter's latest, so a later value takes the place of one still waiting and nothing
  // grows while no block runs. Under fQueueLock.
  struct OneOff {
    double value = 0.0;
    bool waiting = false;
    bool fromController = false;  // one of the values it stands for was the plug-in's own
  };
  std::vector<OneOff> fToProcessor;        // by slot
  std::vector<int32_t> fToProcessorOrder;  // waiting slots, first arrival first
  // Plug-in edits that found the broadcast lock busy; the holder hands them over before it
  // lets go, so none is lost.
  std::mutex fWaitingLock;
  std::deque<Message> fWaiting;
  // Audio thread: the block's one-off values and the ids the plug-in itself set, and the
  // latest of the scheduled values due before the block.
  std::vector<AutomationEvent> fOneOffs;
  std::vector<AutomationEvent> fLateValues;
  std::vector<uint32_t> fEditedIds;

  struct RampReader {
    VSTWrapper* fVST = nullptr;
    bool lastPlaying = false;
    int32_t fNumRamping = 0;
    ZunRampIter* iter = nullptr;
    std::vector<RampEntry> entries;
    std::vector<ZunRampLine> lines;
    std::vector<uint8_t> skips;
    double next = 0.0;
    // Set by class events on the main thread while blocks run.
    std::atomic<int32_t> interval{1};
  } fRampReader;
  ZunVST3EffectLink& fEffect;
};
