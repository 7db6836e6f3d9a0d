// vexahost's own reader of a settings list (a preset's settings, a saved state), applied to
// an effect of the test product; a list it refuses must be refused by a CommandError.
#include <cstddef>
#include <cstdint>

#include "FuzzEffect.h"

// The effect is made before the first input: loading a bridged module examines it first, which
// takes longer than one input may.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::TestProductEffect();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vexahost::EffectSession& effect = fuzzsupport::TestProductEffect();
  vexahost::Ref<vexahost::MemoryVexaStream> list(
      vexahost::MemoryVexaStream::Create(data, static_cast<int32_t>(size)));
  try {
    effect.ApplySettingsList(list.get());
  } catch (const vexahost::CommandError&) {
  }
  effect.WriteSettingsList();
  return 0;
}
