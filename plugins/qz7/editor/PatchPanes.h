#pragma once
// The panes around the sound's programs: the patch bar above the editor (bank and program
// menus, the modified mark, the four view buttons and the switch that shows or hides the
// controls), the file view that saves the current sound into a bank, and the random view that
// chooses what "randomize" changes and runs it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/strings/LocalStr.h"
#include "gui/controls/ButtonPane.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"
#include "qz7/editor/Controllers.h"

namespace LocalizedStrings {
#define QZ7_PatchLabels(S) \
  S(kMain, "MAIN")         \
  S(kMods, "MODS")         \
  S(kFile, "FILE")         \
  S(kRandom, "RANDOM")     \
  S(kBank, "bank")         \
  S(kProgram, "program")   \
  S(kModified, "edited")   \
  S(kSave, "SAVE")         \
  S(kControls, "controls")
VEXA_LOCAL_INDEXED_TABLE(kPatchLabels, "Patch Labels", QZ7_PatchLabels)
#define QZ7_SaveLabels(S)                    \
  S(kTitle, "SAVE PROGRAM")                  \
  S(kBank, "into bank")                      \
  S(kSlot, "slot")                           \
  S(kName, "name")                           \
  S(kFree, "(empty)")                        \
  S(kSave, "SAVE")                           \
  S(kReplaces, "replaces the program there") \
  S(kNew, "a free slot")                     \
  S(kUntitled, "Untitled")
VEXA_LOCAL_INDEXED_TABLE(kSaveLabels, "Save Labels", QZ7_SaveLabels)
#define QZ7_RandomLabels(S)                 \
  S(kTitle, "RANDOMIZE")                    \
  S(kSections, "sections")                  \
  S(kValues, "what changes")                \
  S(kOscs, "oscillators")                   \
  S(kFilters, "filters")                    \
  S(kLFOs, "LFOs")                          \
  S(kEnvs, "envelopes")                     \
  S(kModValues, "modulation amounts")       \
  S(kModEnables, "modulation switches")     \
  S(kPitch, "oscillator pitch")             \
  S(kOctaves, "pitch in octaves")           \
  S(kFourthsFifths, "pitch in 4ths / 5ths") \
  S(kFilterFM, "filter FM")                 \
  S(kFilterTopo, "filter layout")           \
  S(kRun, "RANDOMIZE")
VEXA_LOCAL_INDEXED_TABLE(kRandomLabels, "Random Labels", QZ7_RandomLabels)
}  // namespace LocalizedStrings

class InterfaceForPluginSubpane;

namespace qz7 {

class LowerPane;
class MainPane;
class ParameterTable;
class SynthKernel;

// The bar above the editor. Its rectangles are those of layout set 1051, in the pane's
// coordinates (1 the selection group; the group's controls 2 to 6 also in the pane's).
class PatchPane final : public PluginCompoundPane,
                        public ControllerOwner,
                        public MenuPaneListener,
                        public ButtonPaneListener {
 public:
  static constexpr int kLayoutSet = 1051;
  static constexpr int32_t kShowControls = 16387;
  static constexpr int kViewCount = 4;

  PatchPane(MainPane* main, const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
            SynthKernel* kernel);

  // The kernel's lists and state, shown again.
  void RebuildBankMenu();
  void RebuildProgramMenu();
  void UpdateModified(bool modified);
  // Shows the button of view 0..3 as the chosen one.
  void ShowView(int view);

  PluginCompoundPane* GetSelectionGroup() const { return fSelection; }
  ButtonPane* GetShowControlsButton() const { return fShowControls; }
  StringPane* GetShowControlsLabel() const { return fShowControlsLabel; }
  // The Show Controls toggle with its caption.
  void ShowControlsToggle(bool shown);
  ButtonPane* GetViewButton(int view) const { return fViews.at(static_cast<size_t>(view)); }
  ButtonPane* GetSaveButton() const { return fSave; }
  MenuPane* GetBankMenu() const { return fBankMenu; }
  MenuPane* GetProgramMenu() const { return fProgramMenu; }
  bool ShowsModified() const { return fModified; }

  void SelectionChanged(MenuPane* menu, const std::vector<int>& path,
                        ModifierKeys::Modifiers) override;
  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers) override;
  void SelfIdle() override;
  void DrawBeforeChildren(CG::Context& context, const QD::Rect& area) override;

 private:
  // Selects the current bank and program in the menus.
  void SelectCurrent();

  MainPane* fMain;
  SynthKernel* fKernel;
  PluginCompoundPane* fSelection = nullptr;
  MenuPane* fBankMenu = nullptr;
  MenuPane* fProgramMenu = nullptr;
  ButtonPane* fModifiedMark = nullptr;
  ButtonPane* fSave = nullptr;
  ButtonPane* fShowControls = nullptr;
  StringPane* fShowControlsLabel = nullptr;
  std::array<ButtonPane*, kViewCount> fViews{};
  int32_t fShownProgramValue = -1;
  bool fModified = false;
  bool fSwitching = false;
};

// The file view: saves the current sound as a program of a bank. The slot starts at the first
// free one after the current program (the next bank's when the bank is full), a bank chosen
// here at its first free slot; a slot chosen from the list replaces what is there.
class SavePane final : public PluginCompoundPane,
                       public MenuPaneListener,
                       public ButtonPaneListener {
 public:
  static constexpr int kLayoutSet = 1052;

  SavePane(LowerPane* lower, const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
           SynthKernel* kernel);

  // Each does nothing while the pane is not visible.
  void RefreshBankList();
  void RefreshProgramList();
  // Saves the sound at the chosen slot; false when the store refused.
  bool Save();

  int32_t GetTargetBank() const { return fBank; }
  int32_t GetTargetProgram() const { return fProgram; }
  MenuPane* GetBankMenu() const { return fBankMenu; }
  MenuPane* GetSlotMenu() const { return fSlotMenu; }
  ButtonPane* GetSaveButton() const { return fSaveButton; }

  void SelectionChanged(MenuPane* menu, const std::vector<int>& path,
                        ModifierKeys::Modifiers) override;
  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers) override;
  void DrawBeforeChildren(CG::Context& context, const QD::Rect& area) override;

 private:
  // The free slot after (bank, program) in the store's order.
  void FindFreeSlot(int32_t bank, int32_t program);
  void ShowTarget();

  SynthKernel* fKernel;
  MenuPane* fBankMenu = nullptr;
  MenuPane* fSlotMenu = nullptr;
  StringPane* fName = nullptr;
  StringPane* fStatus = nullptr;
  ButtonPane* fSaveButton = nullptr;
  std::vector<int32_t> fBanks;  // the bank menu's numbers
  int32_t fBank = 0;
  int32_t fProgram = 0;
  bool fShowing = false;
};

// The random view: which sections a randomize run changes and which of their values, each a
// switch on one of the editor's settings, and the button that runs it.
class RandomPane final : public PluginCompoundPane,
                         public ControllerOwner,
                         public ButtonPaneListener {
 public:
  static constexpr int kLayoutSet = 1053;
  // The settings in the order of the switches (rectangles 10 onwards).
  static constexpr std::array<int32_t, 11> kSettings = {16391, 16396, 16395, 16399, 16400, 16401,
                                                        16392, 16393, 16394, 16397, 16398};

  RandomPane(LowerPane* lower, const ParameterTable& parameters, InterfaceForPluginSubpane* layout,
             SynthKernel* kernel);

  ButtonPane* GetSwitch(size_t i) const { return fSwitches.at(i); }
  ButtonPane* GetRunButton() const { return fRun; }

  void StateChanged(ButtonPane* button, ModifierKeys::Modifiers) override;
  void DrawBeforeChildren(CG::Context& context, const QD::Rect& area) override;

 private:
  SynthKernel* fKernel;
  std::array<ButtonPane*, kSettings.size()> fSwitches{};
  ButtonPane* fRun = nullptr;
};

}  // namespace qz7
