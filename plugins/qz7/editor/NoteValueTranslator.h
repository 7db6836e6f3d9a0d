#pragma once
// A note-value property (0..23, the note values) as the row of the shared note-value menu,
// whose rows group straight, triplet and dotted values apart and hold two separators.
#include <cstdint>

#include "qz7/parameters/Translators.h"

namespace qz7 {

class NoteValueTranslator final : public TypedParameterTranslator<int32_t, int32_t> {
 public:
  static constexpr int32_t kRowCount = 26;

  explicit NoteValueTranslator(TypedParameterInterface<int32_t>* noteValue)
      : TypedParameterTranslator<int32_t, int32_t>(noteValue) {}

  // The menu side: rows 0..32767, the first by default.
  int32_t GetMinValue() override { return 0; }
  int32_t GetMaxValue() override { return 32767; }
  int32_t GetDefaultValue() override { return 0; }

  // The first row showing the value; kRowCount when no row does.
  int32_t FromInner(int32_t value) const override;
  // The row's note value; a separator or a row outside the menu leaves the property as it is.
  int32_t ToInner(int32_t row) const override;
};

}  // namespace qz7
