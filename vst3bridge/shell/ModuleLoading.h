#pragma once
// How every part of the bridge gets a VST 3 module into memory.
#include <memory>
#include <string>

#include "vst3/Module.h"

// A reference of its own to the module at `path` (UTF-8), empty when it cannot be loaded (the
// reason is not reported). References are independent; the module stays entered and loaded
// while any of them lives, and is entered once however many there are.
std::shared_ptr<VST3::Hosting::Module> FindSharedBySpec(const std::string& path);
