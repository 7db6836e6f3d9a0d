// The host's big-endian preset files, read for the test product.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FuzzProduct.h"
#include "core/params/ParamStore.h"
#include "core/presets/VPOPresetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace VexaPluginFramework;
  static std::unique_ptr<PluginVariantMgr> plugin = fuzzsupport::MakeTestPlugin();
  try {
    ParamStoreMgr stores;
    bool found = false;
    ReadHostPresetBytes(*plugin, data, size, &stores, &found);
  } catch (const std::runtime_error&) {
  } catch (const std::length_error&) {
  }
  return 0;
}
