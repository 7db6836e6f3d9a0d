#pragma once
// The timecode generator's editor: background, output level, frame-rate source and menu,
// generator mode, the large readout, the frame-offset fields and the offset-source check box.
// On every editor tick it reads the kernel's state through the record-valued parameter and
// hands it to the displays.
#include <memory>

#include "TikkatFrameRatePanes.h"
#include "TikkatFrameReadoutPane.h"
#include "TimecodeFormatter.h"
#include "core/params/ParamProxyMgr.h"
#include "dsp/TikkatGUIData.h"
#include "editvalue/EditValuePane.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/pane/PluginCompoundPane.h"
#include "nonscalar/TypedNonscalarParam.h"

namespace VexaPluginFramework {
class PluginVariant;
}

namespace Tikkat {

class MainPane : public PluginCompoundPane,
                 public ParamControllerOwner,
                 public VexaPluginFramework::ParamProxyListener {
 public:
  MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* layout,
           VexaPluginFramework::ParamProxyMgr* proxies);

  // Refreshes every display from the kernel's newest state.
  void Update();

  void SelfIdle() override { Update(); }
  // The offset source changed.
  void ValueChanged(const VexaPluginFramework::ParamProxy*) override { Update(); }

  TikkatFrameRateMenuPane* GetFrameRatePane() const { return fFrameRate; }
  TikkatFrameReadoutPane* GetReadoutPane() const { return fReadout; }
  EditValuePane* GetCustomOffsetField() const { return fCustomOffset; }
  EditValuePane* GetHostOffsetField() const { return fHostOffset; }
  const TikkatParams::Settings::GUIData& GetGUIData() const { return fData; }

 private:
  struct Field {
    EditValuePane* pane;
    std::shared_ptr<TimecodeFormatter> formatter;
  };
  Field BuildOffsetField(InterfaceForPluginSubpane& layout, const CG::Color& colour,
                         const CG::Rect& textBox, std::shared_ptr<const CG::Color> selection);

  VexaPluginFramework::TypedNonscalarParamProxyInterface<TikkatParams::Settings::GUIData>*
      fGUIData = nullptr;
  VexaPluginFramework::ScalarParamProxy* fOffsetSource = nullptr;
  VexaPluginFramework::ScalarParamProxy* fFrameOffset = nullptr;
  VexaPluginFrameworkGUI::ScalarParamController* fCustomController = nullptr;
  TikkatFrameRateMenuPane* fFrameRate = nullptr;
  TikkatFrameReadoutPane* fReadout = nullptr;
  EditValuePane* fCustomOffset = nullptr;
  EditValuePane* fHostOffset = nullptr;
  std::shared_ptr<TimecodeFormatter> fCustomFormatter;
  std::shared_ptr<TimecodeFormatter> fHostFormatter;
  TikkatParams::Settings::GUIData fData;
};

}  // namespace Tikkat
