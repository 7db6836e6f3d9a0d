#include "FakeCpu.h"

#include <cstring>

namespace vexaperf::testing {

namespace {
FakeCpu* g_active = nullptr;
}

FakeCpu::FakeCpu() : hooks_{&FakeCpu::Cpuid, &FakeCpu::Xgetbv} {
  g_active = this;
  SetVendor("GenuineIntel");
  Set(0x80000000u, 0, {0x80000000u, 0, 0, 0});
  SetProbeHooksForTesting(&hooks_);
}

FakeCpu::~FakeCpu() {
  SetProbeHooksForTesting(nullptr);
  g_active = nullptr;
}

void FakeCpu::SetVendor(const char* v) {
  CpuidRegisters r = leaves_[{0, 0}];
  std::memcpy(&r.ebx, v, 4);
  std::memcpy(&r.edx, v + 4, 4);
  std::memcpy(&r.ecx, v + 8, 4);
  leaves_[{0, 0}] = r;
}

void FakeCpu::SetLeaf1(uint32_t eax, uint32_t ecx, uint32_t edx, uint32_t maxLeaf) {
  leaves_[{0, 0}].eax = maxLeaf;
  Set(1, 0, {eax, 0, ecx, edx});
}

void FakeCpu::Cpuid(uint32_t leaf, uint32_t subLeaf, CpuidRegisters* out) {
  ++g_active->queries_;
  auto it = g_active->leaves_.find({leaf, subLeaf});
  *out = it == g_active->leaves_.end() ? CpuidRegisters{0, 0, 0, 0} : it->second;
}

uint64_t FakeCpu::Xgetbv() { return g_active->xcr0_; }

}  // namespace vexaperf::testing
