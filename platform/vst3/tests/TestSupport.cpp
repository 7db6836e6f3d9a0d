#include "TestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace vst3test {

namespace fs = std::filesystem;

fs::path BundleFolder() {
  const char* binary = std::getenv("VEXA_BINARY_DIR");
  return fs::path(binary ? binary : ".") / "lib" / "vst3";
}

std::string BundlePath(const std::string& name) {
  return (BundleFolder() / (name + ".vst3")).string();
}

CallLog::CallLog() {
  fPath = fs::temp_directory_path() / ("vexa_vst3_log_" + std::to_string(getpid()) + "_" +
                                       std::to_string(reinterpret_cast<uintptr_t>(this)) + ".txt");
  fs::remove(fPath);
  setenv("VEXA_VST3_TEST_LOG", fPath.c_str(), 1);
}

CallLog::~CallLog() {
  unsetenv("VEXA_VST3_TEST_LOG");
  std::error_code ec;
  fs::remove(fPath, ec);
}

std::vector<std::string> CallLog::lines() const {
  std::vector<std::string> result;
  std::ifstream in(fPath);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

std::vector<std::string> CallLog::matching(const std::string& prefix) const {
  std::vector<std::string> result;
  for (const std::string& line : lines())
    if (line.compare(0, prefix.size(), prefix) == 0) result.push_back(line);
  return result;
}

int CallLog::count(const std::string& line) const {
  int n = 0;
  for (const std::string& l : lines()) n += l == line;
  return n;
}

void CallLog::clear() {
  std::error_code ec;
  fs::remove(fPath, ec);
}

Steinberg::tresult TestHostApplication::getName(Steinberg::String128 name) {
  const char16_t text[] = u"Vexa test host";
  for (size_t i = 0; i < sizeof text / sizeof text[0]; ++i) name[i] = text[i];
  return Steinberg::kResultOk;
}

Steinberg::tresult TestHostApplication::createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                       void** obj) {
  return Steinberg::Vst::CreateHostInstance(cid, iid, obj);
}

}  // namespace vst3test
