#include "host/HostModel.h"

#include <cstring>
#include <new>

#include <algorithm>
#include "RampSet.h"
#include "core/com/HostText.h"
#include "host/HostMidi.h"

namespace vexahost {

HostModel& HostModel::Get() {
  static HostModel* model = new HostModel;  // lives as long as the process
  return *model;
}

void HostModel::Reset() {
  std::lock_guard lock(fMutex);
  fMajor = 8;
  fMinor = 0;
  fSampleRate = 48000.0;
  fBlockSize = 512;
  fSilentSelectors.clear();
  fHookValues.clear();
  fHostText = "vexahost";
  fTexts.clear();
  fSignals.clear();
  fRampEdits.clear();
  fBufferErrors = 0;
  fRefuseRampSets = false;
}

void HostModel::SetHookAnswers(int32_t selector, bool answers) {
  std::lock_guard lock(fMutex);
  if (answers)
    fSilentSelectors.erase(selector);
  else
    fSilentSelectors.insert(selector);
}

std::vector<std::string> HostModel::TextsFromPlugins() const {
  std::lock_guard lock(fMutex);
  return fTexts;
}

std::vector<std::string> HostModel::RampEdits() const {
  std::lock_guard lock(fMutex);
  return fRampEdits;
}

void HostModel::ClearRampEdits() {
  std::lock_guard lock(fMutex);
  fRampEdits.clear();
}

void HostModel::NoteRampEdit(std::string edit) {
  std::lock_guard lock(fMutex);
  // A long render writes ramps from the kernel too: only the first edits are kept.
  if (fRampEdits.size() < 10000) fRampEdits.push_back(std::move(edit));
}

int32_t HostModel::EffectSignals(uint64_t classHandle) const {
  std::lock_guard lock(fMutex);
  auto it = fSignals.find(classHandle);
  return it == fSignals.end() ? 0 : it->second;
}

int32_t HostModel::OutstandingBuffers() const {
  std::lock_guard lock(fMutex);
  return static_cast<int32_t>(fBuffers.size());
}

int32_t HostModel::BufferErrors() const {
  std::lock_guard lock(fMutex);
  return fBufferErrors;
}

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
    case kZunHookSignalEffect: ++fSignals[handle]; return true;
    case kZunHookTextToHost: {
      if (!input) return false;
      HostTextRecord rec;
      std::memcpy(&rec, input, sizeof rec);
      if (!rec.buffer || rec.capacity < 1) return false;
      fTexts.emplace_back(rec.buffer, strnlen(rec.buffer, static_cast<size_t>(rec.capacity)));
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
        if (!h.set->Find(entries[i].id))
          h.set->ramps.push_back({entries[i].id, entries[i].value, false, 0.0f});
      }
      return true;
    }
    default: return false;
  }
}

float* HostModel::AllocateBuffer() {
  std::lock_guard lock(fMutex);
  auto* b = new (std::nothrow) float[static_cast<size_t>(fBlockSize > 0 ? fBlockSize : 1)]();
  if (b) fBuffers.insert(b);
  return b;
}

void HostModel::FreeBuffer(float* buffer) {
  std::lock_guard lock(fMutex);
  if (!buffer) return;
  if (fBuffers.erase(buffer) == 0) {
    ++fBufferErrors;  // double free or a buffer the host never gave out
    return;
  }
  delete[] buffer;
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
  std::lock_guard lock(fMutex);
  if (!set || fRampSets.erase(set) == 0) return;
  delete set->iter;
  delete set;
}

std::vector<ZunRampSet*> HostModel::RampSets() const {
  std::lock_guard lock(fMutex);
  return {fRampSets.begin(), fRampSets.end()};
}

void HostModel::SetRampValue(ZunRampSet* set, int32_t id, float value) {
  std::lock_guard lock(fMutex);
  if (auto* r = set->Find(id)) r->value = value;
}

void HostModel::ScriptSlices(ZunRampSet* set, std::vector<ScriptedSlice> slices) {
  std::lock_guard lock(fMutex);
  set->script = std::move(slices);
  set->scripted = true;
}

void HostModel::SetBlockLength(ZunRampSet* set, int32_t length) {
  std::lock_guard lock(fMutex);
  set->blockLength = length;
}

}  // namespace vexahost
