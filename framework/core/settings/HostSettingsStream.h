#pragma once
// Settings lists in a host stream (a 16-bit count, then settings of {8-bit flag, 32-bit id,
// 32-bit value length, value}) to and from stored parameter values and preset payloads. A
// flagged setting with id 0 is the bypass parameter, its value one byte.
#include <cstdint>

class IVexaStream;

namespace VexaPluginFramework {

class PluginVariantMgr;
class ParamStoreMgr;

namespace ZUN {
void ReadSettingsFromVexaStream(IVexaStream* stream, const PluginVariantMgr& plugin,
                                ParamStoreMgr& target);
}  // namespace ZUN

void WriteSettingsToVexaStream(IVexaStream* stream, const ParamStoreMgr& source,
                               const PluginVariantMgr& plugin);
// Throws std::runtime_error "bad preset" for an empty payload, before touching the stream.
void WritePayloadAsSettings(IVexaStream* stream, int32_t& subCode, const void* payload,
                            int32_t length, const PluginVariantMgr& plugin);
void WriteChunkSetting(IVexaStream* stream, int32_t id, const void* bytes, int32_t length);

}  // namespace VexaPluginFramework
