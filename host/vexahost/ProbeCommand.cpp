// vexahost probe: which class objects a plug-in offers and what each answers.
#include <cstdio>
#include <vector>

#include "Commands.h"
#include "EffectSession.h"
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
  CommandLine line("probe",
                   "Loads a plug-in library as the host does and prints, for each class object it "
                   "offers, which of the host's interfaces the object answers. A library may "
                   "refuse hosts older than the ones it supports: --host-version shows what such "
                   "a host gets.");
  line.Positional("PLUGIN.so", "the plug-in library", path)
      .Option("--host-version", "MAJOR.MINOR",
              "the audio-system version the host reports to the plug-in; default 8.0",
              [&](const std::string& v) {
                if (!ParseVersion(v, major, minor))
                  throw UsageError("bad host version '" + v + "' (expected MAJOR.MINOR)");
              })
      .Notes(
          "Prints one line a class: \"class N:\" and the interfaces it answers, after the line "
          "\"sub-plug-in manager:\" for a library that offers classes of another format (the "
          "VST 3 bridge). Exit status 1 when the library offers neither to a host of that "
          "version.")
      .Example("vexahost probe build/release/lib/VexaTestProduct.so --host-version 7.0");
  return RunCommand("probe", [&] {
    if (!line.Parse(args)) return kExitDone;
    HostModel::Get().SetVersion(major, minor);
    PluginLibrary lib(path);
    // A library whose classes come from elsewhere (the VST 3 bridge) hands out a manager.
    Ref<IZunEffectSubPluginMgr> manager(lib.GetPluginManager());
    const bool hasManager = static_cast<bool>(manager);
    if (hasManager) std::printf("sub-plug-in manager: IZunEffectSubPluginMgr\n");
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
    manager = Ref<IZunEffectSubPluginMgr>();
    lib.Unload();
    if (classes.empty() && !hasManager)
      throw CommandError(path + " offers no class to a host at version " + std::to_string(major) +
                         "." + std::to_string(minor));
    return kExitDone;
  });
}

}  // namespace vexahost
