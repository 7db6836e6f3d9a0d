#pragma once
// The sixteen modulators as a column of rows (a selection button, a source menu and a
// shaper menu each) with a level meter of the selected modulator's output; and the mods
// view, which holds the editors of the special modulation sources.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "qz7/editor/ContextMenus.h"
#include "qz7/editor/ControlTables.h"
#include "qz7/editor/Controllers.h"
#include "qz7/parameters/Parameter.h"

namespace LocalizedStrings {
#define QZ7_ModulatorLabels(S) \
  S(kSource, "SOURCE")         \
  S(kShaper, "SHAPER")         \
  S(kCross, " x ")
VEXA_LOCAL_INDEXED_TABLE(kModulatorLabels, "Modulator Labels", QZ7_ModulatorLabels)
#define QZ7_ModAbbrev(S)          \
  S(kPolyTouch, "Poly Touch")     \
  S(kMonoTouch, "Mono Touch")     \
  S(kPatternSeq, "Pattern Seq")   \
  S(kEnvFollower, "Env Follower") \
  S(kSampleAndHold, "S & H")
VEXA_LOCAL_INDEXED_TABLE(kModAbbrev, "Modulation Source Abbreviations", QZ7_ModAbbrev)
namespace kHelpTags {
VEXA_HELP_TAG(kMod, "Select this modulation source for routing.")
VEXA_HELP_TAG(kModSource, "Modulation source")
VEXA_HELP_TAG(kModShaper, "Modulation shaper")
}  // namespace kHelpTags
}  // namespace LocalizedStrings

class InterfaceForPluginSubpane;

namespace qz7 {

class EnvFollowerPane;
class ArpeggiatorPane;
class LagPane;
class LevelMeterPane;
class PatternGatePane;
class PatternSeqPane;
class QuantizerPane;
class SampleAndHoldPane;
class TransformPane;
class TriggerSeqPane;
class ModulationPane;
class ParameterTable;
class ReadoutPane;
class SynthKernel;

// The shared menus of the modulators: sources (-1..27 as rows 0..28), shapers (rows 0..33),
// both with the controllers as the sub-menu of row 5, and the 80 controllers by name.
const std::shared_ptr<Menu>& GetModSourceMenu();
const std::shared_ptr<Menu>& GetModShaperMenu();
const std::shared_ptr<Menu>& GetModControllerMenu();

class ModulatorPane;

// The context menu of a modulator row: disable its slot in every property it drives, or in
// one of them. The list is asked of the sound each time the menu opens.
class ModCMHandler final : public ContextMenuHandler {
 public:
  ModCMHandler(ModulatorPane& pane, SoundEditing* sound, const ParameterTable& parameters)
      : fPane(pane), fSound(sound), fParameters(parameters) {}
  // -1 disables every listed destination, a property ID that one.
  void Perform(int32_t tag) override;
  const std::vector<int32_t>& GetDestinations() const { return fDestinations; }

 protected:
  void Fill(Menu& menu) override;

 private:
  void Disable(int32_t id);

  ModulatorPane& fPane;
  SoundEditing* fSound;
  const ParameterTable& fParameters;
  std::vector<int32_t> fDestinations;
};

// One modulator: its selection button, source and shaper menus, and what the settings view
// and the ticks keep of it.
class ModulatorPane final : public PluginCompoundPane,
                            public ControllerOwner,
                            public ParameterListener,
                            public MenuPaneListener {
 public:
  static constexpr int kLayoutSet = 1019;

  ModulatorPane(int32_t n, RadioGroupController& radio, ModulationPane& owner,
                const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                SynthKernel* kernel);
  ~ModulatorPane() override;

  int32_t GetIndex() const { return fIndex; }
  ModulationPane& GetModulationPane() const { return fModulationPane; }
  bool IsHighlighted() const { return fHighlighted; }
  // Redraws the row when the highlight changes.
  void SetHighlighted(bool on);
  bool IsBipolar() const { return fBipolar; }
  bool IsActive() const { return fActive; }
  // Empty without a source; else the source menu's text, and " x " and the shaper's.
  WideString GetDescription() const;

  ButtonPane* GetSelectButton() const { return fButton; }
  MenuPane* GetSourceMenu() const { return fSourceMenu; }
  MenuPane* GetShaperMenu() const { return fShaperMenu; }
  ModCMHandler& GetContextMenuHandler() const { return *fHandler; }
  SoundEditing* GetSound() const;

  // The shaper menu's visibility and the bipolar rule, from Source and Shaper.
  void Update();

  void SelfIdle() override;
  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void SelectionChanged(MenuPane*, const std::vector<int>& path, ModifierKeys::Modifiers) override;
  void BeginChange(MenuPane*, ModifierKeys::Modifiers) override { fChoosing = true; }
  void EndChange(MenuPane*, ModifierKeys::Modifiers) override { fChoosing = false; }

 private:
  MenuPane* AddMenu(const std::shared_ptr<Menu>& menu, const QD::Rect& frame,
                    const LocalizedStrings::HelpTag& tag);
  void BindMenu(MenuPane* menu, TypedParameter<int32_t>* routing,
                TypedParameter<int32_t>* controller);

  ModulationPane& fModulationPane;
  MenuPane* fSourceMenu = nullptr;
  MenuPane* fShaperMenu = nullptr;
  ButtonPane* fButton = nullptr;
  TypedParameter<int32_t>* fSource;
  TypedParameter<int32_t>* fShaper;
  TypedParameter<int32_t>* fSelection;
  SynthKernel* fKernel;
  int32_t fIndex;
  bool fHighlighted = false;
  bool fBipolar = false;
  bool fActive = false;
  bool fChoosing = false;
  std::shared_ptr<ModCMHandler> fHandler;
};

// The column of the sixteen modulators under its two captions, and the level meter.
class ModulationPane final : public PluginCompoundPane, public ControllerOwner {
 public:
  static constexpr int kLayoutSet = 1003;
  static constexpr int32_t kModulatorSelection = 16386;
  static constexpr int kModulatorCount = 16;

  ModulationPane(const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
                 SynthKernel* kernel);

  // An index outside 0..15 is ignored, or answers false or the empty text.
  void SetModulatorHighlight(int32_t i, bool on);
  bool IsModulatorHighlighted(int32_t i) const;
  bool IsModulatorBipolar(int32_t i) const;
  WideString GetModulatorDescription(int32_t i) const;

  ModulatorPane* GetModulator(int32_t i) const { return fModulators.at(static_cast<size_t>(i)); }
  LevelMeterPane* GetLevelMeter() const { return fLevelMeter; }
  RadioGroupController* GetSelectionController() const { return fRadio; }
  SynthKernel* GetKernel() const { return fKernel; }

  // The selected modulator's output on the meter (bipolar ones moved to 0..1).
  void SelfIdle() override;

 private:
  SynthKernel* fKernel;
  std::array<ModulatorPane*, kModulatorCount> fModulators{};
  LevelMeterPane* fLevelMeter = nullptr;
  TypedParameter<int32_t>* fSelection;
  RadioGroupController* fRadio = nullptr;
};

// The mods view: the read-out and the editors of the special modulation sources. Its read-out
// counts the sounding notes.
class ModsPane final : public PluginCompoundPane {
 public:
  static constexpr int kLayoutSet = 1032;
  static constexpr int kFrameRect = 100, kReadoutRect = 104, kPatternGateRect = 102,
                       kTriggerSeqRect = 111, kPatternSeqRect = 107, kTransformRect = 103,
                       kLagRect = 106, kSampleAndHoldRect = 105, kQuantizerRect = 108,
                       kEnvFollowerRect = 109, kArpeggiatorRect = 110;
  static constexpr int32_t kBackgroundIcons = 5;

  // `owner` is the pane that holds the view; it is not owned.
  ModsPane(PluginCompoundPane* owner, const ParameterTable& parameters,
           InterfaceForPluginSubpane* layout, SynthKernel* kernel);

  // After the host's buses changed: the envelope follower's menus show their properties again.
  void RedrawBusMenus();

  PluginCompoundPane* GetOwner() const { return fOwner; }
  ReadoutPane* GetReadoutPane() const { return fReadout; }
  PatternGatePane* GetPatternGatePane() const { return fPatternGate; }
  TriggerSeqPane* GetTriggerSeqPane() const { return fTriggerSeq; }
  PatternSeqPane* GetPatternSeqPane() const { return fPatternSeq; }
  TransformPane* GetTransformPane() const { return fTransform; }
  LagPane* GetLagPane() const { return fLag; }
  SampleAndHoldPane* GetSampleAndHoldPane() const { return fSampleAndHold; }
  QuantizerPane* GetQuantizerPane() const { return fQuantizer; }
  EnvFollowerPane* GetEnvFollowerPane() const { return fEnvFollower; }
  ArpeggiatorPane* GetArpeggiatorPane() const { return fArpeggiator; }

  void SelfIdle() override;

 private:
  PluginCompoundPane* fOwner;
  InterfaceForPluginSubpane* fLayout;
  SynthKernel* fKernel;
  ReadoutPane* fReadout = nullptr;
  PatternGatePane* fPatternGate = nullptr;
  TriggerSeqPane* fTriggerSeq = nullptr;
  PatternSeqPane* fPatternSeq = nullptr;
  TransformPane* fTransform = nullptr;
  LagPane* fLag = nullptr;
  SampleAndHoldPane* fSampleAndHold = nullptr;
  QuantizerPane* fQuantizer = nullptr;
  EnvFollowerPane* fEnvFollower = nullptr;
  ArpeggiatorPane* fArpeggiator = nullptr;
};

}  // namespace qz7
