#include "core/settings/HostSettingsStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/bytes/BytesMarshaller.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamStore.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/PresetFormat.h"
#include "core/settings/HostCall.h"
#include "core/settings/HostStreamCodec.h"
#include "host/IVexaStream.h"

namespace VexaPluginFramework {

namespace {

void SetPosition(IVexaStream* stream, int64_t position) {
  if (position < 0 || position > HostStreamSize(stream))
    throw std::length_error("VexaPluginFramework::ZUN::ReadSettingsFromVexaStream");
  HostCall([&](VexaErrorInfo* e) { stream->SetPosition(e, int32_t(position)); });
}

double StoredDouble(const ParamInterface& store) {
  std::vector<uint8_t> bytes;
  store.GetValueBytes(bytes);
  double value = 0;
  ByteMarshal::MarshalFromBytes(bytes.data(), int32_t(bytes.size()),
                                [&](ByteMarshal::BytesMarshaller& m) { m.Marshal(value); });
  return value;
}

}  // namespace

void ZUN::ReadSettingsFromVexaStream(IVexaStream* stream, const PluginVariantMgr& plugin,
                                     ParamStoreMgr& target) {
  const int16_t count =
      int16_t(uint16_t(HostCall([&](VexaErrorInfo* e) { return stream->ReadInt16(e); })));
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t flag = uint8_t(HostCall([&](VexaErrorInfo* e) { return stream->ReadInt8(e); }));
    int32_t id = HostCall([&](VexaErrorInfo* e) { return stream->ReadInt32(e); });
    const int32_t length = HostCall([&](VexaErrorInfo* e) { return stream->ReadInt32(e); });
    const int64_t valueStart = HostStreamPosition(stream);
    // A length that is negative or runs past the stream ends the read before anything else.
    if (length < 0 || length > HostStreamRemaining(stream))
      throw std::length_error("VexaPluginFramework::ZUN::ReadSettingsFromVexaStream");
    const int64_t valueEnd = valueStart + length;

    bool bypass = false;
    if (flag != 0) {
      if (id != 0) {
        SetPosition(stream, valueEnd);
        continue;
      }
      if (!plugin.HasBypassParam())
        throw std::runtime_error(
            "VexaPluginFramework::ZUN::ReadSettingsFromVexaStream: no bypass parameter");
      id = plugin.GetBypassParamId();
      bypass = true;
    }
    const ParamDef* def = plugin.GetParamDef(id);
    if (!def) {
      SetPosition(stream, valueEnd);
      continue;
    }
    std::vector<uint8_t> bytes;
    if (def->IsScalarKind()) {
      double value =
          bypass ? double(uint8_t(HostCall([&](VexaErrorInfo* e) { return stream->ReadInt8(e); })))
                 : ReadScalar(stream, length, *def);
      bytes = ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) {
                m.Marshal(value);
              }).Vector();
    } else {
      bytes = ReadBlob(stream, length, *def).Vector();
    }
    auto store = std::make_unique<ParamStore>(id);
    store->SetValueBytes(bytes.data(), int32_t(bytes.size()));
    target.Add(std::move(store));
    // The next setting starts where this one's length says.
    SetPosition(stream, valueEnd);
  }
}

void WriteSettingsToVexaStream(IVexaStream* stream, const ParamStoreMgr& source,
                               const PluginVariantMgr& plugin) {
  std::vector<int32_t> ids;
  for (auto it = source.Begin(); it != source.End(); ++it)
    if (plugin.GetParamDef((*it)->GetId())) ids.push_back((*it)->GetId());
  std::sort(ids.begin(), ids.end(), IdLess);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  if (ids.size() > size_t(INT16_MAX))
    throw std::length_error("VexaPluginFramework::WriteSettingsToVexaStream");

  HostCall([&](VexaErrorInfo* e) { stream->WriteInt16(e, int16_t(ids.size())); });
  for (int32_t id : ids) {
    const ParamDef& def = *plugin.GetParamDef(id);
    const ParamInterface& store = *source.Find(id);
    if (plugin.HasBypassParam() && id == plugin.GetBypassParamId()) {
      const double value = StoredDouble(store);
      HostCall([&](VexaErrorInfo* e) { stream->WriteInt8(e, 1); });
      HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, 0); });
      HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, 1); });
      HostCall([&](VexaErrorInfo* e) { stream->WriteInt8(e, value == 0.0 ? 0 : 1); });
      continue;
    }
    HostCall([&](VexaErrorInfo* e) { stream->WriteInt8(e, 0); });
    HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, id); });
    const int32_t placeholder = HostStreamPosition(stream);
    HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, 0); });
    const int32_t valueStart = HostStreamPosition(stream);
    if (def.IsScalarKind()) {
      WriteScalar(stream, StoredDouble(store), def);
    } else {
      std::vector<uint8_t> bytes;
      store.GetValueBytes(bytes);
      WriteBlob(stream, bytes.data(), int32_t(bytes.size()), def);
    }
    const int32_t end = HostStreamPosition(stream);
    HostCall([&](VexaErrorInfo* e) { stream->SetPosition(e, placeholder); });
    HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, end - valueStart); });
    HostCall([&](VexaErrorInfo* e) { stream->SetPosition(e, end); });
  }
}

void WritePayloadAsSettings(IVexaStream* stream, int32_t& subCode, const void* payload,
                            int32_t length, const PluginVariantMgr& plugin) {
  if (length <= 0) throw std::runtime_error("bad preset");
  const PresetFormat& format = plugin.GetPresetFormat();
  std::unique_ptr<PresetReader> reader =
      format.NewReader(plugin.GetProductCode(), plugin.GetPresetSubCode());
  ParamStoreMgr stores;
  format.ReadPayload(*reader, payload, length, stores);
  subCode = int32_t(plugin.GetPresetSubCode());
  WriteSettingsToVexaStream(stream, stores, plugin);
}

void WriteChunkSetting(IVexaStream* stream, int32_t id, const void* bytes, int32_t length) {
  HostCall([&](VexaErrorInfo* e) { stream->WriteInt16(e, 1); });
  HostCall([&](VexaErrorInfo* e) { stream->WriteInt8(e, 0); });
  HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, id); });
  HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, length); });
  HostCall([&](VexaErrorInfo* e) { stream->WriteBytes(e, bytes, length); });
}

}  // namespace VexaPluginFramework
