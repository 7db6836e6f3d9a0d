// numpy as the oracle: arrays go to a scratch folder as raw files, a script reads them from
// d + name and writes its answers beside them. Needs only the standard library, so tests that see
// just the public headers can use it too.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vexaperf::testing {

// Runs a python3 script given as text; answers its exit status (-1 when python3 cannot start).
int RunPython(const std::string& script);

class Numpy {
 public:
  Numpy();
  ~Numpy();
  Numpy(const Numpy&) = delete;
  Numpy& operator=(const Numpy&) = delete;

  std::string Path(const std::string& name) const { return (fDir / name).string(); }

  template <typename T>
  void Write(const std::string& name, const T* data, size_t count) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(count * sizeof(T)));
  }
  template <typename T>
  void Write(const std::string& name, const std::vector<T>& v) const {
    Write(name, v.data(), v.size());
  }
  template <typename T>
  std::vector<T> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<T> v(bytes.size() / sizeof(T));
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
    return v;
  }
  // Runs `body` after "import numpy as np" and d = the scratch folder with a trailing slash.
  int Run(const std::string& body) const;

 private:
  std::filesystem::path fDir;
};

}  // namespace vexaperf::testing
