#include "CpuInfo.h"

#include <fstream>
#include <sstream>

namespace vexatest {
namespace {

// The value of the first "key : value" line whose key is `key`.
std::string FirstValue(const std::string& key) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name == key) return line.substr(colon + 1);
  }
  return {};
}

}  // namespace

std::set<std::string> ProcCpuFlags() {
  std::istringstream words(FirstValue("flags"));
  std::set<std::string> flags;
  for (std::string w; words >> w;) flags.insert(w);
  return flags;
}

std::string ProcCpuVendor() {
  std::istringstream words(FirstValue("vendor_id"));
  std::string vendor;
  words >> vendor;
  return vendor;
}

}  // namespace vexatest
