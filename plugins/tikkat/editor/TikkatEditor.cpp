#include "TikkatEditor.h"

#include "MainPane.h"

namespace Tikkat {

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeTikkatEditorFactory() {
  return std::make_shared<VexaPluginFramework::PluginSubpaneUIFactory>(
      std::make_shared<VexaPluginFramework::TypedPluginSubpaneFactory<MainPane>>());
}

}  // namespace Tikkat
