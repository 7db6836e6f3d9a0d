// vexahost probe: which class objects a plug-in offers and what each answers.
#include <cstdio>
#include <vector>

#include "Commands.h"
#include "PluginLibrary.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostModel.h"

namespace vexahost {
namespace {

struct KnownInterface {
  const char* name;
  const char* uuid;
};

const KnownInterface kInterfaces[] = {
    {"IZunEffectClass", VexaCOM::uuidtext::kZunEffectClass},
    {"IZunEffect", VexaCOM::uuidtext::kZunEffect},
    {"IZunEffectProc", VexaCOM::uuidtext::kZunEffectProc},
    {"IZunEffectSettings", VexaCOM::uuidtext::kZunEffectSettings},
    {"IZunEffectPane", VexaCOM::uuidtext::kZunEffectPane},
    {"IZunEffectUserPresetMgr", VexaCOM::uuidtext::kZunEffectUserPresetMgr},
};

}  // namespace

int RunProbe(const Args& args) {
  std::string path;
  int major = 8, minor = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--host-version" && i + 1 < args.size()) {
      if (!ParseVersion(args[++i], major, minor)) {
        std::fprintf(stderr, "vexahost probe: bad host version '%s' (expected MAJOR.MINOR)\n",
                     args[i].c_str());
        return 2;
      }
    } else if (path.empty() && args[i].rfind("--", 0) != 0) {
      path = args[i];
    } else {
      std::fprintf(stderr, "vexahost probe: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: vexahost probe PLUGIN.so [--host-version MAJOR.MINOR]\n");
    return 2;
  }
  HostModel::Get().SetVersion(major, minor);

  try {
    PluginLibrary lib(path);
    std::vector<VexaCOM::IVexaUnknown*> classes;
    for (int32_t index = 0;; ++index) {
      VexaCOM::IVexaUnknown* cls = lib.GetClass(index);
      if (!cls) break;
      classes.push_back(cls);
      std::printf("class %d:", index);
      for (const KnownInterface& k : kInterfaces) {
        uint8_t iid[16];
        VexaCOM::ParseUUIDText(k.uuid, iid);
        void* out = nullptr;
        if (cls->QueryInterface(iid, &out) == 0) {
          std::printf(" %s", k.name);
          static_cast<VexaCOM::IVexaUnknown*>(out)->Release();
        }
      }
      std::printf("\n");
    }
    for (auto* cls : classes) cls->Release();
    lib.Unload();
    if (classes.empty()) {
      std::fprintf(stderr, "vexahost probe: %s offers no class to a host at version %d.%d\n",
                   path.c_str(), major, minor);
      return 1;
    }
    return 0;
  } catch (const LoadError& e) {
    std::fprintf(stderr, "vexahost probe: %s\n", e.what());
    return 2;
  }
}

}  // namespace vexahost
