// The processor as the kernel describes it in /proc/cpuinfo: an oracle that does not go through
// our own CPUID code.
#pragma once

#include <set>
#include <string>

namespace vexatest {

// The feature flags and the vendor of the first processor listed; empty when there is none.
std::set<std::string> ProcCpuFlags();
std::string ProcCpuVendor();

}  // namespace vexatest
