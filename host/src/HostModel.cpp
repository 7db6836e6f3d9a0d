#include "host/HostModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "BufferPool.h"
#include "HostPresetMgr.h"
#include "RampSet.h"
#include "core/com/HostText.h"
#include "host/HostMidi.h"
#include "host/HostServices.h"
#include "host/IZunEffectAutomationMgr.h"

namespace vexahost {

HostModel& HostModel::Get() {
  static HostModel* model = new HostModel;  // lives as long as the process
  return *model;
}

HostModel::HostModel()
    : fRampEdits(new RampEdit[kMaxRampEdits]), fBuffers(std::make_unique<BufferPool>()) {
  Reset();
}

HostModel::~HostModel() {
  {
    std::lock_guard lock(fTaskMutex);
    fStopTasks = true;
  }
  fTaskWake.notify_all();
  if (fTaskThread.joinable()) fTaskThread.join();
}

void HostModel::QueueTask(const ZunHostTask& task) {
  std::lock_guard lock(fTaskMutex);
  if (!fTaskThread.joinable()) fTaskThread = std::thread([this] { RunTasks(); });
  fTasks.push_back(task);
  fTaskWake.notify_all();
}

void HostModel::RunTasks() {
  std::unique_lock lock(fTaskMutex);
  for (;;) {
    fTaskWake.wait(lock, [this] { return fStopTasks || !fTasks.empty(); });
    if (fTasks.empty()) return;
    const ZunHostTask task = fTasks.front();
    fTasks.pop_front();
    fTaskRunning = true;
    lock.unlock();
    task.run(task.context);
    lock.lock();
    fTaskRunning = false;
    fTaskWake.notify_all();
  }
}

void HostModel::WaitForTasks() {
  std::unique_lock lock(fTaskMutex);
  fTaskWake.wait(lock, [this] { return fTasks.empty() && !fTaskRunning; });
}

void HostModel::Reset() {
  WaitForTasks();
  std::lock_guard lock(fMutex);
  fMajor = 8;
  fMinor = 0;
  fSampleRate = 48000.0;
  fBlockSize = 512;
  fSilentSelectors.clear();
  fHookValues.clear();
  fHostText = "vexahost";
  fBuses.clear();
  fRealtime = true;
  fTexts.clear();
  fTextHandles.clear();
  fSignals.clear();
  fBufferErrors = 0;
  fRefuseRampSets = false;
  ClearRampEdits();
}

void HostModel::SetHookAnswers(int32_t selector, bool answers) {
  std::lock_guard lock(fMutex);
  if (answers)
    fSilentSelectors.erase(selector);
  else
    fSilentSelectors.insert(selector);
}

void HostModel::SetBuses(std::vector<std::string> names) {
  std::lock_guard lock(fMutex);
  fBuses = std::move(names);
}

int32_t HostModel::CountBuses() const {
  std::lock_guard lock(fMutex);
  return static_cast<int32_t>(fBuses.size());
}

namespace {

// Cut at a character boundary so the plug-in never reads half a UTF-8 sequence.
size_t Utf8Prefix(const std::string& text, size_t room) {
  if (text.size() <= room) return text.size();
  size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

bool HostModel::GetBusName(int32_t index, bool stereo, HostTextRecord* name) const {
  if (!name || !name->buffer || name->capacity < 1) return false;
  std::string text;
  bool found = false;
  {
    std::lock_guard lock(fMutex);
    const int64_t count = static_cast<int64_t>(fBuses.size());
    const int64_t last = int64_t(index) + (stereo ? 1 : 0);
    if (index >= 0 && last < count) {
      found = true;
      text = fBuses[size_t(index)];
      if (stereo) text += " + " + fBuses[size_t(last)];
    }
  }
  const size_t n = Utf8Prefix(text, static_cast<size_t>(name->capacity - 1));
  std::memcpy(name->buffer, text.data(), n);
  name->buffer[n] = '\0';
  name->isUtf8 = 1;
  return found;
}

std::vector<std::string> HostModel::TextsFromPlugins() const {
  std::lock_guard lock(fMutex);
  return fTexts;
}

std::vector<uint64_t> HostModel::TextHandlesFromPlugins() const {
  std::lock_guard lock(fMutex);
  return fTextHandles;
}

std::vector<std::string> HostModel::RampEdits() const {
  std::vector<std::string> edits;
  const size_t n = std::min(fRampEditCount.load(std::memory_order_acquire), kMaxRampEdits);
  for (size_t i = 0; i < n; ++i) {
    const RampEdit& e = fRampEdits[i];
    if (!e.ready.load(std::memory_order_acquire)) continue;  // still being written
    char text[64];
    switch (e.kind) {
      case RampEditKind::kBegin: std::snprintf(text, sizeof text, "begin %d", e.id); break;
      case RampEditKind::kEnd: std::snprintf(text, sizeof text, "end %d", e.id); break;
      case RampEditKind::kValue:
        std::snprintf(text, sizeof text, "value %d %g", e.id, double(e.value));
        break;
    }
    edits.emplace_back(text);
  }
  return edits;
}

void HostModel::ClearRampEdits() {
  const size_t n = std::min(fRampEditCount.load(std::memory_order_acquire), kMaxRampEdits);
  for (size_t i = 0; i < n; ++i) fRampEdits[i].ready.store(false, std::memory_order_relaxed);
  fRampEditCount.store(0, std::memory_order_release);
}

void HostModel::NoteRampEdit(RampEditKind kind, int32_t id, float value) {
  const size_t at = fRampEditCount.fetch_add(1, std::memory_order_acq_rel);
  if (at >= kMaxRampEdits) {
    fRampEditCount.store(kMaxRampEdits, std::memory_order_relaxed);
    return;
  }
  RampEdit& e = fRampEdits[at];
  e.kind = kind;
  e.id = id;
  e.value = value;
  e.ready.store(true, std::memory_order_release);
}

int32_t HostModel::EffectSignals(uint64_t classHandle) const {
  std::lock_guard lock(fMutex);
  auto it = fSignals.find(classHandle);
  return it == fSignals.end() ? 0 : it->second;
}

int32_t HostModel::OutstandingBuffers() const { return fBuffers->Outstanding(); }

int32_t HostModel::BufferErrors() const { return fBufferErrors.load(); }

int64_t HostModel::OutstandingAllocations() const { return fAllocations; }

void HostModel::SetParamHostTypes(uint32_t maker, uint32_t product,
                                  std::map<int32_t, ParamHostType> types) {
  std::lock_guard lock(fMutex);
  fParamTypes[{maker, product}] = std::move(types);
}

void HostModel::TagSettingsStream(const void* stream, uint32_t maker, uint32_t product) {
  std::lock_guard lock(fMutex);
  fStreamTags[stream] = {maker, product};
}

void HostModel::UntagSettingsStream(const void* stream) {
  std::lock_guard lock(fMutex);
  fStreamTags.erase(stream);
}

std::optional<std::pair<uint32_t, uint32_t>> HostModel::SettingsStreamTag(
    const void* stream) const {
  std::lock_guard lock(fMutex);
  auto it = fStreamTags.find(stream);
  if (it == fStreamTags.end()) return std::nullopt;
  return it->second;
}

std::map<int32_t, HostModel::ParamHostType> HostModel::GetParamHostTypes(uint32_t maker,
                                                                         uint32_t product) const {
  std::lock_guard lock(fMutex);
  auto it = fParamTypes.find({maker, product});
  return it == fParamTypes.end() ? std::map<int32_t, ParamHostType>{} : it->second;
}

bool HostModel::Hook(uint64_t handle, int32_t selector, const void* input, void* output) {
  std::lock_guard lock(fMutex);
  if (fSilentSelectors.count(selector)) return false;
  auto value = [&](int32_t fallback) {
    auto it = fHookValues.find(selector);
    return it == fHookValues.end() ? fallback : it->second;
  };
  switch (selector) {
    case kZunHookHostVersion: {
      if (!output) return false;
      int32_t v[2] = {fMajor, fMinor};
      std::memcpy(output, v, sizeof v);
      return true;
    }
    case kZunHookMIDISetupSize:
    case kZunHookHostLevel:
    case kZunHookClassValue:
    case kZunHookFrameRateKind:
    case kZunHookFrameRateSubKind: {
      if (!output) return false;
      int32_t fallback = selector == kZunHookClassValue ? 500 : 0;
      int32_t v = value(fallback);
      std::memcpy(output, &v, sizeof v);
      return true;
    }
    case kZunHookMaxBufferSize: {
      if (!output) return false;
      // The host's buffers never exceed its current size: a new size comes with command 1.
      const int32_t v = value(BlockSize());
      std::memcpy(output, &v, sizeof v);
      return true;
    }
    case kZunHookSignalEffect: ++fSignals[handle]; return true;
    case kZunHookClientObject: {
      if (!output) return false;
      VexaCOM::IVexaUnknown* client = HostServices::Get().ClientObject();
      std::memcpy(output, &client, sizeof client);
      return true;
    }
    case kZunHookTextToHost: {
      if (!input) return false;
      HostTextRecord rec;
      std::memcpy(&rec, input, sizeof rec);
      if (!rec.buffer || rec.capacity < 1) return false;
      fTexts.emplace_back(rec.buffer, strnlen(rec.buffer, static_cast<size_t>(rec.capacity)));
      fTextHandles.push_back(handle);
      return true;
    }
    case kZunHookHostText: {
      if (!output) return false;
      auto* rec = static_cast<HostTextRecord*>(output);
      if (!rec->buffer || rec->capacity < 1) return false;
      size_t n = std::min(fHostText.size(), static_cast<size_t>(rec->capacity - 1));
      std::memcpy(rec->buffer, fHostText.data(), n);
      rec->buffer[n] = '\0';
      rec->isUtf8 = 1;
      return true;
    }
    case kZunHookMIDIReceiver: {
      if (!output) return false;
      IZunMIDIService* service = HostMidi::Get().AcquireService(input);
      // NOLINTNEXTLINE(bugprone-sizeof-expression): the pointer is the answer
      std::memcpy(output, &service, sizeof service);
      return true;
    }
    case kZunHookHighPriorityTask: {
      if (!input) return false;
      ZunHostTask task;
      std::memcpy(&task, input, sizeof task);
      if (!task.run) return false;
      QueueTask(task);
      return true;
    }
    case kZunHookSetUpRampIter: {
      ZunRampIter* iter = nullptr;
      std::memcpy(&iter, &input, sizeof iter);
      for (ZunRampSet* set : fRampSets)
        if (set->iter == iter) return true;
      return false;
    }
    case kZunHookAddRamps: {
      if (!input) return false;
      struct Header {
        ZunRampSet* set;
        int32_t count;
      };
      struct Entry {
        int32_t id;
        float value;
      };
      Header h;
      std::memcpy(&h, input, sizeof h);
      if (!h.set || h.count < 0 || !fRampSets.count(h.set)) return false;
      const auto* entries =
          reinterpret_cast<const Entry*>(static_cast<const char*>(input) + sizeof(Header));
      for (int32_t i = 0; i < h.count; ++i) {
        if (!h.set->Find(entries[i].id)) h.set->Add(entries[i].id, entries[i].value);
      }
      return true;
    }
    case kZunHookUserPresetMgr: {
      if (!input || !output) return false;
      IZunHostPresetMgr* mgr =
          HostPresetMgr::Create(*static_cast<const ZunHostPresetMgrRequest*>(input));
      std::memcpy(output, &mgr, sizeof mgr);
      return mgr != nullptr;
    }
    default: return false;
  }
}

float* HostModel::AllocateBuffer() { return fBuffers->Take(BlockSize()); }

void HostModel::FreeBuffer(float* buffer) {
  if (!buffer) return;
  if (!fBuffers->Give(buffer)) ++fBufferErrors;  // double free or a buffer never given out
}

ZunRampSet* HostModel::MakeRampSet(IZunEffectSettings* settings) {
  if (fRefuseRampSets) return nullptr;
  auto* set = new (std::nothrow) ZunRampSet;
  if (!set) return nullptr;
  set->settings = settings;
  set->iter = new (std::nothrow) ZunRampIter;
  if (!set->iter) {
    delete set;
    return nullptr;
  }
  set->iter->set = set;
  std::lock_guard lock(fMutex);
  fRampSets.insert(set);
  return set;
}

void HostModel::DeleteRampSet(ZunRampSet* set) {
  {
    std::lock_guard lock(fMutex);
    if (!set || fRampSets.erase(set) == 0) return;
  }
  if (set->automation) set->automation->Release();
  delete set->iter;
  delete set;
}

std::vector<ZunRampSet*> HostModel::RampSets() const {
  std::lock_guard lock(fMutex);
  return {fRampSets.begin(), fRampSets.end()};
}

IZunEffectAutomationMgr* HostModel::AutomationMgrOf(ZunRampSet* set) const {
  std::lock_guard lock(fMutex);
  return set && fRampSets.count(set) ? set->automation : nullptr;
}

void HostModel::SetRampValue(ZunRampSet* set, int32_t id, float value) {
  std::lock_guard lock(fMutex);
  if (auto* r = set->Find(id)) r->value.store(value, std::memory_order_relaxed);
}

void HostModel::ScriptSlices(ZunRampSet* set, const std::vector<ScriptedSlice>& slices) {
  BeginScript(set);
  for (const ScriptedSlice& s : slices) {
    AddSlice(set, s.offset, s.length);
    for (const auto& [id, value] : s.values) AddSliceValue(set, id, value);
  }
}

void HostModel::ReserveScript(ZunRampSet* set, size_t slices, size_t values) {
  set->script.Reserve(slices, values);
  set->iter->pending.Reserve(slices, values);
}

void HostModel::BeginScript(ZunRampSet* set) {
  set->script.Clear();
  set->scripted = true;
}

void HostModel::AddSlice(ZunRampSet* set, int32_t offset, int32_t length) {
  set->script.slices.push_back({offset, length, set->script.values.size(), 0});
}

void HostModel::AddSliceValue(ZunRampSet* set, int32_t id, float value) {
  if (set->script.slices.empty()) return;
  set->script.values.push_back({id, value});
  ++set->script.slices.back().valueCount;
}

bool HostModel::SchedulesValues(ZunRampSet* set, int32_t id) {
  return set && set->automation && !set->Find(id) &&
         std::find(set->discreteIds.begin(), set->discreteIds.end(), id) != set->discreteIds.end();
}

void HostModel::ScheduleValue(ZunRampSet* set, int32_t id, float value, double sampleTime) {
  if (SchedulesValues(set, id)) set->automation->ScheduleValue(id, value, sampleTime);
}

void HostModel::SetBlockLength(ZunRampSet* set, int32_t length) {
  std::lock_guard lock(fMutex);
  set->blockLength = length;
}

}  // namespace vexahost
