// One setting as the host hands it to an effect's settings object: the id (one the effect
// has, its state chunk, or any), the length the host claims, the extra word and the bytes;
// or the bytes as the chunk stream of a host preset the host loads. Whatever was read, the
// effect then writes every setting again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzEffect.h"

// The effect is made before the first input: loading a bridged module examines it first, which
// takes longer than one input may.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::TestProductEffect();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vexahost::EffectSession& effect = fuzzsupport::TestProductEffect();
  IZunEffectSettings* settings = effect.Settings();
  if (size < 10) return 0;
  const int32_t count = settings->GetSettingCount();
  int32_t raw, length;
  std::memcpy(&raw, data + 1, 4);
  std::memcpy(&length, data + 5, 4);
  int32_t id = raw;
  if (data[0] % 4 == 0 && count > 0)
    id = int32_t(settings->GetSettingID(int32_t(uint32_t(raw) % uint32_t(count))));
  else if (data[0] % 4 == 1)
    id = 0x01020304;  // the whole state as a native preset
  // A host never claims more than it holds, but a claimed length below it is fair.
  if (data[0] & 0x80) length = int32_t(size - 10);
  const int32_t extra = (data[0] & 0x40) ? int32_t(data[9]) : 0;
  vexahost::Ref<vexahost::MemoryVexaStream> stream(
      vexahost::MemoryVexaStream::Create(data + 10, static_cast<int32_t>(size - 10)));
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  if (data[0] % 4 == 2)
    settings->Call12(&error, 0, 0.0, stream.get());
  else
    settings->ReadSetting(&error, length, id, extra, stream.get());
  effect.WriteSettingsList();
  return 0;
}
