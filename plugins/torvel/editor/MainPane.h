#pragma once
// The limiter's editor: background, the four knobs with labels and readouts, the ratio and
// meter button rows, the needle gauge fed from a meter sampler at most every 33 ms, and the
// glare over everything. Placed by the rectangles of the bundle's "Layout" file.
#include <memory>

#include "ButtonGroups.h"
#include "GaugePane.h"
#include "MeterSampler.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/controllers/ParamController.h"
#include "gui/editor/RepeatTimer.h"
#include "gui/pane/PluginCompoundPane.h"

namespace VexaPluginFramework {
class PluginVariant;
}

namespace torvel {

class MainPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* bridge,
           VexaPluginFramework::ParamProxyMgr* proxies);
  ~MainPane() override;

  // The meter read, on the window's refresh tick.
  void SelfIdle() override;

  GaugePane* GetGauge() const { return fGauge; }

 private:
  VexaPluginFramework::ParamProxyMgr& fProxies;
  std::unique_ptr<MeterSampler> fSampler;
  std::unique_ptr<CompressionButtonCombinationGroup> fCompressionGroup;
  std::unique_ptr<MeterButtonCombinationGroup> fMeterGroup;
  GaugePane* fGauge = nullptr;
  RepeatTimer fTimer;
  bool fMeterShown = false;
  MeterData fLast{};
};

}  // namespace torvel
