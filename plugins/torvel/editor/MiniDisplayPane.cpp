#include "MiniDisplayPane.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "EditorResources.h"
#include "gui/controls/IconPane.h"

namespace torvel {

using namespace VexaPluginFramework;

namespace {

int16_t Edge(float size) {
  const float v = std::floor(size);
  if (!(v >= 0.0f)) return 0;
  return static_cast<int16_t>(std::min(v, 32767.0f));
}

}  // namespace

MiniDisplayPane::MiniDisplayPane(ParamProxyMgr* proxies, float width, float height) {
  if (!proxies) throw std::invalid_argument("torvel::MiniDisplayPane: no parameter proxies");
  const QD::Rect frame(0, 0, Edge(height), Edge(width));
  SetFrame(frame);
  const std::shared_ptr<CGIconSet> normal = GetEditorIconSet(kMiniMeterIcon);
  fNarrow = normal && width < normal->CellWidth();
  const std::shared_ptr<CGIconSet> face = fNarrow ? GetEditorIconSet(kNarrowMiniMeterIcon) : normal;

  std::unique_ptr<PluginSubpane> facePane = std::make_unique<IconPane>(face, 0);
  facePane->SetFrame(frame);
  AddChild(facePane);

  auto drawer = std::make_unique<NeedleGaugeDrawer>(fNarrow ? 19.0 : 33.0, 1.0, 0.8, 8,
                                                    CG::Point(0.0f, fNarrow ? 10.0f : -3.0f),
                                                    GaugeZeroAngle());
  drawer->SetColor(CG::Color{1, 1, 1, 1});
  std::unique_ptr<PluginSubpane> gauge =
      std::make_unique<GaugePane>(std::make_unique<QD::Rect>(), std::move(drawer));
  fGauge = static_cast<GaugePane*>(AddChild(gauge));
  fGauge->SetFrame(frame);

  fSampler = std::make_unique<MeterSampler>(*proxies);

  std::unique_ptr<PluginSubpane> glass = std::make_unique<IconPane>(face, 1);
  glass->SetFrame(frame);
  AddChild(glass);
}

MiniDisplayPane::~MiniDisplayPane() { fSampler.reset(); }

void MiniDisplayPane::Update(float, float, double) {
  if (!fSampler || !fGauge) return;
  const MeterData data = fSampler->Read();
  fGauge->SetAngles(data.values, kMeterRingSize, static_cast<int>(data.index));
}

}  // namespace torvel
