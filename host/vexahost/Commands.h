#pragma once
// The subcommands of vexahost. Each takes its own arguments (after the command name) and
// answers the process exit status.
#include <string>
#include <vector>

namespace vexahost {

using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* synopsis;
  int (*run)(const Args& args);
};

int RunProbe(const Args& args);
int RunList(const Args& args);
int RunPreset(const Args& args);
int RunRender(const Args& args);
int RunEditor(const Args& args);

// Parses "MAJOR.MINOR"; false when malformed.
bool ParseVersion(const std::string& text, int& major, int& minor);

}  // namespace vexahost
