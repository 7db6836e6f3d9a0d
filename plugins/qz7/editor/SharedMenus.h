#pragma once
// What the editor's panes share: value menus built from a property's values, the note-value
// menu, the modulator rules the settings view and the modulation pane both apply, the
// editor's table of icon sets and its text styles.
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/graphics/CGIconSet.h"
#include "gui/menumodel/Menu.h"
#include "gui/text/TextStyle.h"
#include "win/WideString.h"

namespace qz7 {

// One item per whole value of the synthesizer's property from its minimum to its maximum,
// labelled with the value's text and, when it has one, a space and the unit; tag -1.
// A property the synthesizer lacks throws std::out_of_range; no registered synthesizer
// throws std::runtime_error.
void AddParameterValues(Menu& menu, int32_t id);
// A new menu holding the property's values, as AddParameterValues lists them.
std::shared_ptr<Menu> MakeParameterValueMenu(int32_t id);

// The note values in 26 rows: straight, triplet and dotted values, separators at rows 10
// and 18. Row r shows note value NoteValueOfMenuRow(r); each item's tag is its note value.
const std::shared_ptr<Menu>& GetNoteValueMenu();
// -1 for a separator row or a row outside the menu.
int32_t NoteValueOfMenuRow(int32_t row);

// Modulation sources whose output swings both ways: pitch bend, the six LFOs and the
// pattern sequencer.
bool IsSpecialModSource(int32_t value);
// A modulator is bipolar when it has a source and the source or the shaper swings both ways.
bool IsBipolarModulator(int32_t source, int32_t shaper);

// The text with its first "#" replaced by the number text.
WideString FillNumberPlaceholder(const WideString& text, const WideString& number);

// The editor's icon sets by number (image n of the bundle's images is icon set n). Asking for
// a set that is not there loads the module bundle's images first, once (LoadBundleImagesIfAny).
class IconSets {
 public:
  // Null when no set has the number.
  std::shared_ptr<CGIconSet> Find(int32_t n) const;
  // std::out_of_range "icon set" when no set has the number.
  const std::shared_ptr<CGIconSet>& Get(int32_t n) const;
  void Set(int32_t n, std::shared_ptr<CGIconSet> set);
  void Clear() { fSets.clear(); }

 private:
  bool Has(int32_t n) const;

  std::vector<std::shared_ptr<CGIconSet>> fSets;
};
IconSets& GetIconSets();

// Shared text styles, built on first use.
const std::shared_ptr<Text::Style>& GetLabelStyle7White();
const std::shared_ptr<Text::Style>& GetLabelStyle7Black();
const std::shared_ptr<Text::Style>& GetTinyStyleWhite();
const std::shared_ptr<Text::Style>& GetTinyStyleGreen();
const std::shared_ptr<Text::Style>& GetDefaultStyle10White();

}  // namespace qz7
