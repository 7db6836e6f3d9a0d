#pragma once
// What the editor's graphs share: the read-out that shows a pressed point's property, the
// editor's icon sets, their help tags and the editor-only "Modulator Selection".
#include <cstdint>
#include <initializer_list>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"
#include "gui/graphics/CGIconSet.h"
#include "qz7/parameters/Parameter.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/parameters/Translators.h"

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kGraphHelpTags, "Help Tags")
namespace kGraphHelpTags {
VEXA_HELP_TAG(kAttack, "Envelope attack")
VEXA_HELP_TAG(kDecay, "Envelope decay")
VEXA_HELP_TAG(kHold, "Envelope hold")
VEXA_HELP_TAG(kRelease, "Envelope release")
VEXA_HELP_TAG(kFilterFreq, "Filter frequency")
#undef QZ7_GRAPH_HELP_TAG
}  // namespace kGraphHelpTags

}  // namespace LocalizedStrings

namespace qz7 {

// The settings view's read-out as a graph uses it: a pressed point shows its property (and
// the selected modulator's amount of it) until it is released. The settings view implements
// it.
class ReadoutBinder {
 public:
  // `amount` is null when no modulation amount is shown.
  virtual void BindReadout(ParameterBase* base, ParameterBase* amount, bool bipolar) = 0;
  virtual void UnbindReadout(ParameterBase* base) = 0;
  virtual bool IsModulatorBipolar(int32_t slot) = 0;

 protected:
  ~ReadoutBinder() = default;
};

// The editor's icon sets: image n of the bundle's "Images" folder is icon set n. Empty until
// the editor fills it; a graph without its image draws without it.
CGIconSetMap& GetIconSets();

// Icon sets of the graphs.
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
