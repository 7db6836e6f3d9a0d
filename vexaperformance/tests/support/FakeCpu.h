// A table-driven processor for the probe hooks: tests describe the leaves they need and the
// detection, selection and cache-size code runs against it.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "probes/CpuProbes.h"

namespace vexaperf::testing {

class FakeCpu {
 public:
  FakeCpu();
  ~FakeCpu();
  FakeCpu(const FakeCpu&) = delete;
  FakeCpu& operator=(const FakeCpu&) = delete;

  void Set(uint32_t leaf, uint32_t subLeaf, CpuidRegisters r) { leaves_[{leaf, subLeaf}] = r; }
  void SetVendor(const char* twelveChars);
  // Leaf 1 with the given registers; leaf 0 reports `maxLeaf`.
  void SetLeaf1(uint32_t eax, uint32_t ecx, uint32_t edx, uint32_t maxLeaf = 7);
  void SetLeaf7Ebx(uint32_t ebx) { Set(7, 0, {0, ebx, 0, 0}); }
  void SetXcr0(uint64_t v) { xcr0_ = v; }
  int queries() const { return queries_; }

 private:
  static void Cpuid(uint32_t leaf, uint32_t subLeaf, CpuidRegisters* out);
  static uint64_t Xgetbv();

  std::map<std::pair<uint32_t, uint32_t>, CpuidRegisters> leaves_;
  uint64_t xcr0_ = 0x7;
  int queries_ = 0;
  ProbeHooks hooks_;
};

}  // namespace vexaperf::testing
