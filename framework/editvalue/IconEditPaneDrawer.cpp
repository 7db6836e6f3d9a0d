#include "editvalue/IconEditPaneDrawer.h"

#include "gui/graphics/Context.h"

void IconEditPaneDrawer::Draw(CG::Context& context, const CG::Rect&) {
  CG::ContextStateSaver saver(context);
  context.SetStateFlag(false);
  if (fIcons) fIcons->Draw(context, fFrameIndex);
}
