#include "core/module/BundleName.h"

namespace VexaPluginFramework {
namespace {
const char* gBundleName = nullptr;
}

const char* GetCompiledBundleName() { return gBundleName; }
void SetCompiledBundleName(const char* name) { gBundleName = name; }

}  // namespace VexaPluginFramework
