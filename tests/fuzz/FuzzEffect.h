#pragma once
// One effect of the plug-in under test (VEXA_FUZZ_PLUGIN), made once per process as vexahost
// makes it; the folders the plug-in may touch are kept inside the build tree. The plug-ins'
// bundles (VEXA_FUZZ_BUNDLES) are the build's; the bridge sees one VST 3 module
// (VEXA_FUZZ_VST3) and no other, and its effect processes.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "EffectSession.h"

namespace fuzzsupport {

inline vexahost::EffectSession& TestProductEffect() {
  struct Holder {
    std::unique_ptr<vexahost::PluginLibrary> library;
    std::unique_ptr<vexahost::ClassSession> cls;
    std::unique_ptr<vexahost::EffectSession> effect;
    Holder() {
      namespace fs = std::filesystem;
      const fs::path work(VEXA_FUZZ_WORK);
      for (const char* v :
           {"VEXA_PROGRAMDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS", "VEXA_APPDATA"}) {
        const fs::path dir = work / v;
        fs::create_directories(dir);
        setenv(v, dir.c_str(), 1);
      }
      std::error_code ec;
#ifdef VEXA_FUZZ_BUNDLES
      const fs::path bundles = work / "VEXA_PROGRAMDATA" / "VEXA" / "Plug-ins";
      fs::create_directories(bundles.parent_path());
      fs::remove_all(bundles, ec);
      fs::create_directory_symlink(VEXA_FUZZ_BUNDLES, bundles, ec);
#endif
#ifdef VEXA_FUZZ_VST3
      const fs::path modules = work / "vst3";
      fs::remove_all(modules, ec);
      fs::create_directories(modules);
      fs::create_directory_symlink(VEXA_FUZZ_VST3, modules / fs::path(VEXA_FUZZ_VST3).filename(),
                                   ec);
      setenv("VST3_PATH", modules.c_str(), 1);
      setenv("HOME", work.c_str(), 1);
#endif
      library = std::make_unique<vexahost::PluginLibrary>(VEXA_FUZZ_PLUGIN);
      cls = std::make_unique<vexahost::ClassSession>(*library, 0);
      effect = std::make_unique<vexahost::EffectSession>(*cls, cls->DefaultVariant());
#ifdef VEXA_FUZZ_VST3
      // A live plug-in, so that the states read reach it through the bridge's streams.
      effect->Engage();
#endif
    }
  };
  static Holder holder;
  return *holder.effect;
}

}  // namespace fuzzsupport
