// The drag counterpart of the focus chain's test, for the builds that carry the edit-value
// widgets: it walks up to the root.
#include "gui/pane/PluginCompoundPane.h"

bool PluginSubpane::IsDragTarget() const {
  const PluginCompoundPane* parent = GetParent();
  if (!parent) return true;
  return parent->GetDropTargetChild() == this && parent->IsDragTarget();
}
