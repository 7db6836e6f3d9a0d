// vexahost: plays the host for the plug-ins of this project.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "OutputFile.h"

namespace vexahost {
namespace {

const Command kCommands[] = {
    {"probe", "the class objects a plug-in offers to a host of a given version", RunProbe},
    {"list", "each class of a plug-in: variants, parameters with ranges and defaults, presets",
     RunList},
    {"preset", "save an effect's state as a preset file, or load one and print every value",
     RunPreset},
    {"render", "an audio file through an effect, block by block, with automation and MIDI",
     RunRender},
    {"editor", "an effect's editor, headless: play a script of input events, write a PNG file",
     RunEditor},
};

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: vexahost COMMAND [ARGS...]\n\n"
               "Plays the host for this project's plug-ins: loads a plug-in library, makes "
               "effects of its classes,\nrenders audio through them, saves and loads presets "
               "and opens their editors.\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %-8s  %s\n", c.name, c.summary);
  std::fprintf(out,
               "\n'vexahost COMMAND --help' says what a command takes, with an example.\n"
               "Exit status: 0 done; 1 the command failed (a file, the plug-in); 2 the command "
               "line or a value\non it was refused.\n");
}

}  // namespace
}  // namespace vexahost

int main(int argc, char** argv) {
  using namespace vexahost;
  if (argc < 2) {
    PrintHelp(stderr);
    return kExitRefused;
  }
  std::string cmd = argv[1];
  Args args(argv + 2, argv + argc);
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    if (cmd != "help" || args.empty()) {
      PrintHelp(stdout);
      return kExitDone;
    }
    cmd = args[0];  // vexahost help COMMAND
    args = {"--help"};
  }
  RemoveUnfinishedFilesOnSignal();
  for (const Command& c : kCommands)
    if (cmd == c.name) return c.run(args);
  std::fprintf(stderr, "vexahost: unknown command '%s' (see vexahost --help)\n", cmd.c_str());
  return kExitRefused;
}
