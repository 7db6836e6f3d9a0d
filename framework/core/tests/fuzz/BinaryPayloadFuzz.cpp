// The 'bnry' payload: header test, payload information and the full record read.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FuzzProduct.h"
#include "core/params/ParamStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace VexaPluginFramework;
  if (size > size_t(INT32_MAX)) return 0;
  BinaryPresetFormat format;
  std::unique_ptr<PresetReader> reader = format.NewReader(fuzzsupport::kTestProduct, 0);
  uint32_t product = 0, maker = 0;
  format.ReadPayloadInfo(data, int32_t(size), product, maker);
  try {
    reader->CanRead(data, int32_t(size));
  } catch (const std::length_error&) {
  }
  try {
    ParamStoreMgr stores;
    reader->Read(data, int32_t(size), stores);
  } catch (const std::exception&) {
  }
  return 0;
}
