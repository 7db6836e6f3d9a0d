#include "qz7/editor/NoteValueTranslator.h"

#include "qz7/editor/SharedMenus.h"

namespace qz7 {

int32_t NoteValueTranslator::FromInner(int32_t value) const {
  if (value < 0) return kRowCount;
  for (int32_t row = 0; row < kRowCount; ++row)
    if (NoteValueOfMenuRow(row) == value) return row;
  return kRowCount;
}

int32_t NoteValueTranslator::ToInner(int32_t row) const {
  const int32_t value = NoteValueOfMenuRow(row);
  return value >= 0 ? value : GetInner().GetValue();
}

}  // namespace qz7
