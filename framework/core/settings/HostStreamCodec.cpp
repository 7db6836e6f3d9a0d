#include "core/settings/HostStreamCodec.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/bytes/BytesMarshaller.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamInterface.h"
#include "core/settings/HostCall.h"
#include "core/text/UtfConvert.h"
#include "host/IVexaStream.h"

namespace VexaPluginFramework {

namespace {

// Truncated toward zero; out-of-range values (and NaN) go to the nearest end, never to
// undefined behaviour.
template <typename T>
T Truncate(double value) {
  if (std::isnan(value)) return 0;
  double t = std::trunc(value);
  if (t <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (t >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return T(t);
}

void CheckLength(IVexaStream* stream, int32_t length, const char* routine) {
  if (length < 0 || length > HostStreamRemaining(stream)) throw std::length_error(routine);
}

std::string BytesAsNarrowString(const void* bytes, int32_t length) {
  std::string text;
  ByteMarshal::MarshalFromBytes(bytes, length,
                                [&](ByteMarshal::BytesMarshaller& m) { m.Marshal(text); });
  return text;
}

}  // namespace

int32_t HostStreamPosition(IVexaStream* stream) {
  return HostCall([&](VexaErrorInfo* e) { return stream->GetPosition(e); });
}

int32_t HostStreamSize(IVexaStream* stream) {
  return HostCall([&](VexaErrorInfo* e) { return stream->GetSize(e); });
}

int64_t HostStreamRemaining(IVexaStream* stream) {
  int64_t left = int64_t(HostStreamSize(stream)) - HostStreamPosition(stream);
  return left < 0 ? 0 : left;
}

double ReadScalar(IVexaStream* stream, int32_t length, const ParamDef& def) {
  switch (def.GetHostDataType()) {
    case -1: {
      CheckLength(stream, length, "VexaPluginFramework::ReadScalar");
      ByteMarshal::InternalByteBuffer buffer(length);
      if (length > 0)
        HostCall([&](VexaErrorInfo* e) { stream->ReadBytes(e, buffer.GetPointer(0), length); });
      ByteMarshal::BytesReader reader(&buffer);
      double value = 0;
      reader.Marshal(value);
      return value;
    }
    case 0: return double(HostCall([&](VexaErrorInfo* e) { return stream->ReadInt32(e); }));
    case 1:
      return double(
          int16_t(uint16_t(HostCall([&](VexaErrorInfo* e) { return stream->ReadInt16(e); }))));
    case 2:
    case 3:
      return double(
          int8_t(uint8_t(HostCall([&](VexaErrorInfo* e) { return stream->ReadInt8(e); }))));
    case 4:
      return double(
          int8_t(uint8_t(HostCall([&](VexaErrorInfo* e) { return stream->ReadUInt8(e); }))));
    case 11: return HostCall([&](VexaErrorInfo* e) { return stream->ReadDoubleText(e); });
    case 12: return HostCall([&](VexaErrorInfo* e) { return stream->ReadDouble(e); });
    default: return 0.0;
  }
}

void WriteScalar(IVexaStream* stream, double value, const ParamDef& def) {
  switch (def.GetHostDataType()) {
    case -1: {
      std::vector<uint8_t> bytes(8);
      if (auto* scalar = dynamic_cast<const ScalarParamDef*>(&def))
        scalar->ValueToBytes(bytes, value);
      else
        std::memcpy(bytes.data(), &value, 8);
      HostCall(
          [&](VexaErrorInfo* e) { stream->WriteBytes(e, bytes.data(), int32_t(bytes.size())); });
      return;
    }
    case 0:
      HostCall([&](VexaErrorInfo* e) { stream->WriteInt32(e, Truncate<int32_t>(value)); });
      return;
    case 1:
      HostCall([&](VexaErrorInfo* e) { stream->WriteInt16(e, Truncate<int16_t>(value)); });
      return;
    case 2:
    case 3:
      HostCall([&](VexaErrorInfo* e) { stream->WriteInt8(e, Truncate<int8_t>(value)); });
      return;
    case 4:
      HostCall([&](VexaErrorInfo* e) { stream->WriteUInt8(e, Truncate<uint8_t>(value)); });
      return;
    case 11: HostCall([&](VexaErrorInfo* e) { stream->WriteDoubleText(e, value); }); return;
    case 12: HostCall([&](VexaErrorInfo* e) { stream->WriteDouble(e, value); }); return;
    default: return;
  }
}

ByteBlock ReadBlob(IVexaStream* stream, int32_t length, const ParamDef& def) {
  if (def.GetHostDataType() == -1) {
    CheckLength(stream, length, "VexaPluginFramework::ReadBlob");
    ByteBlock block(length);
    if (length > 0) HostCall([&](VexaErrorInfo* e) { stream->ReadBytes(e, block.Data(), length); });
    return block;
  }
  char text[1024];
  text[0] = '\0';
  HostCall([&](VexaErrorInfo* e) { stream->ReadCString(e, text, int32_t(sizeof text)); });
  text[sizeof text - 1] = '\0';
  WideString wide = FromUtf8(text);
  ByteMarshal::GrowableByteBuffer buffer(int32_t(std::strlen(text)) + 4);
  ByteMarshal::BytesWriter writer(&buffer);
  writer.Marshal(wide);
  return buffer.GetBytes();
}

void WriteBlob(IVexaStream* stream, const void* bytes, int32_t length, const ParamDef& def) {
  if (def.GetHostDataType() == -1) {
    HostCall([&](VexaErrorInfo* e) { stream->WriteBytes(e, bytes, length); });
    return;
  }
  std::string text = BytesAsNarrowString(bytes, length);
  HostCall([&](VexaErrorInfo* e) { stream->WriteCString(e, text.c_str()); });
}

void WriteNonScalar(IVexaStream* stream, const ParamInterface& param, const ParamDef& def) {
  std::vector<uint8_t> bytes;
  param.GetValueBytes(bytes);
  WriteBlob(stream, bytes.data(), int32_t(bytes.size()), def);
}

}  // namespace VexaPluginFramework
