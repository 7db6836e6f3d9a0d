#include "MainPane.h"

#include <stdexcept>

#include "EditorResources.h"
#include "KnobLooks.h"
#include "TorvelDefinition.h"
#include "TorvelStrings.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/CStyleFormater.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/KnobPane.h"
#include "gui/strings/StringPane.h"

namespace torvel {

using namespace VexaPluginFramework;
using VexaPluginFrameworkGUI::ReadoutController;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

constexpr int kLayoutSet = 0;
constexpr double kMeterInterval = 33000000.0;  // ns

enum Rect : int {
  kMainRect = 0,
  kInputKnobRect = 1,
  kAttackKnobRect = 3,
  kReleaseKnobRect = 4,
  kRatioRowRect = 5,
  kMeterRowRect = 6,
  kGaugeRect = 7,
  kRatioButtonRects = 9,   // "20", "12", "8", "4", combination
  kMeterButtonRects = 14,  // "Gain Reduction", "+8 dB", "+4 dB", off
  kLabelRects = 18,        // Input, Output, Attack, Release
  kReadoutRects = 22,
};

ScalarParamProxy* ScalarProxy(ParamProxyMgr& proxies, int32_t id) {
  auto* proxy = dynamic_cast<ScalarParamProxy*>(proxies.GetProxy(uint32_t(id)));
  if (!proxy) throw std::logic_error("torvel::MainPane: not a scalar parameter");
  return proxy;
}

std::unique_ptr<StringPane> MakeText() {
  return std::make_unique<StringPane>(
      std::make_unique<StandardCGStringDrawer>(MakeEditorLabelStyle(), true, 0.5f));
}

ParamProxyMgr& Require(ParamProxyMgr* proxies) {
  if (!proxies) throw std::invalid_argument("torvel::MainPane: no parameter proxies");
  return *proxies;
}

InterfaceForPluginSubpane& Require(InterfaceForPluginSubpane* bridge) {
  if (!bridge) throw std::invalid_argument("torvel::MainPane: no window");
  return *bridge;
}

}  // namespace

MainPane::MainPane(PluginVariant*, InterfaceForPluginSubpane* bridgePointer, ParamProxyMgr* proxies)
    : fProxies(Require(proxies)), fTimer(MakeRepeatTimer(kMeterInterval)) {
  InterfaceForPluginSubpane& bridge = Require(bridgePointer);
  fSampler = std::make_unique<MeterSampler>(fProxies);
  SetFrame(bridge.GetLayoutRect(kLayoutSet, kMainRect));
  const QD::Rect local(0, 0, GetFrame().Height(), GetFrame().Width());

  std::unique_ptr<PluginSubpane> background =
      std::make_unique<IconPane>(GetEditorIconSet(kBackgroundIcon), 0);
  background->SetFrame(local);
  AddChild(background);

  auto place = [&](std::unique_ptr<PluginSubpane> pane, int rect,
                   PluginCompoundPane* parent = nullptr) {
    return bridge.AddPaneAtLayoutRect(std::move(pane), kLayoutSet, rect, parent ? parent : this);
  };
  auto knob = [&](int32_t id, int slot, std::shared_ptr<KnobDrawer> drawer,
                  std::unique_ptr<NumericFormater> formatter) {
    ScalarParamProxy* proxy = ScalarProxy(fProxies, id);
    auto* pane = static_cast<KnobPane*>(place(
        std::make_unique<KnobPane>(std::move(drawer), std::make_shared<LinearControlScale>(0, 1)),
        kInputKnobRect + slot));
    Adopt(std::make_unique<ScalarParamController>(proxy, pane));
    auto* readout = static_cast<StringPane*>(place(MakeText(), kReadoutRects + slot));
    Adopt(std::make_unique<ReadoutController>(proxy, formatter, readout));
    auto* label = static_cast<StringPane*>(place(MakeText(), kLabelRects + slot));
    label->SetText(KnobLabels()[size_t(slot)]->GetText());
  };
  knob(kInputGainId, 0,
       std::make_shared<IconKnobDrawer>(GetEditorIconSet(kLeftKnobIcon), 101, 0.75f),
       std::make_unique<GainKnob1176Formater>());
  knob(kOutputGainId, 1,
       std::make_shared<IconKnobDrawer>(GetEditorIconSet(kRightKnobIcon), 101, 0.75f),
       std::make_unique<GainKnob1176Formater>());
  knob(kAttackId, 2, std::make_shared<AttackKnobDrawer>(GetEditorIconSet(kSmallKnobIcon)),
       std::make_unique<AttackKnob1176Formater>());
  knob(kReleaseId, 3, std::make_shared<IconKnobDrawer>(GetEditorIconSet(kSmallKnobIcon), 53, 0.75f),
       std::make_unique<CStyleFormater>("%.1f"));

  auto buttons = [&](int row, int firstRect, int set, int count) {
    auto* parent =
        static_cast<PluginCompoundPane*>(place(std::make_unique<PluginCompoundPane>(), row));
    std::vector<ButtonPane*> out;
    for (int k = 0; k < count; ++k) {
      std::unique_ptr<ButtonDrawer> drawer =
          std::make_unique<IconButtonDrawer>(GetEditorIconSet(set), 2 * k, 2 * k, false);
      out.push_back(static_cast<ButtonPane*>(
          place(std::make_unique<ButtonPane>(2, drawer), firstRect + k, parent)));
    }
    return out;
  };
  // "20", "12", "8", "4", combination.
  const std::vector<ButtonPane*> ratio =
      buttons(kRatioRowRect, kRatioButtonRects, kRatioButtonsIcon, 5);
  fCompressionGroup = std::make_unique<CompressionButtonCombinationGroup>(
      ratio[3], ratio[2], ratio[1], ratio[0], ratio[4], ScalarProxy(fProxies, kCompressionRatioId),
      ScalarProxy(fProxies, kAttackId));
  // "Gain Reduction", "+8 dB", "+4 dB", off.
  const std::vector<ButtonPane*> meter =
      buttons(kMeterRowRect, kMeterButtonRects, kMeterButtonsIcon, 4);
  fMeterGroup = std::make_unique<MeterButtonCombinationGroup>(
      meter[3], meter[2], meter[1], meter[0], ScalarProxy(fProxies, kMeterSettingId),
      ScalarProxy(fProxies, kBypassId));

  auto drawer = std::make_unique<NeedleGaugeDrawer>(139.0, 2.0, 0.8, 8, CG::Point(0.0f, -75.0f),
                                                    GaugeZeroAngle());
  std::unique_ptr<PluginSubpane> gauge =
      std::make_unique<GaugePane>(std::make_unique<QD::Rect>(), std::move(drawer));
  gauge->SetFrame(bridge.GetLayoutRect(kLayoutSet, kGaugeRect));
  fGauge = static_cast<GaugePane*>(AddChild(gauge));
  const float rest[kMeterRingSize] = {};
  fGauge->SetAngles(rest, kMeterRingSize, kMeterRingSize - 1);

  std::unique_ptr<PluginSubpane> glare =
      std::make_unique<IconPane>(GetEditorIconSet(kGlareIcon), 0);
  glare->SetFrame(local);
  AddChild(glare);
}

MainPane::~MainPane() {
  fSampler.reset();
  fMeterGroup.reset();
  fCompressionGroup.reset();
}

void MainPane::SelfIdle() {
  if (!fTimer.Fire() || !fSampler || !fGauge) return;
  const MeterData now = fSampler->Read();
  if (fMeterShown) {
    bool flat = true, same = now.index == fLast.index;
    for (int i = 0; i < kMeterRingSize; ++i) {
      flat = flat && now.values[i] == now.values[0] && fLast.values[i] == now.values[0];
      same = same && now.values[i] == fLast.values[i];
    }
    if (flat || same) return;
  }
  fGauge->SetAngles(now.values, kMeterRingSize, static_cast<int>(now.index));
  fMeterShown = true;
  fLast = now;
}

}  // namespace torvel
