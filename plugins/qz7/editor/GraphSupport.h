#pragma once
// What the editor's graphs share: the numbers of their images, parameter look-up and the
// modulation-slot multiplexers.
#include <cstdint>
#include <initializer_list>

#include "qz7/editor/Readout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/parameters/Parameter.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"

namespace qz7 {

// Icon sets of the graphs (GetIconSets); a graph whose image is missing draws without it.
enum GraphIcons : int {
  kFilterGraphBackground = 7,
  kFilterGraphFill = 8,
  kEnvelopeGraphBackground = 9,
  kEnvelopeGraphFill = 10,
  kOscillatorGraphBackground = 11,
  kLFOGraphForeground = 13,
};

// A parameter of the table; null when the table lacks it.
ScalarParameter* FindParameter(const ParameterTable& table, int32_t id);

// Selects modulation slot `slot` in each multiplexer; none (-1) leaves them as they are.
inline void SelectSlot(std::initializer_list<MultiplexerTranslatorBase*> multiplexers,
                       int32_t slot) {
  if (slot == -1) return;
  for (MultiplexerTranslatorBase* m : multiplexers)
    if (m->GetIndex() != slot) m->Select(slot);
}

// The 16 modulation slots from `firstID` as one multiplexer (broadcast off, slot 0 selected,
// held once by the caller), with `listener` on every slot.
template <typename T>
MultiplexerTranslator<T>* MakeSlotMultiplexer(const ParameterTable& table, int32_t firstID,
                                              ParameterListener* listener) {
  auto* m = new MultiplexerTranslator<T>(&table.GetTypedById<T>(firstID), false);
  m->Retain();
  for (int32_t j = 1; j < 16; ++j) m->Append(&table.GetTypedById<T>(firstID + j));
  m->AddListener(listener);
  return m;
}

}  // namespace qz7
