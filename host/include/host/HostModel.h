#pragma once
// The host model behind the two host libraries: what `vexahost` and the tests set up and
// inspect. One model per process, like the real host.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/VexaAudioSystem.h"

namespace vexahost {

// One slice a scripted ramp iterator answers: offset and length within the block, and the
// values of chosen ramps from the slice's start.
struct ScriptedSlice {
  int32_t offset;
  int32_t length;
  std::map<int32_t, float> values;
};

class __attribute__((visibility("default"))) HostModel {
 public:
  static HostModel& Get();

  // Back to a fresh host: version 8.0, 48 kHz, 512-sample blocks, every hook answering.
  void Reset();

  void SetVersion(int32_t major, int32_t minor) {
    fMajor = major;
    fMinor = minor;
  }
  // Read on the audio thread: plain atomics, no lock.
  void SetSampleRate(double rate) { fSampleRate.store(rate, std::memory_order_relaxed); }
  void SetBlockSize(int32_t samples) { fBlockSize.store(samples, std::memory_order_relaxed); }
  double SampleRate() const { return fSampleRate.load(std::memory_order_relaxed); }
  int32_t BlockSize() const { return fBlockSize.load(std::memory_order_relaxed); }
  // A selector switched off answers false, as a host without that service would.
  void SetHookAnswers(int32_t selector, bool answers);
  void SetHookValue(int32_t selector, int32_t value) { fHookValues[selector] = value; }
  void SetHostText(const std::string& utf8) { fHostText = utf8; }
  // The host's buses (UTF-8 names) and its driver's real-time flag; none and true after Reset.
  void SetBuses(std::vector<std::string> names);
  void SetDriverRealtime(bool realtime) { fRealtime.store(realtime, std::memory_order_relaxed); }

  // What plug-ins told the host.
  std::vector<std::string> TextsFromPlugins() const;
  // The handle each of those texts came with, in the same order.
  std::vector<uint64_t> TextHandlesFromPlugins() const;
  int32_t EffectSignals(uint64_t classHandle) const;
  // Edits a plug-in made on its ramps, in order: "begin ID" when it takes a ramp over,
  // "value ID V" for each value it writes while holding it, "end ID" when it lets go.
  std::vector<std::string> RampEdits() const;
  void ClearRampEdits();
  // Kept in fixed room without a lock or a heap call: a kernel may write ramps on the audio
  // thread. Past the room (the first edits of a long render) edits are not kept.
  enum class RampEditKind : uint8_t { kBegin, kValue, kEnd };
  void NoteRampEdit(RampEditKind kind, int32_t id, float value = 0.0f);

  // Host buffers are counted: a buffer not freed, or freed twice or unknown, is an error.
  // They come from a pool that serves the audio thread without a lock or a heap call.
  int32_t OutstandingBuffers() const;
  int32_t BufferErrors() const;

  // Ramp sets live in the host; these let the host side drive them. A host out of memory
  // makes none.
  void SetRampSetsRefused(bool refused) { fRefuseRampSets = refused; }
  std::vector<ZunRampSet*> RampSets() const;
  void SetRampValue(ZunRampSet* set, int32_t id, float value);
  // The automation manager the set's settings registered; null when none.
  IZunEffectAutomationMgr* AutomationMgrOf(ZunRampSet* set) const;
  // The slices the next block answers (an empty script: no slice at all); without a script
  // one slice covers the block.
  void ScriptSlices(ZunRampSet* set, const std::vector<ScriptedSlice>& slices);
  void SetBlockLength(ZunRampSet* set, int32_t length);
  // A parameter that has no ramp but that the set's automation manager named stepped takes
  // its automation as values scheduled at sample times through that manager (host form: the
  // step index), not as slice values. Called by the thread that scripts the blocks.
  static bool SchedulesValues(ZunRampSet* set, int32_t id);
  static void ScheduleValue(ZunRampSet* set, int32_t id, float value, double sampleTime);

  // The same script written in place by the thread that renders, between its render calls:
  // no lock, and no heap call within the room reserved beforehand (on another thread) for
  // `slices` slices carrying `values` values in all.
  void ReserveScript(ZunRampSet* set, size_t slices, size_t values);
  static void BeginScript(ZunRampSet* set);
  static void AddSlice(ZunRampSet* set, int32_t offset, int32_t length);
  static void AddSliceValue(ZunRampSet* set, int32_t id, float value);  // to the last slice

  // What the host learned of a class's parameters (typed query 8), so that it can read its
  // own preset files into settings streams in each parameter's host form.
  struct ParamHostType {
    int32_t type;  // host data-type code as the class reports it (12 also for its own doubles)
    bool scalar;
    double minimum = 0.0, maximum = 0.0;
  };
  void SetParamHostTypes(uint32_t maker, uint32_t product, std::map<int32_t, ParamHostType> types);
  std::map<int32_t, ParamHostType> GetParamHostTypes(uint32_t maker, uint32_t product) const;

  // The class a settings stream is meant for: the host's own preset files then give that
  // class's entry. An untagged stream takes the first effect entry of a file.
  void TagSettingsStream(const void* stream, uint32_t maker, uint32_t product);
  void UntagSettingsStream(const void* stream);
  std::optional<std::pair<uint32_t, uint32_t>> SettingsStreamTag(const void* stream) const;

  // The high-priority task thread (hook 0) runs tasks in the order they came, one at a time;
  // this waits until it has run every task queued so far.
  void WaitForTasks();

  // Host-side allocations through the public-objects library.
  int64_t OutstandingAllocations() const;

  // ---- used by the exported functions ----
  bool Hook(uint64_t handle, int32_t selector, const void* input, void* output);
  int32_t CountBuses() const;
  bool DriverIsRealtime() const { return fRealtime.load(std::memory_order_relaxed); }
  bool GetBusName(int32_t index, bool stereo, HostTextRecord* name) const;
  float* AllocateBuffer();
  void FreeBuffer(float* buffer);
  void NoteAllocation(int delta) { fAllocations += delta; }
  ZunRampSet* MakeRampSet(IZunEffectSettings* settings);
  void DeleteRampSet(ZunRampSet* set);

 private:
  HostModel();
  ~HostModel();

  struct RampEdit {
    std::atomic<bool> ready{false};
    RampEditKind kind = RampEditKind::kBegin;
    int32_t id = 0;
    float value = 0.0f;
  };
  static constexpr size_t kMaxRampEdits = 10000;
  void QueueTask(const ZunHostTask& task);
  void RunTasks();

  mutable std::mutex fMutex;
  int32_t fMajor = 8, fMinor = 0;
  std::atomic<double> fSampleRate{48000.0};
  std::atomic<int32_t> fBlockSize{512};
  std::set<int32_t> fSilentSelectors;
  std::map<int32_t, int32_t> fHookValues;
  std::string fHostText;
  std::vector<std::string> fBuses;
  std::atomic<bool> fRealtime{true};
  std::vector<std::string> fTexts;
  std::vector<uint64_t> fTextHandles;
  std::map<uint64_t, int32_t> fSignals;
  std::unique_ptr<RampEdit[]> fRampEdits;
  std::atomic<size_t> fRampEditCount{0};
  std::unique_ptr<class BufferPool> fBuffers;
  std::atomic<int32_t> fBufferErrors{0};
  std::set<ZunRampSet*> fRampSets;
  bool fRefuseRampSets = false;
  std::atomic<int64_t> fAllocations{0};
  std::map<std::pair<uint32_t, uint32_t>, std::map<int32_t, ParamHostType>> fParamTypes;
  std::map<const void*, std::pair<uint32_t, uint32_t>> fStreamTags;
  std::mutex fTaskMutex;
  std::condition_variable fTaskWake;
  std::deque<ZunHostTask> fTasks;
  bool fTaskRunning = false;
  bool fStopTasks = false;
  std::thread fTaskThread;  // started by the first task
};

}  // namespace vexahost
