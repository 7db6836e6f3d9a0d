#include "qz7/editor/ValueText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qz7 {

namespace {

const WideString kMinusInfinity = u"-\u221e";

std::string DecimalFormat(int decimals) {
  return "%." + std::to_string(std::clamp(decimals, 0, 9)) + "f";
}

}  // namespace

DecimalValueFormater::DecimalValueFormater(int decimals, double step, uint32_t flags)
    : CStyleValueFormater(DecimalFormat(decimals), step), fFlags(flags) {}

float DecimalValueFormater::TextToValue(const WideString& text) const {
  if ((fFlags & kMinimumIsInfinite) != 0 && text.starts_with(kMinusInfinity)) return GetMin();
  return CStyleValueFormater::TextToValue(text);
}

WideString DecimalValueFormater::ValueToText(double value) const {
  if ((fFlags & kMinimumIsInfinite) != 0 && value <= GetMin()) return kMinusInfinity;
  WideString text = CStyleValueFormater::ValueToText(value);
  // A value that rounds to zero carries no sign.
  if (text.find_first_not_of(u"-0.") == WideString::npos) {
    if (!text.empty() && text[0] == u'-') text.erase(0, 1);
  } else if ((fFlags & kShowPlus) != 0 && value > 0) {
    text.insert(0, u"+");
  }
  return text;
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
