#include "shell/ZunVSTAutomationMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "host/IZunHostClient.h"
#include "host/ZunTimeline.h"
#include "shell/HostReports.h"
#include "shell/VST3ParameterChanges.h"
#include "shell/VSTWrapper.h"
#include "shell/ZunVST3EffectLink.h"
#include "shell/ZunVST3SupportClass.h"

namespace {

// The host's automation resolution in milliseconds (its client's request 19).
float HostResolution() {
  VexaCOM::IVexaUnknown* client = nullptr;
  float ms = ZunVSTAutomationMgr::kDefaultResolutionMs;
  if (ZunEffectHelper_Hook(0, kZunHookClientObject, nullptr, &client) && client) {
    float answer = 0.0f;
    if (static_cast<IZunHostClient*>(client)->Request(kZunRequestAutomationResolution, nullptr,
                                                      &answer))
      ms = answer;
  }
  return ms;
}

template <class Map>
auto FindIn(Map& map, int32_t id) -> decltype(&map.front().second) {
  auto it = std::lower_bound(map.begin(), map.end(), id,
                             [](const auto& entry, int32_t key) { return entry.first < key; });
  return it != map.end() && it->first == id ? &it->second : nullptr;
}

}  // namespace

float ZunVSTAutomationMgr::ParamState::ToHost(double normalized) const {
  if (steps <= 0) return static_cast<float>(normalized);
  return static_cast<float>(std::min<double>(steps, std::round(steps * normalized)));
}

double ZunVSTAutomationMgr::ParamState::FromHost(float hostValue) const {
  return steps > 1 ? static_cast<double>(hostValue) / steps : hostValue;
}

int32_t ZunVSTAutomationMgr::ComputeInterval(double sampleRate, float resolutionMs) {
  if (!(resolutionMs > 0.0f) || !std::isfinite(resolutionMs)) resolutionMs = kDefaultResolutionMs;
  const double perMs = static_cast<double>(static_cast<int64_t>(sampleRate) / 1000);
  const double interval = perMs * resolutionMs;
  // A zero interval would never move the emission time on.
  if (!(interval >= 1.0)) return 1;
  return interval >= 1e9 ? 1000000000 : static_cast<int32_t>(interval);
}

ZunVSTAutomationMgr::ZunVSTAutomationMgr(ZunVST3EffectLink& effect, ZunRampSet* rampSet,
                                         const std::vector<RampEntry>& entries)
    : fRampSet(rampSet),
      fToController(kReservedNodes),
      fHostEdits(effect.SupportClass().Info().fParams.size()),
      fEffect(effect) {
  fScheduled.reserve(1000);
  fRampReader.interval =
      ComputeInterval(ZunEffectHelper_SampleRate(effect.HostHandle()), HostResolution());
  fRampReader.entries = entries;
  fRampReader.fNumRamping = static_cast<int32_t>(entries.size());
  fRampReader.lines.assign(entries.size(), ZunRampLine{0.0f, 0.0f});
  fRampReader.skips.assign(entries.size(), 0);
  fRampReader.iter = ZunEffectRampSet_GetRampIter(rampSet);
  ZunEffectHelper_Hook(effect.HostHandle(), kZunHookSetUpRampIter, fRampReader.iter, nullptr);

  const auto& params = effect.SupportClass().Info().fParams;
  int32_t rampIndex = 0;
  for (const auto& param : params) {
    ParamState state;
    state.steps = param.fParamInfo.stepCount;
    if (state.steps <= 0) {
      state.rampIndex = rampIndex++;
      fRampingStateMap.emplace_back(param.fID, state);
    } else {
      fDiscreteStateMap.emplace_back(param.fID, state);
    }
  }
  auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::sort(fRampingStateMap.begin(), fRampingStateMap.end(), byId);
  std::sort(fDiscreteStateMap.begin(), fDiscreteStateMap.end(), byId);
  if (static_cast<size_t>(fRampReader.fNumRamping) != fRampingStateMap.size())
    bridge::ReportAssert("numRamping == fRampingStateMap.size()");
  fEditedIds.reserve(params.size());
  fOneOffs.reserve(params.size());
  fLateValues.reserve(params.size());
  fToProcessor.resize(params.size());
  fToProcessorOrder.reserve(params.size());
  std::vector<uint32_t> ids;
  ids.reserve(params.size());
  for (const auto& param : params) ids.push_back(static_cast<uint32_t>(param.fID));
  fToController.SetIds(std::move(ids));

  int32_t candidate = 0;
  do {
    candidate = std::rand();
  } while (Find(static_cast<uint32_t>(candidate)));
  fNoParam = candidate;
  fBroadcastingParam.store(candidate, std::memory_order_release);
}

ZunVSTAutomationMgr::~ZunVSTAutomationMgr() = default;

const ZunVSTAutomationMgr::ParamState* ZunVSTAutomationMgr::Find(uint32_t id) const {
  return const_cast<ZunVSTAutomationMgr*>(this)->FindMutable(id);
}

ZunVSTAutomationMgr::ParamState* ZunVSTAutomationMgr::FindMutable(uint32_t id) {
  const auto key = static_cast<int32_t>(id);
  if (ParamState* state = FindIn(fRampingStateMap, key)) return state;
  return FindIn(fDiscreteStateMap, key);
}

uint32_t ZunVSTAutomationMgr::IdOfSlot(int32_t slot) const {
  const auto ramping = static_cast<int32_t>(fRampingStateMap.size());
  const auto& entry = slot < ramping ? fRampingStateMap[static_cast<size_t>(slot)]
                                     : fDiscreteStateMap[static_cast<size_t>(slot - ramping)];
  return static_cast<uint32_t>(entry.first);
}

int32_t ZunVSTAutomationMgr::SlotOf(uint32_t id) const {
  const auto key = static_cast<int32_t>(id);
  int32_t base = 0;
  for (const StateMap* map : {&fRampingStateMap, &fDiscreteStateMap}) {
    auto it = std::lower_bound(map->begin(), map->end(), key,
                               [](const auto& entry, int32_t k) { return entry.first < k; });
    if (it != map->end() && it->first == key) return base + static_cast<int32_t>(it - map->begin());
    base += static_cast<int32_t>(map->size());
  }
  return -1;
}

// ---- host slots ---------------------------------------------------------------------------

void ZunVSTAutomationMgr::SetMarked(int32_t id, bool marked) {
  CoreMutexGuard guard(fMutex);
  if (ParamState* state = FindMutable(static_cast<uint32_t>(id))) state->fMarked = marked;
}

bool ZunVSTAutomationMgr::IsMarked(int32_t id) {
  CoreMutexGuard guard(fMutex);
  const ParamState* state = Find(static_cast<uint32_t>(id));
  return state && state->fMarked;
}

void ZunVSTAutomationMgr::ClearScheduled() {
  CoreMutexGuard guard(fMutex);
  fScheduled.clear();
}

void ZunVSTAutomationMgr::ClearScheduledFrom(double sampleTime) {
  CoreMutexGuard guard(fMutex);
  fScheduled.erase(std::remove_if(fScheduled.begin(), fScheduled.end(),
                                  [&](const Scheduled& s) { return s.time >= sampleTime; }),
                   fScheduled.end());
  std::make_heap(fScheduled.begin(), fScheduled.end(), &ComesAfter);
}

bool ZunVSTAutomationMgr::IsTouched(int32_t id) {
  CoreMutexGuard guard(fMutex);
  const ParamState* state = Find(static_cast<uint32_t>(id));
  return state && state->fTouched;
}

void ZunVSTAutomationMgr::SetTouched(int32_t id, bool touched) {
  {
    CoreMutexGuard guard(fMutex);
    if (ParamState* state = FindMutable(static_cast<uint32_t>(id))) state->fTouched = touched;
  }
  if (!IsBroadcasting(id))
    QueueForPlugin(id, touched ? AutomationEvent::kBeginGesture : AutomationEvent::kEndGesture,
                   0.0f);
}

void ZunVSTAutomationMgr::SetBlocked(int32_t id, bool blocked) {
  CoreMutexGuard guard(fMutex);
  if (ParamState* state = FindMutable(static_cast<uint32_t>(id))) state->fBlocked = blocked;
}

void ZunVSTAutomationMgr::SetValue(int32_t id, float hostValue) {
  if (!IsBroadcasting(id)) QueueForPlugin(id, AutomationEvent::kValue, hostValue);
}

bool ZunVSTAutomationMgr::ComesAfter(const Scheduled& a, const Scheduled& b) {
  const auto samples = static_cast<int64_t>(a.time - b.time);
  if (samples != 0) return samples > 0;
  return a.sequence > b.sequence;
}

// Beyond 2^53 samples a position no longer counts whole samples.
constexpr double kFarthestSample = 9007199254740992.0;

void ZunVSTAutomationMgr::ScheduleValue(int32_t id, float hostValue, double time) {
  // A time that is no sample position (not a number, infinite, or past any a host counts to)
  // would never come due and, ordered with the rest, hold back every value behind it.
  if (!(std::fabs(time) <= kFarthestSample)) return;
  CoreMutexGuard guard(fMutex);
  ++fSequence;
  fScheduled.push_back({id, time, hostValue, fSequence});
  std::push_heap(fScheduled.begin(), fScheduled.end(), &ComesAfter);
}

void ZunVSTAutomationMgr::Unused14() {
  bridge::ReportDebug("ZunVSTAutomationMgr", "this should not get called");
}

float ZunVSTAutomationMgr::GetValue(int32_t id) {
  const ParamState* state = Find(static_cast<uint32_t>(id));
  if (!fVST || !state) return 0.0f;
  return state->ToHost(fVST->Controller()->getParamNormalized(static_cast<uint32_t>(id)));
}

bool ZunVSTAutomationMgr::HandleMessage(int32_t type, const int32_t* id, void* value) {
  switch (type) {
    case 0: {
      CoreMutexGuard barrier(fMutex);
      return true;
    }
    case 2: {
      if (!id || !value) return false;
      int32_t touched = 0;
      std::memcpy(&touched, value, sizeof touched);
      if (!IsBroadcasting(*id))
        QueueForPlugin(*id, touched ? AutomationEvent::kBeginGesture : AutomationEvent::kEndGesture,
                       0.0f);
      return true;
    }
    case 3: {
      if (!id || !value) return false;
      float hostValue = 0.0f;
      std::memcpy(&hostValue, value, sizeof hostValue);
      if (!IsBroadcasting(*id)) QueueForPlugin(*id, AutomationEvent::kValue, hostValue);
      return true;
    }
    case 4: {
      if (!fVST || !id || !value) return false;
      if (!Find(static_cast<uint32_t>(*id))) return false;
      const float hostValue = GetValue(*id);
      std::memcpy(value, &hostValue, sizeof hostValue);
      return true;
    }
    default: return false;
  }
}

// ---- the live plug-in -------------------------------------------------------------------

void ZunVSTAutomationMgr::SetVST(VSTWrapper* wrapper) {
  fVST = wrapper;
  fRampReader.fVST = wrapper;
  if (!wrapper) return;
  for (StateMap* map : {&fRampingStateMap, &fDiscreteStateMap})
    for (auto& [id, state] : *map)
      state.value =
          state.ToHost(wrapper->Controller()->getParamNormalized(static_cast<uint32_t>(id)));
}

void ZunVSTAutomationMgr::DetachRampSet() {
  fBroadcastLock.Enter();
  fRampSet = nullptr;
  fBroadcastLock.Leave();
}

void ZunVSTAutomationMgr::UpdateInterval() {
  fRampReader.interval.store(
      ComputeInterval(ZunEffectHelper_SampleRate(fEffect.HostHandle()), HostResolution()),
      std::memory_order_relaxed);
}

// ---- host edits for the plug-in ----------------------------------------------------------

void ZunVSTAutomationMgr::QueueForPlugin(int32_t id, int32_t type, float hostValue) {
  // Neither the processor nor the controller has a use for an id the class does not have.
  const int32_t slot = SlotOf(static_cast<uint32_t>(id));
  if (slot < 0) return;
  const ParamState* state = Find(static_cast<uint32_t>(id));
  const double time = fEffect.EditSampleTime();
  AutomationEvent event{time, static_cast<uint32_t>(id), 0.0, type, AutomationEvent::kFromHost};
  if (type == AutomationEvent::kValue) event.value = state->FromHost(hostValue);
  fQueueLock.Enter();
  try {
    fHostEdits.Put(event, static_cast<size_t>(slot));
    if (type == AutomationEvent::kValue) PutOneOff(slot, event);
  } catch (...) {
    fQueueLock.Leave();
    throw;
  }
  fQueueLock.Leave();
}

void ZunVSTAutomationMgr::PutOneOff(int32_t slot, const AutomationEvent& event) {
  OneOff& waiting = fToProcessor[static_cast<size_t>(slot)];
  if (!waiting.waiting) {
    waiting.waiting = true;
    waiting.fromController = false;
    fToProcessorOrder.push_back(slot);  // within the room reserved for every slot
  }
  waiting.value = event.value;
  waiting.fromController |= event.source == AutomationEvent::kFromController;
}

// ---- the block step (audio thread) -------------------------------------------------------

void ZunVSTAutomationMgr::AddPoint(Steinberg::Vst::VST3ParameterSet& changes, uint32_t id,
                                   int32_t offset, double value) {
  try {
    int32_t index = 0;
    Steinberg::Vst::VST3ParameterQueue* queue = changes.Add(id, index);
    int32_t point = 0;
    if (queue) queue->addPoint(offset, value, point);  // null: no room left, counted there
  } catch (const std::bad_alloc&) {
    // Out of memory on the audio thread: the point is lost, the block goes on.
  }
}

void ZunVSTAutomationMgr::Process(IZunTimeline* context, bool playing, double start, int32_t length,
                                  Steinberg::Vst::VST3ParameterSet& changes) {
  if (!fVST) {
    bridge::ReportAssert("fVST != NULL");
    return;
  }
  ReadRamps(context, playing, start, length, changes);

  const double end = start + length;
  if (playing && std::fabs(start) <= kFarthestSample && fMutex.TryLock()) {
    while (!fScheduled.empty() && static_cast<int64_t>(end - fScheduled.front().time) >= 1) {
      std::pop_heap(fScheduled.begin(), fScheduled.end(), &ComesAfter);
      const Scheduled s = fScheduled.back();
      fScheduled.pop_back();
      const ParamState* state = Find(static_cast<uint32_t>(s.id));
      if (!state || state->fTouched || state->fBlocked) continue;
      const auto offset = static_cast<int64_t>(s.time - start);
      if (offset < 0) {
        // Due before this block (late, or scheduled in the past): it plays at the block's
        // start, where of several for one parameter the latest stands, as it would have.
        const auto id = static_cast<uint32_t>(s.id);
        auto same = std::find_if(fLateValues.begin(), fLateValues.end(),
                                 [&](const AutomationEvent& e) { return e.id == id; });
        if (same != fLateValues.end())
          same->value = state->FromHost(s.value);
        else if (fLateValues.size() < fLateValues.capacity())
          fLateValues.push_back({start, id, state->FromHost(s.value)});
        continue;
      }
      AddPoint(changes, static_cast<uint32_t>(s.id),
               static_cast<int32_t>(std::min<int64_t>(offset, std::max(0, length - 1))),
               state->FromHost(s.value));
    }
    fMutex.Unlock();
  }

  // One-off values all play at the block's start: of several for one parameter the latest
  // counts, which is all that waits. Only the class's parameters have a place, so the lists
  // stay within the room reserved for them and the audio thread never allocates here.
  fEditedIds.clear();
  fOneOffs.clear();
  if (fQueueLock.TryEnter()) {
    for (const int32_t slot : fToProcessorOrder) {
      OneOff& waiting = fToProcessor[static_cast<size_t>(slot)];
      waiting.waiting = false;
      const uint32_t id = IdOfSlot(slot);
      if (fOneOffs.size() < fOneOffs.capacity())
        fOneOffs.push_back({start, id, waiting.value, AutomationEvent::kValue,
                            waiting.fromController ? AutomationEvent::kFromController
                                                   : AutomationEvent::kFromHost});
      if (!waiting.fromController) continue;
      auto at = std::lower_bound(fEditedIds.begin(), fEditedIds.end(), id);
      if ((at == fEditedIds.end() || *at != id) && fEditedIds.size() < fEditedIds.capacity())
        fEditedIds.insert(at, id);
    }
    fToProcessorOrder.clear();
    fQueueLock.Leave();
  }
  for (const AutomationEvent& e : fOneOffs) AddPoint(changes, e.id, 0, static_cast<float>(e.value));
  // Late values come before anything else at the block's start, so a point already there
  // stands.
  for (const AutomationEvent& e : fLateValues) AddPoint(changes, e.id, 0, e.value);
  fLateValues.clear();

  for (int32_t i = 0; i < changes.getParameterCount(); ++i) {
    Steinberg::Vst::IParamValueQueue* queue = changes.getParameterData(i);
    if (!queue || queue->getPointCount() < 1) continue;
    int32_t offset = 0;
    double value = 0.0;
    if (queue->getPoint(0, offset, value) != Steinberg::kResultOk) continue;
    const uint32_t id = queue->getParameterId();
    if (std::binary_search(fEditedIds.begin(), fEditedIds.end(), id)) continue;
    const AutomationEvent delivered{start, id, value, AutomationEvent::kValue,
                                    AutomationEvent::kDelivered};
    if (!fToController.push_back(delivered)) fDropped.fetch_add(1, std::memory_order_relaxed);
  }
}

void ZunVSTAutomationMgr::ReadRamps(IZunTimeline* context, bool playing, double start,
                                    int32_t length, Steinberg::Vst::VST3ParameterSet& changes) {
  RampReader& r = fRampReader;
  const int64_t interval = r.interval.load(std::memory_order_relaxed);
  const auto alignedStart = [&] {
    // A broken host's position may be no number or lie beyond any whole number of samples.
    constexpr double kFarthest = 4611686018427387904.0;  // 2^62
    const auto whole = start == start
                           ? static_cast<int64_t>(std::clamp(start, -kFarthest, kFarthest))
                           : int64_t{0};
    return static_cast<double>((whole + interval - 1) / interval * interval);
  };
  if (playing != r.lastPlaying || (context && context->Slot16())) {
    r.lastPlaying = playing;
    r.next = alignedStart();
  } else if (r.next < start || r.next >= start + length + interval) {
    // The host moved without saying so (a jump, a loop): emission would stall behind or
    // ahead of the blocks.
    r.next = alignedStart();
  }

  ZunRampIterState lock{};
  ZunEffectRampIter_FocusAndLock(r.iter, &lock);
  int32_t segmentOffset = 0, segmentLength = 0;
  bool hasSegment = false;
  while (ZUNPRIV0000E(r.iter, &lock, &segmentOffset, &segmentLength, r.lines.data(), r.skips.data(),
                      r.fNumRamping, false, &hasSegment)) {
    if (!hasSegment) continue;
    const double segmentStart = start + segmentOffset;
    const double segmentEnd = segmentStart + segmentLength;
    if (r.next < segmentStart) continue;
    while (r.next < segmentEnd) {
      const auto intoSegment = static_cast<int64_t>(r.next - segmentStart);
      const auto blockOffset = static_cast<int32_t>(
          std::clamp<int64_t>(static_cast<int64_t>(r.next - start), 0, std::max(0, length - 1)));
      for (auto& [id, state] : fRampingStateMap) {
        if (state.isDiscrete()) {
          bridge::ReportAssert("not state.isDiscrete()");
          continue;
        }
        const int32_t index = state.rampIndex;
        if (index < 0 || index >= r.fNumRamping) {
          bridge::ReportAssert("index >= 0 and index < fNumRamping");
          continue;
        }
        if (r.skips[static_cast<size_t>(index)]) continue;
        const ZunRampLine& line = r.lines[static_cast<size_t>(index)];
        const float value = line.start + static_cast<float>(intoSegment) * line.slope;
        if (value == state.value) continue;  // NaN on either side counts as a change
        state.value = value;
        AddPoint(changes, static_cast<uint32_t>(id), blockOffset, value);
      }
      r.next += static_cast<double>(interval);
    }
  }
  if (lock.locked && lock.unlock) lock.unlock(lock.locked, lock.cookie);
}

// ---- plug-in edits to the host -----------------------------------------------------------

void ZunVSTAutomationMgr::NotifyHost(uint32_t id, NotifyKind kind, double value) {
  const ParamState* state = Find(id);
  const float hostValue =
      state && state->isDiscrete() ? state->ToHost(value) : static_cast<float>(value);
  auto* message = new std::pair<ZunVSTAutomationMgr*, Message>(this, {id, kind, hostValue});
  AddRef();  // the task keeps the manager until it has run
  ZunHostTask task{&RunBroadcast, message};
  if (!ZunEffectHelper_Hook(fEffect.HostHandle(), kZunHookHighPriorityTask, &task, nullptr))
    RunBroadcast(message);
}

void ZunVSTAutomationMgr::RunBroadcast(void* context) {
  auto* message = static_cast<std::pair<ZunVSTAutomationMgr*, Message>*>(context);
  ZunVSTAutomationMgr* self = message->first;
  try {
    self->Broadcast(message->second);
  } catch (...) {
    // The host's task thread must not see an exception.
  }
  delete message;
  self->Release();
}

void ZunVSTAutomationMgr::Broadcast(const Message& message) {
  {
    std::lock_guard waiting(fWaitingLock);
    fWaiting.push_back(message);
  }
  std::vector<AutomationEvent> echoes;
  for (;;) {
    // Whoever holds the lock hands over what waits, this message included.
    if (!fBroadcastLock.TryEnter()) return;
    for (;;) {
      Message next{};
      {
        std::lock_guard waiting(fWaitingLock);
        if (fWaiting.empty()) break;
        next = fWaiting.front();
        fWaiting.pop_front();
      }
      Deliver(next, echoes);
    }
    fBroadcastLock.Leave();
    if (!echoes.empty()) {
      fQueueLock.Enter();
      for (const AutomationEvent& e : echoes)
        if (const int32_t slot = SlotOf(e.id); slot >= 0) PutOneOff(slot, e);
      fQueueLock.Leave();
      echoes.clear();
    }
    std::lock_guard waiting(fWaitingLock);
    if (fWaiting.empty()) return;
  }
}

void ZunVSTAutomationMgr::Deliver(const Message& message, std::vector<AutomationEvent>& echoes) {
  const auto id = static_cast<int32_t>(message.id);
  switch (message.kind) {
    case kBegin:
    case kEnd:
      fBroadcastingParam.store(id, std::memory_order_release);
      ZunEffectRampSet_SetOverride(fRampSet, id, message.kind == kBegin);
      fBroadcastingParam.store(fNoParam, std::memory_order_release);
      break;
    case kValue: {
      if (!ZunEffectRampSet_IsOverridden(fRampSet, id)) break;
      fBroadcastingParam.store(id, std::memory_order_release);
      ZunEffectRampSet_SetOverrideValue(fRampSet, id, message.value);
      fBroadcastingParam.store(fNoParam, std::memory_order_release);
      // The processor hears the plug-in's own edit in normalized form.
      const ParamState* state = Find(message.id);
      const double normalized = state ? state->FromHost(message.value) : message.value;
      echoes.push_back(
          {0.0, message.id, normalized, AutomationEvent::kValue, AutomationEvent::kFromController});
      break;
    }
    default: break;
  }
}
