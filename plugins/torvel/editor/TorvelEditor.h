#pragma once
// The limiter's editor factory: the main pane and the host's mini display.
#include <memory>

#include "gui/bridge/PluginUIFactory.h"

namespace torvel {

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeCompressorEditorFactory();

}  // namespace torvel
