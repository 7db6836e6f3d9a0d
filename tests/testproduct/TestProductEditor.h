#pragma once
// The test product's editor: two sliders bound to Gain and Drive with their read-outs, a
// title and a caption, so the editor window, controllers and text can be seen working.
#include <memory>

#include "gui/bridge/PluginUIFactory.h"

namespace testproduct {

// The UI factory the product description passes to its variant manager.
std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeEditorFactory();

}  // namespace testproduct
