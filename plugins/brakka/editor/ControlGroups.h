#pragma once
// The panel's control groups, each framed by layout rectangle 20: a knob with its typed percent
// readout and name label, and for a band also the two-state Boost switch of its Res parameter
// with its caption. Knob, readout and switch follow their parameters both ways through their
// controllers.
#include "core/params/ParamProxy.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/graphics/Color.h"
#include "gui/pane/PluginCompoundPane.h"

class ButtonPane;
class EditValuePane;
class KnobPane;
class StringPane;

namespace LocalizedStrings {
class LocalStr;
}

namespace brakka {

class KnobAndReadoutPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  KnobAndReadoutPane(VexaPluginFramework::ScalarParamProxy& knob, InterfaceForPluginSubpane& bridge,
                     const LocalizedStrings::LocalStr& name, const CG::Color& readoutColour,
                     const CG::Color& labelColour);

  KnobPane* GetKnob() const { return fKnob; }
  EditValuePane* GetReadout() const { return fReadout; }
  StringPane* GetLabel() const { return fLabel; }

 protected:
  // For a band's group: the label on its own rectangle.
  KnobAndReadoutPane(VexaPluginFramework::ScalarParamProxy& knob, InterfaceForPluginSubpane& bridge,
                     const LocalizedStrings::LocalStr& name, const CG::Color& readoutColour,
                     const CG::Color& labelColour, int labelRect);

 private:
  KnobPane* fKnob = nullptr;
  EditValuePane* fReadout = nullptr;
  StringPane* fLabel = nullptr;
};

class KnobSwitchAndReadoutPane : public KnobAndReadoutPane {
 public:
  KnobSwitchAndReadoutPane(VexaPluginFramework::ScalarParamProxy& level,
                           VexaPluginFramework::ScalarParamProxy& res,
                           InterfaceForPluginSubpane& bridge,
                           const LocalizedStrings::LocalStr& name, const CG::Color& readoutColour,
                           const CG::Color& labelColour);

  ButtonPane* GetSwitch() const { return fSwitch; }
  StringPane* GetCaption() const { return fCaption; }

 private:
  ButtonPane* fSwitch = nullptr;
  StringPane* fCaption = nullptr;
};

}  // namespace brakka
