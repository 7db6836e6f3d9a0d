#pragma once
// Menus that draw their own items. The icon menu lays its items out as a grid of pictures in
// place and a press on a picture chooses that item.
#include <memory>

#include "core/notify/EZProvider.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/pane/PluginSubpane.h"
#include "qz7/editor/ValueText.h"

namespace qz7 {

class CustomMenuPane;

class CustomMenuPaneListener : public virtual EZDependent {
 public:
  virtual void BeginChange(CustomMenuPane*, ModifierKeys::Modifiers) {}
  virtual void ItemChosen(CustomMenuPane*, int /*item*/, ModifierKeys::Modifiers) {}
  virtual void EndChange(CustomMenuPane*, ModifierKeys::Modifiers) {}
};

class CustomMenuPane : public PluginSubpane, public virtual EZProvider {
 public:
  // The chosen item, -1 for none.
  int GetValue() const { return fValue; }
  void SetValue(int value) { SetValue(value, Modifiers()); }
  // Shown at once; an unchanged value with no modifiers is left alone.
  void SetValue(int value, Modifiers modifiers);

 protected:
  // The user chose `item`: gesture began, the value, item chosen, gesture ended.
  void Choose(int item, Modifiers modifiers);

 private:
  int fValue = -1;
};

// Where the values of an icon menu lie when the grid is not filled in value order.
class IconMenuCells {
 public:
  virtual ~IconMenuCells() = default;
  virtual void CellOf(int value, int& column, int& row) const = 0;
  // -1 for an empty cell.
  virtual int ValueAt(int column, int row) const = 0;
};

class IconMenuPane final : public CustomMenuPane {
 public:
  // Item n is frame n of each set: its cell from `items` (from `selectedItems` while chosen)
  // with frame n of `icons` over it. Cells are the size of an item frame.
  IconMenuPane(std::shared_ptr<CGIconSet> items, std::shared_ptr<CGIconSet> selectedItems,
               std::shared_ptr<CGIconSet> icons, int columns, int rows, int count);
  // Fewer items use fewer columns: columns - (columns x rows - count) / rows.
  void SetItemCount(int count);
  // Places the values by `cells` instead of row by row; the value shown chosen is the one
  // whose cell the current value maps to.
  void SetCells(std::shared_ptr<const IconMenuCells> cells);
  int GetItemCount() const { return fCount; }
  int GetColumnCount() const { return fGrid.ColumnCount(fCount); }
  // The item under a point in frame coordinates, -1 for none.
  int ItemAtPoint(const QD::Point& p) const;
  // An item's cell in frame coordinates; empty for an item outside the grid.
  QD::Rect CellRect(int item) const;

  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

 private:
  std::shared_ptr<CGIconSet> fItems, fSelectedItems, fIcons;
  RowColumnTranslator fGrid;
  std::shared_ptr<const IconMenuCells> fCells;
  int fCount;
};

}  // namespace qz7
