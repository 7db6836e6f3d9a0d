// Status codes shared by every operation of the library (signed 32-bit).
#pragma once

#include <cstdint>

namespace vexaperf {

enum : int32_t {
  kStatusOk = 0,
  kStatusBadSize = -6,
  kStatusNullPointer = -8,
  kStatusNoMemory = -9,
  kStatusBadOrder = -15,
  kStatusBadFlag = -16,
  kStatusBadSpec = -17,
  kStatusNotGenuineIntel = 20,
  kStatusUnknownCpuCode = 21,
  kStatusNoCpuInfo = 36,
  kStatusCacheSizeUnknown = 37,
};

}  // namespace vexaperf
