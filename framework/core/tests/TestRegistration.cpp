#include "core/entry/PluginClassRegistry.h"

// No classes: these tests exercise the framework pieces directly.
void VexaPluginFramework::RegisterProduct() {}
