#include "util/AlignedAlloc.h"

#include <cstdlib>
#include <cstring>

#include "levels/Status.h"

namespace vexaperf {

AllocatorHooks g_allocatorHooks = {std::malloc, std::calloc, std::realloc, std::free};

void* AlignedMalloc(int32_t byteCount) {
  if (byteCount <= 0) return nullptr;
  auto* raw = static_cast<char*>(g_allocatorHooks.allocate(size_t(int64_t(byteCount)) + 72));
  if (!raw) return nullptr;
  char* block = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + 71) & ~uintptr_t(63));
  std::memcpy(block - 8, &raw, sizeof raw);
  return block;
}

void AlignedFree(void* p) {
  if (!p) return;
  void* raw;
  std::memcpy(&raw, static_cast<char*>(p) - 8, sizeof raw);
  g_allocatorHooks.free(raw);
}

namespace {
constexpr int32_t KB = 1024;
constexpr int32_t MB = 1024 * 1024;
}  // namespace

const CacheDescriptor CacheDescriptorTable[56] = {
    {0xEC, 24 * MB},  {0xEB, 18 * MB},  {0x4D, 16 * MB},  {0xEA, 12 * MB},  {0x4C, 12 * MB},
    {0xE4, 8 * MB},   {0xDE, 8 * MB},   {0x4B, 8 * MB},   {0x47, 8 * MB},   {0x4E, 6 * MB},
    {0x4A, 6 * MB},   {0xE3, 4 * MB},   {0xDD, 4 * MB},   {0xD8, 4 * MB},   {0x49, 4 * MB},
    {0x29, 4 * MB},   {0x46, 4 * MB},   {0x48, 3 * MB},   {0xE2, 2 * MB},   {0xDC, 2 * MB},
    {0xD7, 2 * MB},   {0xD2, 2 * MB},   {0x25, 2 * MB},   {0x7D, 2 * MB},   {0x85, 2 * MB},
    {0x45, 2 * MB},   {0xD6, 1 * MB},   {0xD1, 1 * MB},   {0x23, 1 * MB},   {0x87, 1 * MB},
    {0x7C, 1 * MB},   {0x78, 1 * MB},   {0x84, 1 * MB},   {0x44, 1 * MB},   {0xD0, 512 * KB},
    {0x22, 512 * KB}, {0x7B, 512 * KB}, {0x80, 512 * KB}, {0x86, 512 * KB}, {0x3E, 512 * KB},
    {0x7F, 512 * KB}, {0x83, 512 * KB}, {0x43, 512 * KB}, {0x3D, 384 * KB}, {0x21, 256 * KB},
    {0x7A, 256 * KB}, {0x82, 256 * KB}, {0x3C, 256 * KB}, {0x3F, 256 * KB}, {0x42, 256 * KB},
    {0x3A, 192 * KB}, {0x79, 128 * KB}, {0x39, 128 * KB}, {0x3B, 128 * KB}, {0x41, 128 * KB},
    {0, 0},
};

namespace {
int32_t g_cacheStatus = 1;  // 1: not computed yet
int32_t g_cacheSize = 0;

int32_t Remember(int32_t status, int32_t size, int32_t* out) {
  g_cacheStatus = status;
  g_cacheSize = size;
  *out = size;
  return status;
}
}  // namespace

int32_t GetCacheSize(int32_t* size) {
  if (!size) return kStatusNullPointer;
  if (g_cacheStatus != 1) {
    *size = g_cacheSize;
    return g_cacheStatus;
  }
  if (!IsCpuidSupported() || GetMaxCpuidLeaf() < 2 || !IsGenuineIntel())
    return Remember(kStatusNoCpuInfo, 0, size);
  if (GetMaxCpuidLeaf() < 4) {
    const int32_t s = LookupCacheDescriptor(CacheDescriptorTable);
    if (s >= 0) return Remember(kStatusOk, s, size);
    return Remember(kStatusCacheSizeUnknown, 0, size);
  }
  int32_t largest = 0;
  for (uint32_t sub = 0; sub < 32; ++sub) {
    CpuidRegisters r;
    QueryCpuid(4, sub, &r);
    const uint32_t type = r.eax & 0x1F;
    if (type == 0) break;
    if (type == 2) continue;  // instruction cache
    const uint32_t line = r.ebx & 0xFFF;
    const uint32_t partitions = (r.ebx >> 12) & 0x3FF;
    const uint32_t ways = r.ebx >> 22;
    const uint32_t sets = r.ecx;
    // 32-bit arithmetic, wrapping as the processor's counts would.
    const int32_t bytes = int32_t((line + 1) * (sets + 1) * (partitions + 1) * (ways + 1));
    if (bytes > largest) largest = bytes;
  }
  if (largest == 0) return Remember(kStatusCacheSizeUnknown, 0, size);
  return Remember(kStatusOk, largest, size);
}

void ResetCacheSizeForTesting() {
  g_cacheStatus = 1;
  g_cacheSize = 0;
}

}  // namespace vexaperf
