#include "commands/TypedCommandParam.h"

namespace VexaPluginFramework {

ByteBlock EncodeNothing() {
  return ByteMarshal::MarshalToBytes([](ByteMarshal::BytesMarshaller&) {});
}

ByteBlock EncodeUInt32(uint32_t value) {
  return ByteMarshal::MarshalToBytes([&](ByteMarshal::BytesMarshaller& m) { m.Marshal(value); });
}

uint32_t DecodeUInt32(const void* bytes, int32_t length) {
  uint32_t value = 0;
  ByteMarshal::MarshalFromBytes(bytes, length,
                                [&](ByteMarshal::BytesMarshaller& m) { m.Marshal(value); });
  return value;
}

}  // namespace VexaPluginFramework
