#include "qz7/editor/ValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace qz7 {

DecimalValueFormater::DecimalValueFormater(int decimals, uint32_t flags, double minimum)
    : fDecimals(std::clamp(decimals, 0, 9)), fFlags(flags), fMinimum(minimum) {}

WideString DecimalValueFormater::Format(double value) const {
  if ((fFlags & kMinimumIsInfinite) != 0 && value <= fMinimum) return u"-\u221e";
  if (std::isnan(value)) return u"-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", fDecimals, value);
  std::string s(text);
  // No "-0.0": a value that rounds to zero has no sign.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
    s.erase(0, 1);
  else if ((fFlags & kShowPlus) != 0 && value > 0 && s[0] != '-')
    s.insert(0, "+");
  return WideString(s.begin(), s.end());
}

RowColumnTranslator::RowColumnTranslator(int columns, int rows) : fColumns(columns), fRows(rows) {
  if (columns < 1 || rows < 1) throw std::invalid_argument("icon menu grid");
}

int RowColumnTranslator::ColumnCount(int items) const {
  if (items <= 0) return 0;
  return std::min(fColumns, (items + fRows - 1) / fRows);
}

int RowColumnTranslator::RowCount(int items) const {
  const int columns = ColumnCount(items);
  if (columns == 0) return 0;
  return std::min(fRows, (items + columns - 1) / columns);
}

bool RowColumnTranslator::CellOf(int item, int items, int& row, int& column) const {
  const int columns = ColumnCount(items);
  if (item < 0 || item >= items || columns == 0 || item >= columns * fRows) return false;
  row = item / columns;
  column = item % columns;
  return true;
}

int RowColumnTranslator::ItemAt(int row, int column, int items) const {
  const int columns = ColumnCount(items);
  if (row < 0 || column < 0 || column >= columns || row >= fRows) return -1;
  const int item = row * columns + column;
  return item < items ? item : -1;
}

}  // namespace qz7
