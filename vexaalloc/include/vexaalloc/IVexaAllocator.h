#pragma once
// The allocator object that the library exports beside its global operators.
#include <cstdint>

#include "core/com/VexaCOM.h"
#include "vexaalloc/Config.h"

class IVexaAllocator : public VexaCOM::IVexaUnknown {
 public:
  virtual void* Allocate(int32_t size) = 0;
  virtual void* Reallocate(void* p, int32_t size) = 0;
  virtual void Deallocate(void* p) = 0;

 protected:
  ~IVexaAllocator() = default;
};

// Identifier bytes in memory order.
inline constexpr uint8_t kIVexaAllocatorUUIDBytes[16] = {
    0x57, 0x24, 0xC9, 0xC4, 0xE2, 0xB8, 0x11, 0xD6, 0xA3, 0x6A, 0x00, 0x03, 0x93, 0xBB, 0x85, 0x8C};
inline constexpr uint8_t kIVexaUnknownUUIDBytes[16] = {0,    0, 0, 0, 0, 0, 0, 0,
                                                       0xC0, 0, 0, 0, 0, 0, 0, 0x46};

extern VEXA_ALLOC_API IVexaAllocator* gGlobalVexaAllocator;
