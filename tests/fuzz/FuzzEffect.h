#pragma once
// One effect of the test product, made once per process as vexahost makes it; the folders
// the plug-in may touch are kept inside the build tree.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "EffectSession.h"

namespace fuzzsupport {

inline vexahost::EffectSession& TestProductEffect() {
  struct Holder {
    std::unique_ptr<vexahost::PluginLibrary> library;
    std::unique_ptr<vexahost::ClassSession> cls;
    std::unique_ptr<vexahost::EffectSession> effect;
    Holder() {
      for (const char* v :
           {"VEXA_PROGRAMDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"}) {
        const std::filesystem::path dir = std::filesystem::path(VEXA_FUZZ_WORK) / v;
        std::filesystem::create_directories(dir);
        setenv(v, dir.c_str(), 1);
      }
      library = std::make_unique<vexahost::PluginLibrary>(VEXA_FUZZ_PLUGIN);
      cls = std::make_unique<vexahost::ClassSession>(*library, 0);
      effect = std::make_unique<vexahost::EffectSession>(*cls, cls->DefaultVariant());
    }
  };
  static Holder holder;
  return *holder.effect;
}

}  // namespace fuzzsupport
