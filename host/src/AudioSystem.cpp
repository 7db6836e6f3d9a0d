// The exported audio-system functions, over the host model.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RampSet.h"
#include "host/HostModel.h"
#include "host/HostServices.h"
#include "host/IZunEffectAutomationMgr.h"
#include "host/MemoryVexaStream.h"
#include "host/VexaAudioSystem.h"

using vexahost::HostModel;

bool ZunEffectHelper_Hook(uint64_t handle, int32_t selector, const void* input, void* output) {
  return HostModel::Get().Hook(handle, selector, input, output);
}

double ZunEffectHelper_SampleRate(uint64_t) { return HostModel::Get().SampleRate(); }

int32_t ZunEffectHelper_SamplesPerBuffer(void*) { return HostModel::Get().BlockSize(); }

float* ZunEffectHelper_AllocateBuffer(void*, VexaErrorInfo* error) {
  float* b = HostModel::Get().AllocateBuffer();
  if (!b && error) {
    std::memset(error, 0, sizeof *error);
    std::strncpy(error->text1, "VexaAudioSystem", sizeof error->text1 - 1);
    std::strncpy(error->text3, "out of memory", sizeof error->text3 - 1);
    error->code = -108;
  }
  return b;
}

void ZunEffectHelper_FreeBuffer(void*, float* buffer) { HostModel::Get().FreeBuffer(buffer); }

int32_t ZunEffectHelper_CountBuses(uint64_t) { return HostModel::Get().CountBuses(); }

bool ZunEffectHelper_CurrentDriverIsRealtime(uint64_t) {
  return HostModel::Get().DriverIsRealtime();
}

bool ZunEffectHelper_GetBusName(uint64_t, int32_t index, HostTextRecord* name, int32_t stereo) {
  return HostModel::Get().GetBusName(index, stereo != 0, name);
}

ZunRampSet* ZunEffectRampSet_MakeRampSetForSettings(IZunEffectSettings* settings) {
  return HostModel::Get().MakeRampSet(settings);
}

ZunRampIter* ZunEffectRampSet_GetRampIter(ZunRampSet* set) { return set ? set->iter : nullptr; }

void ZunEffectRampSet_Delete(ZunRampSet* set) { HostModel::Get().DeleteRampSet(set); }

void ZunEffectRampSet_AddRamp(ZunRampSet* set, VexaErrorInfo* error, int32_t id, float initial) {
  if (!set) {
    if (error) {
      std::memset(error, 0, sizeof *error);
      std::strncpy(error->text1, "VexaAudioSystem", sizeof error->text1 - 1);
      std::strncpy(error->text3, "no ramp set", sizeof error->text3 - 1);
      error->code = -50;
    }
    return;
  }
  if (auto* r = set->Find(id))
    r->value.store(initial, std::memory_order_relaxed);
  else
    set->Add(id, initial);
}

float ZunEffectRampSet_GetCurrentRampValue(ZunRampSet* set, int32_t id) {
  if (!set) return 0.0f;
  auto* r = set->Find(id);
  return r ? set->Current(*r) : 0.0f;
}

void ZunEffectRampSet_GetCurrentRampValues(ZunRampSet* set, void*, ZunRampValue* values,
                                           int32_t count) {
  if (!set || !values) return;
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(set->ramps.size()); ++i)
    values[i] = {set->Current(set->ramps[static_cast<size_t>(i)]), 0.0f};
}

bool ZunEffectRampSet_IsOverridden(ZunRampSet* set, int32_t id) {
  auto* r = set ? set->Find(id) : nullptr;
  return r && r->overridden.load(std::memory_order_acquire);
}

// Releasing an override keeps the plug-in's value as the ramp's value: the host records what
// the plug-in set, as an automation write would.
void ZunEffectRampSet_SetOverride(ZunRampSet* set, int32_t id, bool overridden) {
  if (auto* r = set ? set->Find(id) : nullptr) {
    const bool was = r->overridden.load(std::memory_order_relaxed);
    if (overridden == was) return;
    HostModel::Get().NoteRampEdit(
        overridden ? HostModel::RampEditKind::kBegin : HostModel::RampEditKind::kEnd, id);
    if (overridden)
      r->overrideValue.store(r->value.load(std::memory_order_relaxed), std::memory_order_relaxed);
    else
      r->value.store(r->overrideValue.load(std::memory_order_relaxed), std::memory_order_relaxed);
    r->overridden.store(overridden, std::memory_order_release);
  }
}

void ZunEffectRampSet_SetOverrideValue(ZunRampSet* set, int32_t id, float value) {
  if (auto* r = set ? set->Find(id) : nullptr) {
    HostModel::Get().NoteRampEdit(HostModel::RampEditKind::kValue, id, value);
    r->overrideValue.store(value, std::memory_order_relaxed);
  }
}

void ZunEffectRampSet_RegisterAutomationMgr(ZunRampSet* set, IZunEffectAutomationMgr* manager,
                                            const int32_t* discreteIds, int32_t count) {
  if (!set) return;
  if (manager) manager->AddRef();
  if (set->automation) set->automation->Release();
  set->automation = manager;
  set->discreteIds.assign(discreteIds && count > 0 ? discreteIds : nullptr,
                          discreteIds && count > 0 ? discreteIds + count : nullptr);
}

namespace {
void Unlock(uint8_t, uint64_t cookie) {
  auto* iter = reinterpret_cast<ZunRampIter*>(cookie);
  iter->focused = false;
}
}  // namespace

void ZunEffectRampIter_FocusAndLock(ZunRampIter* iter, ZunRampIterState* state) {
  if (!iter || !state) return;
  ZunRampSet* set = iter->set;
  const bool scripted = set->scripted;
  if (scripted) iter->pending.Swap(set->script);
  iter->next = scripted ? 0 : iter->pending.slices.size();
  set->scripted = false;
  iter->blockLength = set->blockLength > 0 ? set->blockLength : HostModel::Get().BlockSize();
  iter->wholeBlock = !scripted;
  iter->position = 0;
  iter->focused = true;
  std::memset(state, 0, sizeof *state);
  state->locked = 1;
  state->cookie = reinterpret_cast<uint64_t>(iter);
  state->unlock = &Unlock;
}

namespace {
// Moves the iterator to its next segment and applies the segment's scripted values; false when
// the block's segments are spent. `changed` counts the ramps whose value the step changed.
bool StepSegment(ZunRampIter* iter, int32_t& offset, int32_t& length, int32_t& changed) {
  changed = 0;
  if (!iter || !iter->focused) return false;
  if (iter->wholeBlock) {
    iter->wholeBlock = false;
    offset = 0;
    length = iter->blockLength;
    return true;
  }
  if (iter->next >= iter->pending.slices.size()) return false;
  ZunRampSet* set = iter->set;
  const SliceScript::Slice& s = iter->pending.slices[iter->next++];
  for (size_t i = s.firstValue; i < s.firstValue + s.valueCount; ++i) {
    const auto& [id, v] = iter->pending.values[i];
    if (auto* r = set->Find(id)) {
      if (r->value.load(std::memory_order_relaxed) != v) ++changed;
      r->value.store(v, std::memory_order_relaxed);
    }
  }
  offset = s.offset;
  length = s.length;
  return true;
}
}  // namespace

bool ZunEffectRampIter_Next(ZunRampIter* iter, ZunRampIterState*, int32_t* offset, int32_t* length,
                            ZunRampValue* values, int32_t count) {
  int32_t segmentOffset = 0, segmentLength = 0, changed = 0;
  if (!StepSegment(iter, segmentOffset, segmentLength, changed)) return false;
  if (offset) *offset = segmentOffset;
  if (length) *length = segmentLength;
  ZunEffectRampSet_GetCurrentRampValues(iter->set, nullptr, values, count);
  return true;
}

bool ZunEffectRampIter_NextEx(ZunRampIter* iter, ZunRampIterState*, int32_t* offset,
                              int32_t* length, ZunRampValue* values, int32_t count,
                              bool writeValues, int32_t* changeCounter) {
  int32_t segmentOffset = 0, segmentLength = 0, changed = 0;
  if (!StepSegment(iter, segmentOffset, segmentLength, changed)) return false;
  if (offset) *offset = segmentOffset;
  if (length) *length = segmentLength;
  if (changeCounter) *changeCounter += changed;
  if (writeValues) ZunEffectRampSet_GetCurrentRampValues(iter->set, nullptr, values, count);
  return true;
}

// ---- the VST 3 bridge's private services ----

bool ZUNPRIV0000E(ZunRampIter* iter, ZunRampIterState*, int32_t* offset, int32_t* length,
                  ZunRampLine* lines, uint8_t* skips, int32_t count, bool changesOnly,
                  bool* hasSegment) {
  if (hasSegment) *hasSegment = false;
  int32_t segmentOffset = 0, segmentLength = 0, changes = 0;
  if (!StepSegment(iter, segmentOffset, segmentLength, changes)) return false;
  ZunRampSet* set = iter->set;
  const bool changed = changes > 0;
  if (changesOnly && !changed) return true;
  if (offset) *offset = segmentOffset;
  if (length) *length = segmentLength;
  for (int32_t i = 0; i < count; ++i) {
    const bool present = i < static_cast<int32_t>(set->ramps.size());
    const ZunRampSet::Ramp* r = present ? &set->ramps[static_cast<size_t>(i)] : nullptr;
    if (lines) lines[i] = {r ? set->Current(*r) : 0.0f, 0.0f};
    if (skips) skips[i] = (!r || r->overridden.load(std::memory_order_acquire)) ? 1 : 0;
  }
  if (hasSegment) *hasSegment = true;
  return true;
}

namespace {

// What one filled list owns.
struct ModuleListStorage {
  std::vector<vexahost::HostServices::VST3Module> modules;
  std::vector<ZunVST3ModuleEntry> entries;
};

}  // namespace

void ZUNPRIV00009(ZunVST3ModuleList* list) {
  if (!list) return;
  auto* storage = new ModuleListStorage;
  storage->modules = vexahost::HostServices::Get().ScanVST3Modules();
  for (const auto& m : storage->modules)
    storage->entries.push_back(ZunVST3ModuleEntry{m.path.c_str(), m.name.c_str(), m.stamp});
  list->hostData = reinterpret_cast<uint64_t>(storage);
  list->count = static_cast<int32_t>(storage->entries.size());
  list->entries = storage->entries.data();
}

void ZUNPRIV0000A(ZunVST3ModuleList* list) {
  if (!list) return;
  delete reinterpret_cast<ModuleListStorage*>(list->hostData);
  list->hostData = 0;
  list->count = 0;
  list->entries = nullptr;
}

IVexaStream* ZUNPRIV0000B() {
  auto& services = vexahost::HostServices::Get();
  if (!services.CacheStorageAvailable()) return nullptr;
  std::vector<uint8_t> bytes = services.StoredCache();
  return vexahost::MemoryVexaStream::Create(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void ZUNPRIV0000C(IVexaStream* stream) {
  if (!stream || !vexahost::HostServices::Get().CacheStorageAvailable()) return;
  VexaErrorInfo error{};
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, stream->GetSize(&error))));
  int32_t at = stream->GetPosition(&error);
  stream->SetPosition(&error, 0);
  if (!bytes.empty()) stream->ReadBytes(&error, bytes.data(), static_cast<int32_t>(bytes.size()));
  stream->SetPosition(&error, at);
  if (error.code == 0) vexahost::HostServices::Get().StoreCache(std::move(bytes));
}

void ZUNPRIV0000D() { vexahost::HostServices::Get().NoteCacheSaveEnded(); }
