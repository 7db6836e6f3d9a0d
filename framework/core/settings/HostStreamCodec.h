#pragma once
// Parameter values in a host stream, by the definition's host value type: -1 the framework's
// own bytes; 0, 1, 2/3, 4 signed integers of 32, 16, 8, 8 bits; 11 a number as text; 12 a
// double. Non-scalar values of a typed kind are texts. Every host call is checked: a host
// error becomes a VexaException.
#include <cstdint>
#include <vector>

#include "core/bytes/ByteBlock.h"

class IVexaStream;

namespace VexaPluginFramework {

class ParamDef;
class ScalarParamDef;
class ParamInterface;

double ReadScalar(IVexaStream* stream, int32_t length, const ParamDef& def);
void WriteScalar(IVexaStream* stream, double value, const ParamDef& def);
ByteBlock ReadBlob(IVexaStream* stream, int32_t length, const ParamDef& def);
void WriteNonScalar(IVexaStream* stream, const ParamInterface& param, const ParamDef& def);
void WriteBlob(IVexaStream* stream, const void* bytes, int32_t length, const ParamDef& def);

// The host stream's position and size; a host error is thrown.
int32_t HostStreamPosition(IVexaStream* stream);
int32_t HostStreamSize(IVexaStream* stream);
// The bytes a host stream holds after its position.
int64_t HostStreamRemaining(IVexaStream* stream);

}  // namespace VexaPluginFramework
