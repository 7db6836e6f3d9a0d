#pragma once
// Where the plug-in library was loaded from: its module handle and its resource bundle,
// recorded once when the factory export first runs, and the path services built on them.
#include <string>

#include "core/bundle/FSBundle.h"
#include "win/WideString.h"

namespace VexaPluginFramework {

using ModuleHandle = void*;

// Stores the handle and the bundle found for it. A bundle that cannot be found (no name
// compiled in, no bundle folder) does not fail the module: the bundle stays the empty one,
// which finds nothing, so texts fall back to English; RequireModuleBundle reports why.
void InitializeModuleGlobals(ModuleHandle module);
ModuleHandle GetModuleInstance();
FSBundle GetModuleBundle();
// The module's bundle, or std::runtime_error naming the missing bundle folder, for callers
// that cannot work without it.
FSBundle RequireModuleBundle();

// The resource's full path in the module bundle; empty when no folder has it.
WideString GetBundleResourcePath(const char* name, const char* extension, const char* subFolder);
// The bundle root joined with "Presets" (the factory preset folder), existing or not.
WideString GetModulePresetsFolder();

// Path joining and the narrow file-system encoding (UTF-8 here). Narrowing never fails (a lone
// surrogate becomes U+FFFD); narrow text that is not UTF-8 throws std::system_error.
WideString AppendPathComponent(const WideString& path, const WideString& component);
WideString MakeNarrowPathWString(const std::string& text);
std::string ToFileSystemNarrow(const WideString& text);
WideString FileSystemNameToWString(const WideString& text);

}  // namespace VexaPluginFramework
