#pragma once
// What the VST 3 hosting tests share: where the test bundles are, the modules' call log, and
// a host application to hand to plug-ins.
#include <filesystem>
#include <string>
#include <vector>

#include "vst3/HostClasses.h"
#include "vst3/Object.h"

namespace vst3test {

std::filesystem::path BundleFolder();
std::string BundlePath(const std::string& name);  // lib/vst3/<name>.vst3

// Points the modules' call log at a fresh file for the life of this object.
class CallLog {
 public:
  CallLog();
  ~CallLog();
  std::vector<std::string> lines() const;
  // Lines that start with `prefix`, in order.
  std::vector<std::string> matching(const std::string& prefix) const;
  int count(const std::string& line) const;
  void clear();
  const std::filesystem::path& path() const { return fPath; }

 private:
  std::filesystem::path fPath;
};

class TestHostApplication : public vst3::Object<Steinberg::Vst::IHostApplication> {
 public:
  Steinberg::tresult getName(Steinberg::String128 name) override;
  Steinberg::tresult createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
};

}  // namespace vst3test
