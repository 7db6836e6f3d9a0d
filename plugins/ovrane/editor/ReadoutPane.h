#pragma once
// The editor's one readout: it names the control under the mouse and shows its value (a
// main parameter unit also its modulation and macro amounts in their colours), or a line of
// instructions over a routing source or an assignment button. Hover actions fill and clear
// it as the mouse, or a drag, enters and leaves a control.
#include <functional>
#include <memory>

#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"

class KnobPane;

namespace ovrane {

// Mouse actions from plain functions: the first kind runs when the mouse or a drag enters a
// pane, the second when it leaves; the drag kinds only during a drag.
struct EnterAction : OnEnterAction, OnDragEnterAction {
  explicit EnterAction(std::function<void()> f) : fPerform(std::move(f)) {}
  void Perform() override { fPerform(); }
  std::function<void()> fPerform;
};
struct ExitAction : OnExitAction, OnDragExitAction {
  explicit ExitAction(std::function<void()> f) : fPerform(std::move(f)) {}
  void Perform() override { fPerform(); }
  std::function<void()> fPerform;
};
struct DragEnterOnlyAction : OnDragEnterAction {
  explicit DragEnterOnlyAction(std::function<void()> f) : fPerform(std::move(f)) {}
  void Perform() override { fPerform(); }
  std::function<void()> fPerform;
};
struct DragExitOnlyAction : OnDragExitAction {
  explicit DragExitOnlyAction(std::function<void()> f) : fPerform(std::move(f)) {}
  void Perform() override { fPerform(); }
  std::function<void()> fPerform;
};

class ReadoutPane : public PluginCompoundPane {
 public:
  enum Instructions { kSourceInstructions, kModInstructions, kMacroInstructions };

  // `initial` seeds the value lines' controllers; nothing shows until a control is entered.
  ReadoutPane(InterfaceForPluginSubpane& layout, VexaPluginFramework::ScalarParamProxy& initial);
  ~ReadoutPane() override;

  // A single control: its label and colon right-aligned, its value left-aligned, in `style`.
  void ShowSingleParam(VexaPluginFramework::ScalarParamProxy& proxy,
                       const Text::TextDrawer::Settings& style,
                       std::shared_ptr<NumericFormater> formatter);
  void HideSingleParam();
  // A main parameter unit: its section, label and value, and the modulation and macro
  // amounts when it has a modulator or a macro.
  void ShowParamModMacro(VexaPluginFramework::ScalarParamProxy& main,
                         VexaPluginFramework::ScalarParamProxy& modAmount,
                         VexaPluginFramework::ScalarParamProxy& macroAmount,
                         const Text::TextDrawer::Settings& modStyle,
                         const Text::TextDrawer::Settings& macroStyle,
                         std::shared_ptr<NumericFormater> formatter, int32_t sectionLabel,
                         bool hasModulator, bool hasMacro);
  void HideParamModMacro();
  void ShowInstructions(Instructions which, bool show);

  // The lines, for tests and the idle tick.
  StringPane* Title() const { return fTitle; }
  StringPane* Value() const { return fValue; }
  StringPane* Section() const { return fSection; }
  StringPane* ParamName() const { return fParamName; }
  StringPane* ParamValue() const { return fParamValue; }
  StringPane* ModLabel() const { return fModLabel; }
  StringPane* ModValue() const { return fModValue; }
  StringPane* MacroLabel() const { return fMacroLabel; }
  StringPane* MacroValue() const { return fMacroValue; }
  StringPane* InstructionLine(Instructions which) const { return fInstructions[which]; }

 private:
  using Controller = VexaPluginFrameworkGUI::ReadoutController;

  StringPane* Line(InterfaceForPluginSubpane& layout, int rectId,
                   const Text::TextDrawer::Settings& style);
  std::unique_ptr<Controller> Bind(VexaPluginFramework::ScalarParamProxy& proxy,
                                   StringPane* target);

  StringPane *fTitle, *fValue, *fSection, *fParamName, *fParamValue, *fModLabel, *fModValue,
      *fMacroLabel, *fMacroValue;
  StringPane* fInstructions[3];
  std::unique_ptr<Controller> fValueController, fParamValueController, fModValueController,
      fMacroValueController;
};

// The formatter of a main parameter's value: signed percent for pan, frequency for the
// cut-offs, percent of the range for the rest (stereo width too: 0% at its minimum).
std::shared_ptr<NumericFormater> MakeReadoutFormatter(VexaPluginFramework::ScalarParamProxy& main);
// The "Non Param Labels" entry that names a main parameter's section.
int32_t ModuleTitleIndex(int32_t mainId);

// Shows one control's label and value while the mouse or a drag is over it.
class SingleParamReadoutAction : public std::enable_shared_from_this<SingleParamReadoutAction> {
 public:
  SingleParamReadoutAction(VexaPluginFramework::ScalarParamProxy& proxy,
                           const Text::TextDrawer::Settings& style,
                           std::shared_ptr<NumericFormater> formatter, ReadoutPane& readout);
  void Enter();
  void Exit();
  // Adds the enter and exit actions to the control.
  void AttachTo(PluginSubpane& pane);

 private:
  VexaPluginFramework::ScalarParamProxy& fProxy;
  Text::TextDrawer::Settings fStyle;
  std::shared_ptr<NumericFormater> fFormatter;
  ReadoutPane& fReadout;
};

// Shows a main parameter unit with its modulation and macro amounts.
class ParamModMacroReadoutAction : public std::enable_shared_from_this<ParamModMacroReadoutAction> {
 public:
  ParamModMacroReadoutAction(VexaPluginFramework::ScalarParamProxy& main,
                             VexaPluginFramework::ScalarParamProxy& modAmount,
                             VexaPluginFramework::ScalarParamProxy& macroAmount,
                             VexaPluginFramework::ScalarParamProxy& modulator,
                             VexaPluginFramework::ScalarParamProxy& macro, ReadoutPane& readout);
  void Enter();
  void Exit();
  void AttachTo(PluginSubpane& pane);

 private:
  VexaPluginFramework::ScalarParamProxy &fMain, &fModAmount, &fMacroAmount, &fModulator, &fMacro;
  ReadoutPane& fReadout;
};

// Owns the controllers a pane makes (its base ParamControllerOwner), for builders that take
// the owner apart from the pane.
using ControllerOwner = ParamControllerOwner;

// The master volume knob (parameter 10) with its label, and its readout action.
KnobPane* BuildMasterVolume(PluginCompoundPane& parent, ControllerOwner& owner,
                            InterfaceForPluginSubpane& layout,
                            VexaPluginFramework::ParamProxyMgr& proxies, ReadoutPane& readout);

}  // namespace ovrane
