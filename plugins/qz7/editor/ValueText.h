#pragma once
// The text of an edit field's value, and the grid an icon menu lays its items out on.
#include <cstdint>

#include "gui/controllers/NumericFormater.h"

namespace qz7 {

// A fixed number of decimals. With kShowPlus positive values carry a "+"; with
// kMinimumIsInfinite the minimum (and anything below it) reads "-∞".
class DecimalValueFormater : public NumericFormater {
 public:
  enum Flags : uint32_t { kShowPlus = 0x1, kMinimumIsInfinite = 0x2 };
  DecimalValueFormater(int decimals, uint32_t flags, double minimum = 0.0);
  WideString Format(double value) const override;

 private:
  int fDecimals;
  uint32_t fFlags;
  double fMinimum;
};

// Items fill a grid of at most `columns` columns and `rows` rows, row by row; fewer items
// use fewer columns.
class RowColumnTranslator {
 public:
  RowColumnTranslator(int columns, int rows);
  int ColumnCount(int items) const;
  int RowCount(int items) const;
  // The cell of an item; false for an item outside the grid.
  bool CellOf(int item, int items, int& row, int& column) const;
  // The item at a cell, -1 when the cell is empty or outside.
  int ItemAt(int row, int column, int items) const;

 private:
  int fColumns;
  int fRows;
};

}  // namespace qz7
