#include "shell/ModuleLoading.h"

std::shared_ptr<VST3::Hosting::Module> FindSharedBySpec(const std::string& path) {
  std::string error;
  return VST3::Hosting::Module::create(path, error);
}
