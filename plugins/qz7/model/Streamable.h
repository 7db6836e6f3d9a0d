#pragma once
// Objects that write themselves to a stream and read themselves back: the tuning and the
// engine's sound processors. The streams are the framework's byte marshallers, so every read
// checks that the bytes are there before it uses them.
#include <cstdint>

#include "core/bytes/BytesMarshaller.h"

namespace Stream {

using InStream = ByteMarshal::BytesReader;
using OutStream = ByteMarshal::BytesWriter;

class Streamable {
 public:
  virtual ~Streamable() = default;
  virtual uint32_t GetTypeCode() const = 0;  // four characters, the first in the high byte
  virtual int32_t GetVersion() const { return 1; }
  virtual void Read(InStream& in, int32_t version) = 0;
  virtual void Write(OutStream& out) const = 0;
};

}  // namespace Stream
