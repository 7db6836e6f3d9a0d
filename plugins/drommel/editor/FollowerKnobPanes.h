#pragma once
// One setting's corner of the panel: its knob, its label and its readout, placed by the layout
// rectangles 14 (the pane), 15 or 18 (the knob), 16 (the label) and 17 (the readout). The knob
// comes in a second pass, once every pane is placed.
#include "FollowerLook.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/pane/PluginCompoundPane.h"

class EditValuePane;
class KnobPane;
class StringPane;

namespace drommel {

// The layout rectangles of set 0.
enum FollowerRect : int {
  kPanelRect = 0,
  kFirstKnobPaneRect = 1,  // 1 to 10, by setting id
  kLedRect = 12,
  kBypassRect = 13,
  kKnobPaneRect = 14,  // inside a knob pane from here on
  kKnobRect = 15,
  kLabelRect = 16,
  kReadoutRect = 17,
  kMasterKnobRect = 18,
};
constexpr int kLayoutSet = 0;

class FollowerKnobPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  virtual void CreateKnob() = 0;
  KnobPane* GetKnob() const { return fKnob; }
  StringPane* GetLabel() const { return fLabel; }

 protected:
  FollowerKnobPane(VexaPluginFramework::ParamProxyMgr& proxies, int32_t id,
                   InterfaceForPluginSubpane& bridge, const FollowerLook& look);
  // The label on its rectangle, showing the setting's label.
  void MakeLabel(int32_t id);
  // The knob on its rectangle, bound to the setting.
  void MakeKnob(int iconSet, int rect);

  VexaPluginFramework::ScalarParamProxy& fProxy;
  InterfaceForPluginSubpane& fBridge;
  const FollowerLook& fLook;
  KnobPane* fKnob = nullptr;
  StringPane* fLabel = nullptr;
};

// A percentage setting: its readout can be typed into.
class KnobLabelAndReadoutPane : public FollowerKnobPane {
 public:
  KnobLabelAndReadoutPane(VexaPluginFramework::ParamProxyMgr& proxies, int32_t id,
                          InterfaceForPluginSubpane& bridge, const FollowerLook& look);
  void CreateKnob() override;
  EditValuePane* GetReadout() const { return fReadout; }

 private:
  EditValuePane* fReadout;
};

// The master volume: a small knob and a decibel readout that is only read.
class MasterVolumeKnobLabelAndReadoutPane : public FollowerKnobPane {
 public:
  MasterVolumeKnobLabelAndReadoutPane(VexaPluginFramework::ParamProxyMgr& proxies,
                                      InterfaceForPluginSubpane& bridge, const FollowerLook& look);
  void CreateKnob() override;
  StringPane* GetReadout() const { return fReadout; }

 private:
  StringPane* fReadout;
};

// The setting's proxy; a table without it is a programming error (std::logic_error).
VexaPluginFramework::ScalarParamProxy& RequireScalarProxy(
    VexaPluginFramework::ParamProxyMgr& proxies, int32_t id);

}  // namespace drommel
