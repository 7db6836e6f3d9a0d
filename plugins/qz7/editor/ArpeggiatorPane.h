#pragma once
// The arpeggiator's panel of the mods view: on/off, sixteen pattern steps on the bits of the
// pattern with a length bar that enables the steps it covers, speed, range, direction,
// duration, swing and hold; the step row's menu inverts or reverses the pattern.
#include <array>
#include <cstdint>
#include <memory>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"
#include "editvalue/EditValuePane.h"
#include "gui/controls/ButtonPane.h"
#include "gui/layout/GridPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ContextMenus.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/editor/Slider.h"

namespace LocalizedStrings {
#define QZ7_ArpeggiatorLabels(S) \
  S(kTitle, "ARPEGGIATOR")       \
  S(kHold, "HOLD")               \
  S(kDirection, "direction")     \
  S(kRange, "range")             \
  S(kSpeed, "speed")             \
  S(kSwing, "swing")             \
  S(kDuration, "duration")
VEXA_LOCAL_INDEXED_TABLE(kArpeggiatorLabels, "Arpeggiator Labels", QZ7_ArpeggiatorLabels)
#define QZ7_PatternPopupStrings(S) \
  S(kInvert, "Invert pattern")     \
  S(kReverse, "Reverse pattern")
VEXA_LOCAL_INDEXED_TABLE(kPatternPopupStrings, "Pattern popup strings", QZ7_PatternPopupStrings)
namespace kHelpTags {
VEXA_HELP_TAG(kArpeggiatorEnable, "Enable the Arpeggiator")
VEXA_HELP_TAG(kArpeggiatorLength, "Pattern length")
VEXA_HELP_TAG(kArpeggiatorSpeed, "Speed")
VEXA_HELP_TAG(kArpeggiatorRange, "Range")
VEXA_HELP_TAG(kArpeggiatorDirection, "Arpeggiator Direction")
VEXA_HELP_TAG(kArpeggiatorDuration, "Note duration")
VEXA_HELP_TAG(kArpeggiatorSwing, "Swing")
VEXA_HELP_TAG(kArpeggiatorHold, "Hold and continuously arpeggiate played notes")
}  // namespace kHelpTags
}  // namespace LocalizedStrings

class InterfaceForPluginSubpane;

namespace qz7 {

class ParameterTable;
class ReadoutPane;
class SynthKernel;

// The pattern with every one of its 16 bits flipped.
int32_t InvertedPattern(int32_t pattern);
// The pattern with its first `length` bits in reverse order; the bits above stay.
int32_t ReversedPattern(int32_t pattern, int32_t length);

// The shared menus of the direction and the range, one item per value.
const std::shared_ptr<Menu>& GetArpeggiatorParamMenu1();
const std::shared_ptr<Menu>& GetArpeggiatorParamMenu2();

class ArpeggiatorPane;

// The step row's menu: tag 0 inverts the pattern (all steps on gives 0, which the pattern's
// range handling decides about), tag 1 reverses the steps within the length.
class PatternCMHandler final : public ContextMenuHandler {
 public:
  explicit PatternCMHandler(ArpeggiatorPane* pane) : fPane(pane) {}
  void Perform(int32_t tag) override;

 protected:
  void Fill(Menu& menu) override;

 private:
  ArpeggiatorPane* fPane;
};

class ArpeggiatorPane final : public PluginCompoundPane,
                              public ControllerOwner,
                              public ParameterListener {
 public:
  static constexpr int32_t kLayoutSet = 1041;
  static constexpr int32_t kEnable = 15, kPattern = 16, kLength = 17, kSpeed = 18, kSwing = 19,
                           kDuration = 20, kRange = 21, kDirection = 22, kHold = 23;

  ArpeggiatorPane(ReadoutPane* readout, const ParameterTable& parameters,
                  InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~ArpeggiatorPane() override;

  // Enables the steps within the pattern's length.
  void UpdateStepEnables();
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;

  TypedParameter<int32_t>* GetPatternParameter() const { return fPattern; }
  TypedParameter<int32_t>* GetLengthParameter() const { return fLength; }
  GlideButtonPane* GetStep(size_t i) const { return fSteps.at(i); }
  GridPane* GetStepRow() const { return fStepRow; }
  SliderPane* GetLengthSlider() const { return fLengthSlider; }
  ButtonPane* GetPowerButton() const { return fPower; }
  ButtonPane* GetHoldButton() const { return fHold; }
  MenuPane* GetSpeedMenu() const { return fSpeedMenu; }
  MenuPane* GetRangeMenu() const { return fRangeMenu; }
  MenuPane* GetDirectionMenu() const { return fDirectionMenu; }
  EditValuePane* GetDurationBox() const { return fDurationBox; }
  EditValuePane* GetSwingBox() const { return fSwingBox; }
  const std::shared_ptr<PatternCMHandler>& GetPatternMenu() const { return fPatternMenu; }

 private:
  TypedParameter<int32_t>* fPattern;
  TypedParameter<int32_t>* fLength;
  std::array<GlideButtonPane*, 16> fSteps{};
  GridPane* fStepRow = nullptr;
  SliderPane* fLengthSlider = nullptr;
  ButtonPane* fPower = nullptr;
  ButtonPane* fHold = nullptr;
  MenuPane* fSpeedMenu = nullptr;
  MenuPane* fRangeMenu = nullptr;
  MenuPane* fDirectionMenu = nullptr;
  EditValuePane* fDurationBox = nullptr;
  EditValuePane* fSwingBox = nullptr;
  std::shared_ptr<PatternCMHandler> fPatternMenu;
};

}  // namespace qz7
