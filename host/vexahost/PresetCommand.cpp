// vexahost preset save / load: an effect's state as a native preset file, and any preset
// file the framework reads loaded into an effect.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "EffectSession.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostModel.h"
#include "host/VexaPublicObjects.h"

namespace vexahost {
namespace {

struct PresetArgs {
  std::string plugin, file;
  int32_t classIndex = 0;
  bool hasVariant = false;
  int32_t variant = 0;
  std::vector<std::pair<int32_t, double>> values;
};

bool ParseInt(const std::string& text, int32_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Answers 0 when parsed, else the exit status after printing why.
int Parse(const char* command, const Args& args, bool allowSet, PresetArgs& out) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasNext = i + 1 < args.size();
    if (a == "--class" && hasNext) {
      if (!ParseInt(args[++i], out.classIndex) || out.classIndex < 0) {
        std::fprintf(stderr, "vexahost %s: bad class index '%s'\n", command, args[i].c_str());
        return 2;
      }
    } else if (a == "--variant" && hasNext) {
      out.hasVariant = true;
      if (!ParseInt(args[++i], out.variant)) {
        std::fprintf(stderr, "vexahost %s: bad variant '%s'\n", command, args[i].c_str());
        return 2;
      }
    } else if (allowSet && a == "--set" && hasNext) {
      int32_t id;
      double value;
      if (!ParseIdValue(args[++i], id, value)) {
        std::fprintf(stderr, "vexahost %s: bad --set '%s' (expected ID=VALUE)\n", command,
                     args[i].c_str());
        return 2;
      }
      out.values.emplace_back(id, value);
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "vexahost %s: unexpected argument '%s'\n", command, a.c_str());
      return 2;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) {
    std::fprintf(stderr, "usage: vexahost %s PLUGIN.so FILE [--class N] [--variant V]%s\n", command,
                 allowSet ? " [--set ID=VALUE ...]" : "");
    return 2;
  }
  out.plugin = positional[0];
  out.file = positional[1];
  return 0;
}

void PrintValues(ClassSession& session, EffectSession& effect) {
  for (const ParamInfo& p : session.Params()) {
    const double v = effect.GetValue(p.id);
    std::printf("%6d  %-12s %s  \"%s\"\n", p.id, p.name.c_str(), FormatNumber(v).c_str(),
                session.ValueText(p.id, v).c_str());
  }
}

template <class Fn>
int Guarded(const char* command, Fn&& fn) {
  try {
    return fn();
  } catch (const LoadError& e) {
    std::fprintf(stderr, "vexahost %s: %s\n", command, e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vexahost %s: %s\n", command, e.what());
    return 1;
  }
}

}  // namespace

int RunPresetSave(const Args& args) {
  PresetArgs a;
  if (int status = Parse("preset save", args, true, a)) return status;
  return Guarded("preset save", [&] {
    PluginLibrary library(a.plugin);
    ClassSession session(library, a.classIndex);
    EffectSession effect(session, a.hasVariant ? a.variant : session.DefaultVariant());
    for (auto [id, value] : a.values) effect.SetValue(id, value);
    Ref<MemoryVexaStream> list = effect.WriteSettingsList();
    Ref<MemoryVexaStream> file(MemoryVexaStream::Create());
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    UserPresets(session)->SavePresetToFile(&error, list.get(), 0, file.get());
    if (error.code != 0) throw CommandError("cannot save the preset: " + ErrorText(error));
    WriteFileAtomically(a.file, file->Bytes());
    std::printf("saved %s (%zu bytes)\n", a.file.c_str(), file->Bytes().size());
    return 0;
  });
}

int RunPresetLoad(const Args& args) {
  PresetArgs a;
  if (int status = Parse("preset load", args, false, a)) return status;
  return Guarded("preset load", [&] {
    PluginLibrary library(a.plugin);
    ClassSession session(library, a.classIndex);
    EffectSession effect(session, a.hasVariant ? a.variant : session.DefaultVariant());
    Ref<MemoryVexaStream> settings = SettingsFromFile(session, a.file);
    effect.ApplySettingsList(settings.get());
    PrintValues(session, effect);
    return 0;
  });
}

int RunPreset(const Args& args) {
  if (!args.empty() && args[0] == "save") return RunPresetSave(Args(args.begin() + 1, args.end()));
  if (!args.empty() && args[0] == "load") return RunPresetLoad(Args(args.begin() + 1, args.end()));
  std::fprintf(stderr,
               "usage: vexahost preset save PLUGIN.so FILE.vexapreset [--class N] [--variant V] "
               "[--set ID=VALUE ...]\n"
               "       vexahost preset load PLUGIN.so FILE [--class N] [--variant V]\n");
  return 2;
}

}  // namespace vexahost
