// vexahost editor's events script: every line it accepts or refuses by a CommandError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CommandSupport.h"
#include "EditorScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    vexahost::ParseEditorScript(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const vexahost::CommandError&) {
  }
  return 0;
}
