#include "qz7/editor/IconMenu.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "gui/graphics/Context.h"

namespace qz7 {

void CustomMenuPane::SetValue(int value, Modifiers modifiers) {
  if (value == fValue && modifiers.IsNone()) return;
  fValue = value;
  Invalidate();
}

void CustomMenuPane::Choose(int item, Modifiers modifiers) {
  BroadcastMessage(&CustomMenuPaneListener::BeginChange, this, modifiers);
  SetValue(item, modifiers);
  BroadcastMessage(&CustomMenuPaneListener::ItemChosen, this, item, modifiers);
  BroadcastMessage(&CustomMenuPaneListener::EndChange, this, modifiers);
}

IconMenuPane::IconMenuPane(std::shared_ptr<CGIconSet> items,
                           std::shared_ptr<CGIconSet> selectedItems,
                           std::shared_ptr<CGIconSet> icons, int columns, int rows, int count)
    : fItems(std::move(items)),
      fSelectedItems(std::move(selectedItems)),
      fIcons(std::move(icons)),
      fGrid(columns, rows),
      fCount(0) {
  if (!fItems) throw std::invalid_argument("icon menu items");
  SetItemCount(count);
}

void IconMenuPane::SetItemCount(int count) {
  fCount = std::max(0, count);
  Invalidate();
}

void IconMenuPane::SetCells(std::shared_ptr<const IconMenuCells> cells) {
  fCells = std::move(cells);
  Invalidate();
}

QD::Rect IconMenuPane::CellRect(int item) const {
  int row = 0, column = 0;
  if (fCells) {
    if (item < 0 || item >= fCount) return {};
    fCells->CellOf(item, column, row);
  } else if (!fGrid.CellOf(item, fCount, row, column)) {
    return {};
  }
  const auto w = static_cast<int>(fItems->CellWidth());
  const auto h = static_cast<int>(fItems->CellHeight());
  const QD::Rect& f = GetFrame();
  return QD::Rect(f.top + row * h, f.left + column * w, f.top + (row + 1) * h,
                  f.left + (column + 1) * w);
}

int IconMenuPane::ItemAtPoint(const QD::Point& p) const {
  const auto w = static_cast<int>(fItems->CellWidth());
  const auto h = static_cast<int>(fItems->CellHeight());
  const QD::Rect& f = GetFrame();
  if (w <= 0 || h <= 0 || p.h < f.left || p.v < f.top) return -1;
  const int row = (p.v - f.top) / h, column = (p.h - f.left) / w;
  if (!fCells) return fGrid.ItemAt(row, column, fCount);
  const int value = fCells->ValueAt(column, row);
  return value >= 0 && value < fCount ? value : -1;
}

void IconMenuPane::Draw(CG::Context& context, const QD::Rect&) {
  const QD::Rect& f = GetFrame();
  for (int item = 0; item < fCount; ++item) {
    const QD::Rect cell = CellRect(item);
    if (cell.Width() <= 0) continue;
    // The context stands at the pane's bottom-left corner with y up.
    const CG::Rect at(static_cast<float>(cell.left - f.left),
                      static_cast<float>(f.bottom - cell.bottom), static_cast<float>(cell.Width()),
                      static_cast<float>(cell.Height()));
    bool chosen = item == GetValue();
    if (fCells && GetValue() >= 0) {
      int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
      fCells->CellOf(item, c0, r0);
      fCells->CellOf(GetValue(), c1, r1);
      chosen = c0 == c1 && r0 == r1;
    }
    const CGIconSet& back = chosen && fSelectedItems ? *fSelectedItems : *fItems;
    back.DrawFrame(context, item, at);
    if (fIcons) fIcons->DrawFrame(context, item, at);
  }
}

bool IconMenuPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (!IsEnabled()) return true;
  const int item = ItemAtPoint(p);
  if (item < 0) return false;
  Choose(item, modifiers);
  return true;
}

}  // namespace qz7
