// The host's settings streams: a settings list as the host hands it to the plug-in, read into
// parameter stores of the fuzz product.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FuzzProduct.h"
#include "core/params/ParamStore.h"
#include "core/settings/HostSettingsStream.h"
#include "host/MemoryVexaStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace VexaPluginFramework;
  static std::unique_ptr<PluginVariantMgr> plugin = fuzzsupport::MakeTestPlugin();
  vexahost::MemoryVexaStream* stream =
      vexahost::MemoryVexaStream::Create(data, static_cast<int32_t>(size));
  try {
    ParamStoreMgr stores;
    ZUN::ReadSettingsFromVexaStream(stream, *plugin, stores);
  } catch (const std::exception&) {
  }
  stream->Release();
  return 0;
}
