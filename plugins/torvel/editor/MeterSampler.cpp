#include "MeterSampler.h"

#include "TorvelDefinition.h"

namespace torvel {

using namespace VexaPluginFramework;

MeterSampler::MeterSampler(ParamProxyMgr& proxies)
    : fProxies(proxies),
      fHandle(GetCommandProxy<void_type, uint32_t>(proxies, kOpenMeterSamplerId).Send({})) {}

MeterSampler::~MeterSampler() {
  try {
    GetCommandProxy<uint32_t, void_type>(fProxies, kCloseMeterSamplerId).Send(fHandle);
  } catch (...) {
    // The effect is going away with its editor; nothing is left to close.
  }
}

MeterData MeterSampler::Read() {
  return GetCommandProxy<uint32_t, MeterData>(fProxies, kReadMeterDataId).Send(fHandle);
}

}  // namespace torvel
