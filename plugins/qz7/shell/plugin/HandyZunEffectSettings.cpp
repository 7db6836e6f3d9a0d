#include "qz7/shell/plugin/HandyZunEffectSettings.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/bytes/BytesMarshaller.h"
#include "core/settings/ZunByteStream.h"
#include "qz7/shell/plugin/HandyZunEffect.h"
#include "qz7/shell/variant/EffectVariantInfo.h"
#include "qz7/shell/variant/ZunParameterMgr.h"

namespace qz7 {

namespace {
// A setting of this product is one number; anything longer is no setting of ours.
constexpr int32_t kLongestSetting = 4096;
}  // namespace

HandyZunEffectSettings::HandyZunEffectSettings(HandyZunEffect& effect,
                                               const EffectVariantInfo& variant)
    : fEffect(effect), fVariant(variant) {
  fRecord.rampSet = GetRampSetHolder()->rampSet;
  fRecord.rampIter = GetRampSetHolder()->rampIter;
  fVariant.AddHostRamps(fRecord);
}

int32_t HandyZunEffectSettings::DoGetSettingCount() { return fVariant.GetCountedDefs(); }

uint32_t HandyZunEffectSettings::DoGetSettingID(int32_t index) {
  return static_cast<uint32_t>(fVariant.GetIDAt(index));
}

void HandyZunEffectSettings::DoReadSetting(int32_t length, int32_t id, int32_t extra,
                                           IVexaStream* stream) {
  // A setting that is no parameter of ours is passed over unread, whatever its length: the
  // framework moves the stream behind it and the settings after it still restore.
  ParameterBase* parameter = fEffect.GetParameterMgr().FindParameter(id);
  if (parameter == nullptr) return;
  if (length < 0 || length > kLongestSetting) throw std::length_error("setting length");
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  VexaPluginFramework::ZunByteStream in(stream);
  if (length > 0 && in.Read(bytes.data(), length) != length)
    throw std::runtime_error("setting ends early");
  // A host that keeps a continuous value as its type-12 double (a host preset file) hands it
  // back as 8 bytes; our own form is a 4-byte float.
  const ParameterDef& definition = parameter->GetDefinition();
  if (length == 8 && definition.GetHostTypeCode() == 12 && definition.GetValueSize() == 4) {
    double value = 0.0;
    std::memcpy(&value, bytes.data(), sizeof value);
    const auto narrow = static_cast<float>(value);
    bytes.resize(sizeof narrow);
    std::memcpy(bytes.data(), &narrow, sizeof narrow);
    length = static_cast<int32_t>(sizeof narrow);
  }
  ByteMarshal::MarshalFromBytes(bytes.data(), length, [&](ByteMarshal::BytesMarshaller& m) {
    fEffect.GetParameterMgr().ReadSetting(id, static_cast<ByteMarshal::BytesReader&>(m), extra);
  });
}

void HandyZunEffectSettings::DoWriteSetting(int32_t id, IVexaStream* stream) {
  const ByteBlock bytes = ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) {
    fEffect.GetParameterMgr().WriteSetting(id, static_cast<ByteMarshal::BytesWriter&>(m));
  });
  VexaPluginFramework::ZunByteStream out(stream);
  if (bytes.Size() > 0 && out.Write(bytes.Data(), bytes.Size()) != bytes.Size())
    throw std::runtime_error("setting not written");
}

}  // namespace qz7
