// vexahost: plays the host for the plug-ins of this project.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"

namespace vexahost {

// Digits only on both sides: a sign or a number too large for an int is not a version.
bool ParseVersion(const std::string& text, int& major, int& minor) {
  const char* p = text.data();
  const char* end = p + text.size();
  int a = 0, b = 0;
  auto [dot, e1] = std::from_chars(p, end, a);
  if (e1 != std::errc() || dot == p || *p == '-' || dot == end || *dot != '.') return false;
  auto [last, e2] = std::from_chars(dot + 1, end, b);
  if (e2 != std::errc() || last == dot + 1 || dot[1] == '-' || last != end) return false;
  major = a;
  minor = b;
  return true;
}

namespace {

const Command kCommands[] = {
    {"probe",
     "probe PLUGIN.so [--host-version MAJOR.MINOR]   list the class objects a plug-in offers",
     RunProbe},
    {"list", "list PLUGIN.so   each class, its variants, parameters and presets", RunList},
    {"preset",
     "preset save PLUGIN.so FILE.vexapreset [--class N] [--variant V] [--set ID=VALUE ...]   save "
     "an effect's state\n"
     "  preset load PLUGIN.so FILE [--class N] [--variant V]   load a preset file and print every "
     "value",
     RunPreset},
    {"render",
     "render PLUGIN.so --in in.wav --out out.wav [--class N] [--variant V] [--rate R] [--block B]\n"
     "      [--set ID=VALUE ...] [--automate ID:TIME=VALUE,...] [--midi file.mid] [--preset FILE]\n"
     "      [--tempo BPM] [--transport play|stop[@SECONDS],...]\n"
     "      render an audio file through an effect, block by block (times in seconds); the host\n"
     "      plays at --tempo (120) in 4/4 with its transport running unless --transport stops\n"
     "      it (changes take effect from the block holding their time; stopped, the song\n"
     "      position holds)",
     RunRender},
    {"editor",
     "editor PLUGIN.so --png OUT.png [--class N] [--variant V] [--dpi D] [--set ID=VALUE ...] "
     "[--events FILE]\n"
     "    open the editor headless, play the events (see EditorScript.h), write the window to a "
     "PNG file",
     RunEditor},
};

void PrintHelp(std::FILE* out) {
  std::fprintf(out, "usage: vexahost COMMAND [ARGS...]\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %s\n", c.synopsis);
  std::fprintf(out, "\n  --help   this text\n");
}

}  // namespace
}  // namespace vexahost

int main(int argc, char** argv) {
  using namespace vexahost;
  if (argc < 2) {
    PrintHelp(stderr);
    return 2;
  }
  std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    PrintHelp(stdout);
    return 0;
  }
  Args args(argv + 2, argv + argc);
  for (const Command& c : kCommands)
    if (cmd == c.name) return c.run(args);
  std::fprintf(stderr, "vexahost: unknown command '%s' (see vexahost --help)\n", cmd.c_str());
  return 2;
}
