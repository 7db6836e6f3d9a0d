#pragma once
// The subcommands of vexahost. Each takes its own arguments (after the command name) and
// answers the process exit status.
#include "CommandSupport.h"

namespace vexahost {

struct Command {
  const char* name;
  const char* summary;  // one line for the main help
  int (*run)(const Args& args);
};

int RunProbe(const Args& args);
int RunList(const Args& args);
int RunPreset(const Args& args);
int RunRender(const Args& args);
int RunEditor(const Args& args);

}  // namespace vexahost
