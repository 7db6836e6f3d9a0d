#include "TorvelEditor.h"

#include "MainPane.h"
#include "MiniDisplayPane.h"

namespace torvel {

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeCompressorEditorFactory() {
  using Panes =
      VexaPluginFramework::TypedPluginSubpaneFactoryWithMiniDisplay<MainPane, MiniDisplayPane>;
  return std::make_shared<VexaPluginFramework::PluginSubpaneUIFactory>(std::make_shared<Panes>());
}

}  // namespace torvel
