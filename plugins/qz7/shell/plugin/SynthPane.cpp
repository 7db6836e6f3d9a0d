#include "qz7/shell/plugin/SynthPane.h"

#include <cmath>
#include <stdexcept>

#include "gui/bridge/PluginUIFactory.h"
#include "gui/bridge/VPG_HWNDBridge.h"
#include "qz7/editor/MainPane.h"
#include "qz7/shell/plugin/EffectVariantInfoTemplate.h"
#include "qz7/shell/plugin/HandyZunEffect.h"
#include "qz7/shell/variant/ZunParameterMgr.h"
#include "win/Window.h"

namespace qz7 {

namespace {

class IdleAction final : public EventTimer::Action {
 public:
  explicit IdleAction(HandyZunEffectPane& pane) : fPane(pane) {}
  void Execute() override { fPane.Idle(); }

 private:
  HandyZunEffectPane& fPane;
};

}  // namespace

// ---- the older generation's pane ----

HandyZunEffectPane::HandyZunEffectPane(HandyZunEffect& effect)
    : ZunEffectPane(nullptr), fEffect(effect), fVariant(effect.GetVariant()) {
  SetIdleInterval(1.0 / 30.0);
}

HandyZunEffectPane::~HandyZunEffectPane() noexcept {
  fTimer.reset();
  fEffect.ForgetView(this);
}

IZunEffect* HandyZunEffectPane::GetEffect() { return &fEffect; }

void HandyZunEffectPane::SetIdleInterval(double seconds) {
  if (seconds == fInterval) return;
  fTimer.reset();
  fInterval = seconds;
  if (!std::isfinite(seconds)) return;
  std::unique_ptr<EventTimer::Action> action = std::make_unique<IdleAction>(*this);
  fTimer = std::make_unique<EventTimer::Timer>(action, seconds);
}

// ---- the window ----

WinImpl::WinImpl(VPGEffectPane& pane) {
  fWindow = VexaPluginFramework::CreateBridgeWindow(nullptr, &pane);
  try {
    VPG_HWNDBridge* bridge = VPG_HWNDBridge::FromWindow(fWindow);
    VexaPluginFramework::PlaceRootPane(fWindow, pane.CreateRootPane(bridge));
  } catch (...) {
    win::DestroyWindow(fWindow);  // the bridge and its panes go with it
    throw;
  }
}

WinImpl::~WinImpl() {
  if (fWindow && win::IsWindow(fWindow)) win::DestroyWindow(fWindow);
}

VPGEffectPane::~VPGEffectPane() noexcept { fImpl.reset(); }

void VPGEffectPane::OpenWindow() {
  auto impl = std::make_unique<WinImpl>(*this);
  fImpl = std::move(impl);  // an earlier window goes
  IZunPaneSite* site = GetSite();
  if (!site) return;
  site->AttachWindow(IZunPaneSite::kWindowCode, fImpl->GetWindow(), 0);
  win::RECT bounds{};
  win::GetWindowRect(fImpl->GetWindow(), &bounds);
  SizeChanged(static_cast<int16_t>(bounds.right - bounds.left),
              static_cast<int16_t>(bounds.bottom - bounds.top));
}

// ---- the synthesizer's pane ----

SynthPane::SynthPane(HandyZunEffect& effect) : VPGEffectPane(effect) {
  SetIdleInterval(kIdleInterval);
}

std::unique_ptr<PluginSubpane> SynthPane::CreateRootPane(InterfaceForPluginSubpane* subpanes) {
  HandyZunEffect& effect = GetHandyEffect();
  auto root = std::make_unique<MainPane>(effect.GetParameterMgr().GetTable(), subpanes,
                                         &effect.GetKernel());
  fRoot = root.get();
  return root;
}

void SynthPane::PaneEvent(int32_t event) {
  VPGEffectPane::PaneEvent(event);
  if ((event == 8 || event == 9) && fRoot && GetWindow()) fRoot->RedrawBusMenus();
}

}  // namespace qz7
