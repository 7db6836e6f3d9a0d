#include "PaneBuilding.h"

#include "gui/strings/StringDrawer.h"

namespace ovrane {

StringPane* AddLabel(InterfaceForPluginSubpane& layout, PluginCompoundPane* parent, int rectId,
                     const Text::TextDrawer::Settings& style, const WideString& text, bool vertical,
                     float disabledAlpha) {
  std::unique_ptr<StringDrawer> drawer;
  if (vertical)
    drawer = std::make_unique<VerticalStringDrawer>(style, true);
  else
    drawer = std::make_unique<StandardCGStringDrawer>(style, true, disabledAlpha);
  StringPane* pane =
      AddPaneAtLayoutRect(layout, std::make_unique<StringPane>(std::move(drawer)), rectId, parent);
  pane->SizeToText(text);
  return pane;
}

}  // namespace ovrane
