#include "TestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vexaperf::testing {

int RunPython(const std::string& script) {
  FILE* p = popen("/usr/bin/python3 -", "w");
  if (!p) return -1;
  std::fwrite(script.data(), 1, script.size(), p);
  return pclose(p);
}

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "vexaperf-XXXXXX").string();
  path_ = mkdtemp(templ.data()) ? templ : std::string();
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const void* data, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), std::streamsize(bytes));
}

std::vector<char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace vexaperf::testing
