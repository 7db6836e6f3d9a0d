// The native preset container read from a stream: strict header, forward scan, locate.
#include <cstddef>
#include <cstdint>

#include "FuzzProduct.h"
#include "core/params/ParamStore.h"
#include "core/stream/MemoryByteStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace VexaPluginFramework;
  BinaryPresetFormat format;
  std::unique_ptr<PresetReader> reader = format.NewReader(fuzzsupport::kTestProduct, 0);
  {
    MemoryByteStream stream(data, size);
    try {
      ParamStoreMgr stores;
      format.ReadFromStream(*reader, stream, stores);
    } catch (const std::exception&) {
    }
  }
  {
    MemoryByteStream stream(data, size);
    ByteBlock payload = format.ScanForPreset(stream);
    try {
      if (payload.Size() > 0) reader->CanRead(payload.Data(), payload.Size());
    } catch (const std::length_error&) {
    }
  }
  {
    MemoryByteStream stream(data, size);
    int64_t start = 0, total = 0;
    uint32_t product = 0, maker = 0;
    format.FindPresetInStream(stream, start, total, product, maker);
  }
  return 0;
}
