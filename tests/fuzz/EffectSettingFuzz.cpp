// One setting as the host hands it to an effect's settings object: the id (one the effect
// has, its state chunk, or any), the length the host claims, the extra word and the bytes.
// Whatever was read, the effect then writes every setting again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzEffect.h"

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
  settings->ReadSetting(&error, length, id, extra, stream.get());
  effect.WriteSettingsList();
  return 0;
}
