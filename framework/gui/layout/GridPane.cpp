#include "gui/layout/GridPane.h"

#include <algorithm>

GridPane::GridPane(int32_t unused, int32_t childrenPerRow)
    : fUnused(unused), fChildrenPerRow(childrenPerRow) {}

void GridPane::SetFrame(const QD::Rect& frame) {
  if (frame == GetFrame()) return;
  PluginSubpane::SetFrame(frame);
  Arrange();
}

void GridPane::Arrange() {
  if (fSuspendCount != 0) return;
  int x = 0, top = 0, largestBottom = 0, widest = 0, column = 1;
  for (auto it = ChildrenBegin(); it != ChildrenEnd(); ++it) {
    PluginSubpane& child = **it;
    if (child.GetVisibleState() == 0) continue;  // hidden only by an ancestor still takes its place
    const QD::Rect old = child.GetFrame();
    child.SetFrame(QD::Rect(top, x, top + old.Height(), x + old.Width()));
    const QD::Rect& placed = child.GetFrame();
    largestBottom = std::max(largestBottom, int(placed.bottom));
    x = placed.right;
    widest = std::max(widest, int(placed.right));
    if (++column > fChildrenPerRow && fChildrenPerRow != 0) {
      column = 1;
      x = 0;
      top = largestBottom;  // the next row starts below everything placed so far
    }
  }
  const QD::Rect& own = GetFrame();
  PluginSubpane::SetFrame(QD::Rect(own.top, own.left, own.top + largestBottom, own.left + widest));
}

BasicPaneSwitcher::BasicPaneSwitcher(std::vector<PluginSubpane*> pages) : fPages(std::move(pages)) {
  Show(0);
}

void BasicPaneSwitcher::Show(int32_t index) {
  if (fPages.empty()) return;
  const int32_t i = int32_t(uint64_t(int64_t(index)) % fPages.size());
  if (i == fCurrent) return;
  fCurrent = i;
  for (PluginSubpane* page : fPages) page->SetVisible(false);
  fPages[size_t(i)]->SetVisible(true);
}
