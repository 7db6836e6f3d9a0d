#pragma once
// A kernel for the tests: a ramp set of the host model and property values in a map.
#include <cstdint>
#include <map>

#include "host/HostModel.h"
#include "host/VexaAudioSystem.h"
#include "qz7/parameters/ParameterDef.h"
#include "qz7/patches/SoundDefGlue.h"

namespace qz7::test {

class TestKernel final : public KernelContext {
 public:
  TestKernel() {
    vexahost::HostModel::Get().Reset();
    fRamps = ZunEffectRampSet_MakeRampSetForSettings(nullptr);
  }
  ~TestKernel() { ZunEffectRampSet_Delete(fRamps); }
  TestKernel(const TestKernel&) = delete;
  TestKernel& operator=(const TestKernel&) = delete;

  void AddRamp(int32_t id, float initial) {
    VexaErrorInfo error{};
    ZunEffectRampSet_AddRamp(fRamps, &error, id, initial);
  }
  ZunRampSet* GetRampSet() const override { return fRamps; }
  float GetOverride(int32_t id) const override {
    auto it = values.find(id);
    return it == values.end() ? 0.0f : it->second;
  }
  void SetOverride(int32_t id, float value) override { values[id] = value; }
  const VEXA_QXR_Lumora::SoundContextSource* GetSoundContext() const override { return &source; }

  std::map<int32_t, float> values;
  struct Source final : VEXA_QXR_Lumora::SoundContextSource {
    VEXA_QXR_Lumora::Sound* GetContextSound() const override { return nullptr; }
  } source;

 private:
  ZunRampSet* fRamps;
};

// Keeps a value in the test kernel under its identifier.
template <typename T>
class KernelStore final : public KernelManipulator<T> {
 public:
  explicit KernelStore(int32_t id) : fID(id) {}
  T Get(const KernelContext& c) const override { return static_cast<T>(c.GetOverride(fID)); }
  void Set(KernelContext& c, T v) override { c.SetOverride(fID, static_cast<float>(v)); }

 private:
  int32_t fID;
};
using FloatStore = KernelStore<float>;

}  // namespace qz7::test
