#pragma once
// The host's small live view: a VU face, a white needle read through a meter sampler of its
// own, and the glass over it. No controls; a narrow face when the host gives less width than
// the normal face has.
#include <memory>

#include "GaugePane.h"
#include "MeterSampler.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/BridgeInterfaces.h"
#include "gui/pane/PluginCompoundPane.h"

namespace VexaPluginFramework {
class PluginVariant;
}

namespace torvel {

class MiniDisplayPane : public PluginCompoundPane, public VexaPluginFramework::MiniDisplay {
 public:
  MiniDisplayPane(VexaPluginFramework::ParamProxyMgr* proxies, float width, float height);
  ~MiniDisplayPane() override;

  // Reads the meter and hands it to the gauge, which invalidates only when a needle moved.
  void Update(float, float, double) override;

  bool IsNarrow() const { return fNarrow; }
  GaugePane* GetGauge() const { return fGauge; }

 private:
  std::unique_ptr<MeterSampler> fSampler;
  GaugePane* fGauge = nullptr;
  bool fNarrow = false;
};

}  // namespace torvel
