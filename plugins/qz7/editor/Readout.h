#pragma once
// The read-out of the settings and mods views: the property under the pointer (or being
// edited) with its value, the selected modulator's amount for it, its controller mapping,
// and a number field; and the pieces that feed it: static labels and the enter/exit action
// that shows a plain control's property while the pointer is over the control.
#include <cstdint>
#include <memory>

#include "core/strings/LocalStr.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"
#include "gui/text/TextStyle.h"
#include "qz7/parameters/Parameter.h"

class InterfaceForPluginSubpane;

namespace LocalizedStrings {
#define QZ7_ReadoutLabels(S) S(kController, "CC") S(kLearning, "learning")
VEXA_LOCAL_INDEXED_TABLE(kReadoutLabels, "Readout Labels", QZ7_ReadoutLabels)
}  // namespace LocalizedStrings

namespace qz7 {

class SynthKernel;

// The read-out as the graphs use it: a pressed point shows its property (and the selected
// modulator's amount of it) until it is released. The settings view implements it.
class ReadoutBinder {
 public:
  // `amount` is null when no modulation amount is shown.
  virtual void BindReadout(ParameterBase* base, ParameterBase* amount, bool bipolar) = 0;
  virtual void UnbindReadout(ParameterBase* base) = 0;
  virtual bool IsModulatorBipolar(int32_t slot) = 0;

 protected:
  ~ReadoutBinder() = default;
};

// A static text child of `parent` at `frame`; justification 0 left, 1 right, 2 centred. With
// `dims` the text dims while the label is disabled.
StringPane* AddLabel(PluginCompoundPane& parent, const QD::Rect& frame, const WideString& text,
                     const std::shared_ptr<Text::Style>& style, int justification, bool dims);

class ReadoutPane : public PluginCompoundPane, public ParameterListener {
 public:
  // The layout is not read: the lines divide the pane's own frame.
  ReadoutPane(InterfaceForPluginSubpane* layout, SynthKernel* kernel);
  ~ReadoutPane() override;

  // Shows `base`, and `amount` (null: none) as a modulation amount, both sides when bipolar.
  void Bind(ParameterBase* base, ParameterBase* amount, bool bipolar);
  // Clears the read-out when it shows `base`.
  void Unbind(ParameterBase* base);
  // Reads the shown parameters and the controller mapping again.
  void Refresh();
  void SetTitle(const WideString& title);
  // Shows the number unless it is the one shown last.
  void SetNumber(int32_t number);

  ParameterBase* GetBase() const { return fBase; }
  ParameterBase* GetAmount() const { return fAmount; }
  bool IsBipolar() const { return fBipolar; }
  StringPane* TitleLine() const { return fTitle; }
  StringPane* NameLine() const { return fName; }
  StringPane* ValueLine() const { return fValue; }
  StringPane* AmountLine() const { return fAmountText; }
  StringPane* ControllerLine() const { return fController; }
  StringPane* NumberLine() const { return fNumber; }

  void ParameterChanged(ParameterBase* parameter, int32_t option) override;
  void FrameChanged(const QD::Rect& old) override;
  void DrawBeforeChildren(CG::Context& context, const QD::Rect& area) override;

 private:
  void Detach();
  void ShowValues();

  SynthKernel* fKernel;
  ParameterBase* fBase = nullptr;
  ParameterBase* fAmount = nullptr;
  bool fBipolar = false;
  bool fNumberShown = false;
  int32_t fLastNumber = 0;
  StringPane* fTitle;
  StringPane* fName;
  StringPane* fValue;
  StringPane* fAmountText;
  StringPane* fController;
  StringPane* fNumber;
};

// Shows one parameter in a read-out while the pointer is over the control it is attached
// to: entering binds the parameter alone, leaving unbinds it.
class ParamEnterExitAction : public std::enable_shared_from_this<ParamEnterExitAction> {
 public:
  ParamEnterExitAction(ParameterBase* parameter, ReadoutPane* readout)
      : fParameter(parameter), fReadout(readout) {}
  void Enter();
  void Exit();
  // Adds the enter and the exit action to the pane.
  void AttachTo(PluginSubpane& pane);

 private:
  ParameterBase* fParameter;
  ReadoutPane* fReadout;
};

}  // namespace qz7
