// Cache-size estimates that decide when the copy and zero bodies stream past the caches.
#include <algorithm>

#include "levels/Status.h"
#include "probes/CpuProbes.h"
#include "util/AlignedAlloc.h"
#include "vector/VectorOps.h"

namespace vexaperf {

// Size in bytes = (code >> 4) << (18 + (code & 15)); largest sizes first.
const uint8_t kCacheDescriptorSizes[][2] = {
    {0xEC, 0xC3},                                                                        // 24 MB
    {0xEB, 0x93},                                                                        // 18 MB
    {0x4D, 0x16},                                                                        // 16 MB
    {0xEA, 0x34}, {0x4C, 0x34},                                                          // 12 MB
    {0xE4, 0x15}, {0xDE, 0x15}, {0x4B, 0x15}, {0x47, 0x15},                              // 8 MB
    {0x4E, 0x33}, {0x4A, 0x33},                                                          // 6 MB
    {0xE3, 0x14}, {0xDD, 0x14}, {0xD8, 0x14}, {0x49, 0x14}, {0x29, 0x14}, {0x46, 0x14},  // 4 MB
    {0x48, 0x32},                                                                        // 3 MB
    {0xE2, 0x13}, {0xDC, 0x13}, {0xD7, 0x13}, {0xD2, 0x13}, {0x25, 0x13}, {0x7D, 0x13},
    {0x85, 0x13}, {0x45, 0x13},  // 2 MB
    {0xD6, 0x12}, {0xD1, 0x12}, {0x23, 0x12}, {0x87, 0x12}, {0x7C, 0x12}, {0x78, 0x12},
    {0x84, 0x12}, {0x44, 0x12},  // 1 MB
    {0xD0, 0x11}, {0x22, 0x11}, {0x7B, 0x11}, {0x80, 0x11}, {0x86, 0x11}, {0x3E, 0x11},
    {0x7F, 0x11}, {0x83, 0x11}, {0x43, 0x11},  // 512 KB
    {0x00, 0x00},
};

int64_t CacheSizeFromDescriptors(bool perCore) {
  uint32_t r[4];
  auto query = [&r](uint32_t leaf) {
    CpuidRegisters regs;
    QueryCpuid(leaf, 0, &regs);
    r[0] = regs.eax;
    r[1] = regs.ebx;
    r[2] = regs.ecx;
    r[3] = regs.edx;
  };
  query(0);
  const uint32_t maxLeaf = r[0];
  // Vendor string is EBX, EDX, ECX.
  if (r[1] != 0x756e6547u || r[3] != 0x49656e69u || r[2] != 0x6c65746eu) return -1;
  int64_t cores = 1;
  if (perCore && maxLeaf >= 4) {
    query(4);
    cores = 1 + ((r[0] >> 26) & 0x3f);
  }
  if (maxLeaf < 2) return -1;
  query(2);
  if ((r[0] & 0xff) != 1) return -1;
  uint8_t bytes[15];
  int count = 0;
  for (int reg = 0; reg < 4; ++reg) {
    if (r[reg] & 0x80000000u) continue;
    for (int b = (reg == 0 ? 1 : 0); b < 4; ++b) {
      const uint8_t v = uint8_t(r[reg] >> (8 * b));
      if (v) bytes[count++] = v;
    }
  }
  if (count == 0) return -1;
  for (int i = 0; kCacheDescriptorSizes[i][0] != 0; ++i) {
    if (std::find(bytes, bytes + count, kCacheDescriptorSizes[i][0]) != bytes + count) {
      const uint8_t code = kCacheDescriptorSizes[i][1];
      const int64_t size = int64_t(code >> 4) << (18 + (code & 15));
      return perCore ? size / cores : size;
    }
  }
  return -1;
}

bool CopyStreams_L1(int64_t remaining) {
  if (remaining < 0x80000) return false;
  const int64_t cache = CacheSizeFromDescriptors(true);
  return cache > 0 && remaining >= cache / 2;
}

bool CopyStreams_L3(int64_t remaining) {
  if (remaining <= 0x20000) return false;
  const int64_t cache = CacheSizeFromDescriptors(false);
  return cache > 0 && remaining > cache / 2;
}

bool CopyStreams_L4(int64_t remaining) {
  if (remaining < 0x100000) return false;
  const int64_t cache = CacheSizeFromDescriptors(false);
  return cache > 0 && remaining >= cache / 2;
}

bool ZeroStreams_L1(int64_t remaining) {
  if (remaining <= 0x80000) return false;
  const int64_t cache = CacheSizeFromDescriptors(false);
  return cache > 0 && remaining >= cache;
}

bool ZeroLargeStreams_L5(int64_t count) {
  if (count <= 0x200000) return false;
  int32_t size = 0;
  if (GetCacheSize(&size) != kStatusOk || size <= 0) return false;
  return count > size;
}

}  // namespace vexaperf
