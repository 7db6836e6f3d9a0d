#pragma once
// The timecode generator's editor factory, for the plug-in's definition.
#include <memory>

#include "gui/bridge/PluginUIFactory.h"

namespace Tikkat {

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeTikkatEditorFactory();

}  // namespace Tikkat
