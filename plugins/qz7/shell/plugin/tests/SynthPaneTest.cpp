// The instance's editor pane as the host drives it: opening makes one window holding the
// synthesizer's main pane and tells the host its size, the idle timer's interval, and the
// class's bus events reaching the editor's bus menus.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SynthDefFixture.h"
#include "core/module/ModuleGlobals.h"
#include "host/HostModel.h"
#include "host/ZunPaneInterfaces.h"
#include "qz7/editor/BusMenus.h"
#include "qz7/editor/ImageList.h"
#include "qz7/editor/MainPane.h"
#include "qz7/editor/SettingsPanels.h"
#include "qz7/shell/kernel/KernelSettings.h"
#include "qz7/shell/plugin/HandyZunEffectClass.h"
#include "qz7/shell/plugin/SynthEffect.h"
#include "qz7/shell/plugin/SynthPane.h"
#include "win/Window.h"

namespace {

using namespace qz7;
using vexahost::HostModel;

class Site final : public IZunPaneSite {
 public:
  void SizeChanged(int16_t h, int16_t w) override {
    height = h;
    width = w;
  }
  void AttachWindow(int32_t code, void* w, intptr_t) override {
    if (code == kWindowCode) windows.push_back(static_cast<win::HWND>(w));
  }
  int16_t width = -1, height = -1;
  std::vector<win::HWND> windows;
};

class Pane : public ::testing::Test {
 protected:
  void SetUp() override {
    HostModel::Get().Reset();
    HostModel::Get().SetBuses({"A", "B", "C", "D", "E", "F"});
    deftest::SynthDef();
    LoadImages(VexaPluginFramework::MakeNarrowPathWString(QZ7_IMAGES));
    cls = NewSynthEffectClass();
    cls->SetHostHandle(7);
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    IZunEffect* face = cls->CreateEffect(&error, 2, 0);
    effect = dynamic_cast<SynthEffect*>(static_cast<VexaPluginFramework::ZunEffect*>(face));
    ASSERT_NE(effect, nullptr);
    cls->HandleClassEvent(8);  // the host's buses
    IZunEffectPane* raw = effect->GetView(&error);
    ASSERT_NE(raw, nullptr);
    pane = dynamic_cast<SynthPane*>(raw);
    ASSERT_NE(pane, nullptr);
    pane->SetHostSite(&site);
  }
  void TearDown() override {
    if (pane) {
      pane->SetHostSite(nullptr);
      pane->COMRelease();
    }
    if (effect) effect->COMRelease();
    cls->COMRelease();
    HostModel::Get().Reset();
  }

  SynthEffectClass* cls = nullptr;
  SynthEffect* effect = nullptr;
  SynthPane* pane = nullptr;
  Site site;
};

TEST_F(Pane, OpeningTwiceLeavesOneWindowSizedToTheMainPane) {
  EXPECT_EQ(pane->GetRootPane(), nullptr);
  EXPECT_EQ(pane->GetWindow(), nullptr);
  bool own = false;
  EXPECT_TRUE(pane->QueryFeature(0, 0, &own));
  EXPECT_TRUE(own);

  pane->CreateView();
  ASSERT_EQ(site.windows.size(), 1u);
  const win::HWND first = site.windows[0];
  EXPECT_TRUE(win::IsWindow(first));
  ASSERT_NE(pane->GetRootPane(), nullptr);
  const QD::Rect frame = pane->GetRootPane()->GetFrame();
  EXPECT_EQ(site.width, frame.Width());
  EXPECT_EQ(site.height, frame.Height());

  pane->CreateView();
  ASSERT_EQ(site.windows.size(), 2u);
  EXPECT_NE(site.windows[1], first);
  EXPECT_FALSE(win::IsWindow(first));
  EXPECT_TRUE(win::IsWindow(site.windows[1]));
  EXPECT_EQ(pane->GetWindow(), site.windows[1]);
}

// The instance's host-ramp poll runs only while an editor pane exists: the pane's going ends it.
TEST_F(Pane, TheInstanceKnowsWhenItsPaneIsGone) {
  EXPECT_TRUE(effect->HasPane());
  pane->CreateView();
  pane->SetHostSite(nullptr);
  pane->COMRelease();
  pane = nullptr;
  EXPECT_FALSE(effect->HasPane());
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  IZunEffectPane* again = effect->GetView(&error);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(effect->HasPane());
  pane = dynamic_cast<SynthPane*>(again);
}

TEST_F(Pane, IdleTimerRunsAtSixtyHertzAndKeepsItsIntervalWhenAskedAgain) {
  EXPECT_DOUBLE_EQ(pane->GetIdleInterval(), 1.0 / 60.0);
  const EventTimer::Timer* timer = pane->GetIdleTimer();
  ASSERT_NE(timer, nullptr);
  pane->SetIdleInterval(1.0 / 60.0);
  EXPECT_EQ(pane->GetIdleTimer(), timer);  // not restarted
  pane->SetIdleInterval(0.5);
  EXPECT_NE(pane->GetIdleTimer(), nullptr);
  EXPECT_DOUBLE_EQ(pane->GetIdleInterval(), 0.5);
  pane->SetIdleInterval(std::numeric_limits<double>::infinity());
  EXPECT_EQ(pane->GetIdleTimer(), nullptr);  // stopped
}

TEST_F(Pane, BusEventsRefreshTheBusMenusOthersLeaveThem) {
  // Before the window is open a bus event has nothing to refresh.
  cls->HandleClassEvent(8);
  // The stereo pair E + F.
  ASSERT_EQ(effect->SetParameterValue(kBusFormat, 1), 0);
  ASSERT_EQ(effect->SetParameterValue(kBusNumber, 4), 0);
  pane->CreateView();
  MixerPane* mixer = pane->GetRootPane()->GetLowerPane()->GetMixerPane();
  ASSERT_NE(mixer, nullptr);
  const std::vector<int> pair = mixer->GetBusFormatMenu()->GetSelection();
  ASSERT_EQ(pair.size(), 2u);  // stereo, pair 3

  // The host now lists four buses: the pair is gone, but only a bus event says so.
  HostModel::Get().SetBuses({"A", "B", "C", "D"});
  RebuildBusMenus(7);
  for (int32_t other : {0, 1, 3, 7}) {
    cls->HandleClassEvent(other);
    EXPECT_EQ(mixer->GetBusFormatMenu()->GetSelection(), pair) << "event " << other;
  }
  cls->HandleClassEvent(9);
  EXPECT_EQ(mixer->GetBusFormatMenu()->GetSelection(), std::vector<int>{0});  // "none"
}

}  // namespace
