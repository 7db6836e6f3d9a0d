#pragma once
// The order of the three blocks the sound's output runs through (effect 1, effect 2, the
// pattern gate): shown side by side, dragged into another order, clicked on or off; and the
// pattern gate's panel that holds it.
#include <array>
#include <cstdint>
#include <memory>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/text/TextDrawer.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/parameters/Parameter.h"

namespace LocalizedStrings {
#define QZ7_FXLabels(S) \
  S(kFX1, "FX1")        \
  S(kFX2, "FX2")        \
  S(kGate, "GATE")
VEXA_LOCAL_INDEXED_TABLE(kFXLabels, "FX Block Labels", QZ7_FXLabels)
namespace kHelpTags {
VEXA_HELP_TAG(kFXOrder, "Drag the blocks to rearrange the effects processing")
}  // namespace kHelpTags
}  // namespace LocalizedStrings

class InterfaceForPluginSubpane;

namespace qz7 {

class ParameterTable;
class ReadoutPane;
class SynthKernel;

// Blocks: 0 effect 1, 1 effect 2, 2 the pattern gate. Slots: 0, 1, 2 from left to right.
using FXOrder = std::array<int, 3>;
// The blocks in slot order for an "Effects Layout" value (0..5; others are held to it).
FXOrder FXOrderOfLayout(int layout);
// The "Effects Layout" value of an order.
int FXLayoutOfOrder(const FXOrder& order);

class FXOrderPane final : public PluginSubpane, public ParameterListener {
 public:
  static constexpr int32_t kLayoutSet = 1045;
  static constexpr int32_t kEffectsLayout = 1940;
  static constexpr std::array<int32_t, 3> kEnables = {1900, 1905, 1927};

  FXOrderPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout);
  ~FXOrderPane() override;

  const FXOrder& GetOrder() const { return fOrder; }
  bool IsLit(int block) const { return fLit.at(static_cast<size_t>(block)); }
  // The slot rectangles, in the pane's coordinates.
  const QD::Rect& GetSlot(int i) const { return fSlots.at(static_cast<size_t>(i)); }

  void UpdateOrder();
  void UpdateLit();
  // One pointer move of a drag whose block stands in slot `k` (updated), at pane point `p`.
  void DragMove(const QD::Point& p, const QD::Point& grabOffset, int& k);

  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool AcceptsMouse(bool) override { return true; }
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

 private:
  ScalarParameter* fLayout = nullptr;
  std::array<ScalarParameter*, 3> fEnable{};
  std::shared_ptr<CGIconSet> fBlock, fOverlay;
  std::array<std::shared_ptr<Text::TextDrawer>, 3> fLabels;
  std::array<QD::Rect, 3> fSlots;
  std::array<bool, 3> fLit{};
  FXOrder fOrder = {0, 1, 2};
  FXOrder fDragOrder = {0, 1, 2};
  int fCachedLayout = -1;
  int fDragX = 0;
  int fDraggedBlock = -1;
  bool fDragging = false;
};

// The pattern gate's panel of the mods view; it holds the effect order.
class PatternGatePane final : public PluginCompoundPane {
 public:
  static constexpr int32_t kLayoutSet = 1033, kOrderRect = 1004;
  PatternGatePane(ReadoutPane* readout, const ParameterTable& parameters,
                  InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  FXOrderPane* GetFXOrderPane() const { return fOrder; }

 private:
  FXOrderPane* fOrder = nullptr;
};

}  // namespace qz7
