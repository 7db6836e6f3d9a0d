#pragma once
// The level of the generated timecode: a "Level" label, a knob and a value field in decibels,
// both bound to the output level (a linear gain from 0 to 1).
#include "core/params/ParamProxyMgr.h"
#include "editvalue/DecibelValueFormater.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/pane/PluginCompoundPane.h"

namespace TikkatLayout {

// The decibel text with the unit: "-6 dB", "-∞ dB". No plus sign, a floor of -100 dB and 64
// steps of 1.5625 dB.
class TikkatdBFormater : public DecibelValueFormater {
 public:
  TikkatdBFormater() : DecibelValueFormater(false, -100.0f, 64) {}
  WideString ValueToText(double value) const override;
};

}  // namespace TikkatLayout

namespace Tikkat {

class TikkatOutputLevelPane : public PluginCompoundPane,
                              public ParamControllerOwner,
                              public VexaPluginFramework::ParamProxyListener {
 public:
  TikkatOutputLevelPane(InterfaceForPluginSubpane* layout,
                        VexaPluginFramework::ParamProxyMgr* proxies);
};

}  // namespace Tikkat
