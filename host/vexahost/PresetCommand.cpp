// vexahost preset save / load: an effect's state as a native preset file, and any preset
// file the framework reads loaded into an effect.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "EffectSession.h"
#include "OutputFile.h"
#include "PresetFileReader.h"
#include "core/com/InterfaceIDs.h"
#include "host/HostModel.h"

namespace vexahost {
namespace {

struct PresetArgs {
  std::string plugin, file;
  EffectChoice effect;
};

// The options both take; `save` adds --set.
CommandLine PresetLine(bool save, PresetArgs& a) {
  CommandLine line(
      save ? "preset save" : "preset load",
      save ? "Makes an effect of the plug-in, sets the values given and saves the effect's state "
             "as a native preset file, as the plug-in's own preset menu would. The file is "
             "written beside its target and replaces it only when complete."
           : "Makes an effect of the plug-in, loads a preset file into it as the host does and "
             "prints every parameter's value with its text. It reads the host's own \".preset\" "
             "files (and files without an extension) through the host library, and native "
             "presets (\".vexapreset\", or one inside another container such as \".vstpreset\") "
             "through the plug-in.");
  line.Positional("PLUGIN.so", "the plug-in library", a.plugin)
      .Positional(save ? "FILE.vexapreset" : "FILE",
                  save ? "the preset file to write" : "the preset file to load", a.file);
  AddEffectOptions(line, a.effect, "the first",
                   save ? "a parameter's value before saving (repeatable): its id (see vexahost "
                          "list) and a value in its range, in the parameter's own units; a whole "
                          "number where it steps"
                        : "");
  if (save) {
    line.Notes("Prints \"saved FILE (N bytes)\".")
        .Example(
            "vexahost preset save build/release/lib/VexaTestProduct.so Warm.vexapreset --variant 1 "
            "--set 1=0.5 --set 4=7.5");
  } else {
    line.Notes("Prints one line a parameter: its id, name, value and the value's text.")
        .Example(
            "vexahost preset load build/release/lib/VexaTestProduct.so Warm.vexapreset --variant "
            "1");
  }
  return line;
}

void PrintValues(ClassSession& session, EffectSession& effect) {
  for (const ParamInfo& p : session.Params()) {
    const double v = effect.GetValue(p.id);
    std::printf("%6d  %-12s %s  \"%s\"\n", p.id, p.name.c_str(), FormatNumber(v).c_str(),
                session.ValueText(p.id, v).c_str());
  }
}

int RunPresetSave(const Args& args) {
  PresetArgs a;
  CommandLine line = PresetLine(true, a);
  return RunCommand("preset save", [&] {
    if (!line.Parse(args)) return kExitDone;
    // Such a name is read back as the host's own format, which this file is not.
    if (IsHostPresetPath(a.file))
      throw UsageError(a.file +
                       ": a name without an extension or ending in \".preset\" is read as the "
                       "host's own preset format; give the file another extension, such as "
                       "\".vexapreset\"");
    PluginLibrary library(a.plugin);
    ClassSession session(library, a.effect.classIndex);
    EffectSession effect(session, session.ChooseVariant(a.effect.variant));
    for (auto [id, value] : a.effect.values) effect.CheckValue(id, value);
    for (auto [id, value] : a.effect.values) effect.SetValue(id, value);
    effect.Engage();  // a plug-in that keeps its state only while it runs takes the values now
    Ref<MemoryVexaStream> list = effect.WriteSettingsList();
    Ref<MemoryVexaStream> file(MemoryVexaStream::Create());
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    UserPresets(session)->SavePresetToFile(&error, list.get(), 0, file.get());
    if (error.code != 0) throw CommandError("cannot save the preset: " + ErrorText(error));
    WriteFileAtomically(a.file, file->Bytes());
    std::printf("saved %s (%zu bytes)\n", a.file.c_str(), file->Bytes().size());
    return kExitDone;
  });
}

int RunPresetLoad(const Args& args) {
  PresetArgs a;
  CommandLine line = PresetLine(false, a);
  return RunCommand("preset load", [&] {
    if (!line.Parse(args)) return kExitDone;
    PluginLibrary library(a.plugin);
    ClassSession session(library, a.effect.classIndex);
    EffectSession effect(session, session.ChooseVariant(a.effect.variant));
    effect.Engage();
    LoadPresetFile(session, effect, a.file);
    PrintValues(session, effect);
    return kExitDone;
  });
}

}  // namespace

int RunPreset(const Args& args) {
  if (!args.empty() && args[0] == "save") return RunPresetSave(Args(args.begin() + 1, args.end()));
  if (!args.empty() && args[0] == "load") return RunPresetLoad(Args(args.begin() + 1, args.end()));
  PresetArgs unused;
  const std::string help = "usage: " + PresetLine(true, unused).Usage() + "\n       " +
                           PresetLine(false, unused).Usage() +
                           "\n\nSaves an effect's state as a preset file, or loads a preset file "
                           "into an effect and prints every value.\n'vexahost preset save --help' "
                           "and 'vexahost preset load --help' say more.\n";
  const bool asked = !args.empty() && (args[0] == "--help" || args[0] == "-h");
  if (asked)
    std::fputs(help.c_str(), stdout);
  else if (args.empty())
    std::fprintf(stderr, "vexahost preset: save or load? (see vexahost preset --help)\n");
  else
    std::fprintf(stderr,
                 "vexahost preset: unknown preset command '%s' (save or load; see vexahost preset "
                 "--help)\n",
                 args[0].c_str());
  return asked ? kExitDone : kExitRefused;
}

}  // namespace vexahost
