#pragma once
// The text of an edit field's value, and the grid an icon menu lays its items out on.
#include <cstdint>

#include "editvalue/ValueFormater.h"

namespace qz7 {

// An edit field's text with a fixed number of decimals. With kShowPlus positive values carry
// a "+"; with kMinimumIsInfinite the range's minimum (and anything below it) reads "-∞",
// and that text reads back as the minimum.
class DecimalValueFormater : public CStyleValueFormater {
 public:
  enum Flags : uint32_t { kShowPlus = 0x1, kMinimumIsInfinite = 0x2 };
  DecimalValueFormater(int decimals, double step, uint32_t flags);
  float TextToValue(const WideString& text) const override;
  WideString ValueToText(double value) const override;

 private:
  uint32_t fFlags;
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
