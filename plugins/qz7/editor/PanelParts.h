#pragma once
// Pieces the settings, effect and mods panels share: headings with rules, the version label,
// text menus in the panels' small type, icon buttons, and the side-chain menu that sets a bus
// number and a bus format together.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/strings/LocalStr.h"
#include "editvalue/EditValuePane.h"
#include "gui/controls/ButtonPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringDrawer.h"
#include "gui/strings/StringPane.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/parameters/Parameter.h"

namespace LocalizedStrings {
namespace kHelpTags {
VEXA_HELP_TAG(kBusEnable, "Enable sidechain input")
VEXA_HELP_TAG(kStereoMode, "Enable stereo processing")
VEXA_HELP_TAG(kPortamentoMode, "Portamento Mode")
VEXA_HELP_TAG(kOscAnalog, "Analog mode")
VEXA_HELP_TAG(kMultiplier, "Unison Multiplier")
VEXA_HELP_TAG(kPolyphony, "Polyphony")
VEXA_HELP_TAG(kMonoMode, "Monophonic mode")
VEXA_HELP_TAG(kPolyMode, "Polyphonic mode")
VEXA_HELP_TAG(kLegatoMode, "Legato mode")
VEXA_HELP_TAG(kPitchBendMode, "Pitch Bend Mode")
VEXA_HELP_TAG(kLowerBend, "Lower Pitch Bend")
VEXA_HELP_TAG(kUpperBend, "Upper Pitch Bend")
VEXA_HELP_TAG(kUnisonDetuningAmount, "Unison detuning amount (cents or Hz)")
VEXA_HELP_TAG(kUnisonDetuningMode,
              "Unison detuning mode (logarithmic or constant beat frequencies)")
VEXA_HELP_TAG(kDelayMensuralMode, "Mensural delay mode")
VEXA_HELP_TAG(kDelayLeftSyncBlinker, "Left delay is out of range when blinking")
VEXA_HELP_TAG(kDelayRightSyncBlinker, "Right delay is out of range when blinking")
VEXA_HELP_TAG(kDelayFilterMode, "Delay feedback filter mode")
}  // namespace kHelpTags

#define QZ7_MixerPopupStrings(S)               \
  S(kHeader, "Mixer")                          \
  S(kRandomize, "Randomize mixer base values") \
  S(kRandomizeAll, "Randomize mixer base and modulations values")
VEXA_LOCAL_INDEXED_TABLE(kMixerPopupStrings, "Mixer Popup Strings", QZ7_MixerPopupStrings)
#define QZ7_PortamentoAbbrev(S) \
  S(kOff, "OFF")                \
  S(kConstant, "SEC")           \
  S(kLinear, "SEC/OCT")
VEXA_LOCAL_INDEXED_TABLE(kPortamentoAbbrev, "Portamento Menu Abbreviations", QZ7_PortamentoAbbrev)
#define QZ7_DetuningAbbrev(S) \
  S(kOff, "Off")              \
  S(kLin, "CBF")              \
  S(kLog, "CPR")
VEXA_LOCAL_INDEXED_TABLE(kDetuningAbbrev, "Detuning Mode Menu Abbreviations", QZ7_DetuningAbbrev)
#define QZ7_ModesLabels(S) \
  S(kBend, "bend")         \
  S(kDetune, "detune")
VEXA_LOCAL_INDEXED_TABLE(kModesLabels, "Modes Labels", QZ7_ModesLabels)
}  // namespace LocalizedStrings

class InterfaceForPluginSubpane;

namespace qz7 {

class ParameterTable;
class SynthKernel;

// The text settings of a heading: centred on one line in `style`.
Text::TextDrawer::Settings MakeHeadingLabelStyle(const std::shared_ptr<Text::Style>& style);

// A heading between two rules: the text centred, a rule of `lineWidth` on each side of it,
// `gap` pixels from the text and `inset` from the pane's ends, through the text's middle.
class LinedStringDrawer final : public StandardCGStringDrawer {
 public:
  LinedStringDrawer(const Text::TextDrawer::Settings& settings, const CG::Color& lineColor,
                    float lineWidth, float gap, float inset);
  void Draw(CG::Context& context, bool enabled) override;

 private:
  CG::Color fLineColor;
  float fLineWidth, fGap, fInset;
};

// A heading pane with its text.
std::unique_ptr<StringPane> MakeHeading(const WideString& text);

// The plug-in's version text, "major.minor.build", centred in `style`.
std::unique_ptr<StringPane> MakeVersionLabelPane(const std::shared_ptr<Text::Style>& style,
                                                 int justification);

// Where a text menu puts its label inside the pane: (top, left, bottom, right).
struct MenuGeometry {
  int16_t top, left, bottom, right;
};
const MenuGeometry& GetMenuDrawerGeometry();
const MenuGeometry& GetMixerMenuGeometry();

// A menu pane over `menu` in the 6-point white style, labels in upper case.
std::unique_ptr<MenuPane> MakeTextMenuPane(std::shared_ptr<Menu> menu,
                                           const MenuGeometry& geometry);

// A button drawn from frames of icon set `iconSet`: state + `normalBase` released,
// state + `pressedBase` pressed, state + `disabledBase` disabled (-1: half alpha).
std::unique_ptr<ButtonPane> MakeIconButton(int states, int32_t iconSet, int normalBase,
                                           int pressedBase, int disabledBase = -1);
std::unique_ptr<ButtonDrawer> MakeIconButtonDrawer(int32_t iconSet, int normalBase, int pressedBase,
                                                   int disabledBase = -1);
// A two-state button with `text` in the 6-point white style over frames 0/1 (2/3 pressed)
// of icon set `iconSet`.
std::unique_ptr<ButtonPane> MakeLabelledButton(const WideString& text, int32_t iconSet);

// Adds the button at `frame` with its help tag, bound to the integer property `id` by a
// controller `owner` keeps (unbound when the table lacks the property).
ButtonPane* AddBoundButton(PluginCompoundPane& parent, ControllerOwner& owner,
                           const ParameterTable& parameters, int32_t id,
                           std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
                           const LocalizedStrings::HelpTag& tag);

// A parameter of the table as an integer, null when it is missing or of another type.
TypedParameter<int32_t>* FindInt(const ParameterTable& parameters, int32_t id);
// A value box of whole numbers in the 6-point green style over the well image `wellIconSet`,
// at `frame` with its help tag, bound to `view` (a translator is taken over; null: unbound).
EditValuePane* AddValueBox(PluginCompoundPane& parent, ControllerOwner& owner,
                           const QD::Rect& frame, int32_t wellIconSet,
                           TypedParameterInterface<float>* view,
                           const LocalizedStrings::HelpTag& tag);
// Writes `value` as one edit made with a control: begin, the value, end, told to every
// listener (no sender).
void WriteAsOneEdit(TypedParameter<int32_t>& parameter, int32_t value);
// Adds `child` at `frame` to `parent` and answers it.
PluginSubpane* AddAt(PluginCompoundPane& parent, std::unique_ptr<PluginSubpane> child,
                     const QD::Rect& frame);

// The hierarchical side-chain menu: "none", a mono bus, or a stereo pair, written to a bus
// number and a bus format inside one gesture. A bus that the kernel or the menu no longer
// has shows "none".
class BusFormatMenu final : public ParameterListener, public MenuPaneListener {
 public:
  BusFormatMenu(MenuPane* menu, TypedParameter<int32_t>* number, TypedParameter<int32_t>* format,
                const SynthKernel& kernel);
  ~BusFormatMenu() override;

  // Selects the menu's item from the two properties.
  void Update();
  // After the host's buses changed: this menu and the flat one (its controller may be null)
  // show the properties again.
  void Redraw(MenuController* flat, MenuPane& flatMenu);
  // The path the two properties stand for in the menu as it is now.
  std::vector<int> PathFor(int32_t number, int32_t format) const;

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void SelectionChanged(MenuPane*, const std::vector<int>& path, ModifierKeys::Modifiers) override;
  void BeginChange(MenuPane*, ModifierKeys::Modifiers) override;
  void EndChange(MenuPane*, ModifierKeys::Modifiers) override;

 private:
  MenuPane* fMenu;
  TypedParameter<int32_t>* fNumber;
  TypedParameter<int32_t>* fFormat;
  const SynthKernel& fKernel;
  bool fWriting = false;
};

}  // namespace qz7
