#include "OvraneTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace ovrane::oracle {

int RunPython(const std::string& script) {
  FILE* p = popen("/usr/bin/python3 -", "w");
  if (!p) return -1;
  std::fwrite(script.data(), 1, script.size(), p);
  return pclose(p);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ovrane-XXXXXX").string();
  fPath = mkdtemp(pattern.data()) ? pattern : std::string(".");
}

TempDir::~TempDir() {
  std::error_code ec;
  if (fPath != ".") std::filesystem::remove_all(fPath, ec);
}

void WriteFloats(const std::string& path, const std::vector<float>& values) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(float)));
}

void WriteDoubles(const std::string& path, const std::vector<double>& values) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(double)));
}

}  // namespace ovrane::oracle
