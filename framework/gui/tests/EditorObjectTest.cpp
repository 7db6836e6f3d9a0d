// The editor object of a real effect of the test product: views, the poll, the host's site,
// the bound controls seen from the host, and the mini display.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "TestProductDefinition.h"
#include "TestProductEditor.h"
#include "core/effect/ZunEffectClass.h"
#include "core/effect/ZunRenderer.h"
#include "core/module/ModuleGlobals.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxy.h"
#include "gui/bridge/MiniEditorBridge.h"
#include "gui/bridge/VPG_HWNDBridge.h"
#include "gui/editor/ZunEditor.h"
#include "gui/strings/StringPane.h"
#include "gui/views/ParamProxyEditor.h"
#include "gui/views/ZunEffectPane.h"
#include "gui/views/ZunMiniView.h"
#include "host/HostModel.h"
#include "win/DeviceContext.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

namespace {

using namespace VexaPluginFramework;
using namespace testproduct;
using vexahost::HostModel;

struct Site : IZunPaneSite {
  std::vector<std::pair<int16_t, int16_t>> sizes;  // (height, width)
  int32_t code = 0;
  win::HWND window = nullptr;
  void SizeChanged(int16_t h, int16_t w) override { sizes.emplace_back(h, w); }
  void AttachWindow(int32_t c, void* w, intptr_t) override {
    code = c;
    window = static_cast<win::HWND>(w);
  }
};

void Pump() {
  win::MSG msg;
  while (win::PeekMessageW(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
    win::TranslateMessage(&msg);
    win::DispatchMessageW(&msg);
  }
}

class EditorObject : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int marker;
    InitializeModuleGlobals(&marker);
  }
  void SetUp() override {
    HostModel::Get().Reset();
    fPlugin = new ZunPlugin(MakeTestProduct(MakeEditorFactory()), PluginCategories{16, {}});
    fPlugin->SetHostHandle(7);
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    fEffect = static_cast<ZunRenderer*>(
        static_cast<ZunEffect*>(fPlugin->CreateEffect(&error, kMonoVariant, 0)));
    ASSERT_NE(fEffect, nullptr);
  }
  void TearDown() override {
    if (fEffect) static_cast<IZunEffect*>(fEffect)->Release();
    fPlugin->Release();
  }
  ZunEditor& Editor() { return *static_cast<ZunEditor*>(fEffect->GetEditor()); }
  IZunEffectPane* OpenPane() {
    VexaErrorInfo error = VexaCOM::FreshErrorInfo();
    return static_cast<IZunEffect*>(fEffect)->GetView(&error);
  }
  // The editor in a shown window of the host's at (200, 100), its edits so far forgotten.
  IZunEffectPane* OpenShownPane(Site& site) {
    IZunEffectPane* pane = OpenPane();
    pane->SetHostSite(&site);
    pane->CreateView();
    win::SetWindowPos(site.window, nullptr, 200, 100, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    win::ShowWindow(site.window, win::SW_SHOW);
    HostModel::Get().ClearRampEdits();
    return pane;
  }
  // The read-outs of the editor, in tree order.
  static std::vector<StringPane*> Readouts(win::HWND window) {
    std::vector<StringPane*> out;
    VPG_HWNDBridge* bridge = VPG_HWNDBridge::FromWindow(window);
    auto* main = dynamic_cast<PluginCompoundPane*>(bridge->ChildrenBegin()->get());
    for (auto it = main->ChildrenBegin(); it != main->ChildrenEnd(); ++it)
      if (auto* s = dynamic_cast<StringPane*>(it->get());
          s && !s->GetText().empty() && s->GetText()[0] <= u'9')
        out.push_back(s);
    return out;
  }

  ZunPlugin* fPlugin = nullptr;
  ZunRenderer* fEffect = nullptr;
};

TEST_F(EditorObject, ViewsStartAndStopThePoll) {
  EXPECT_FALSE(Editor().HasIdleTimer());
  IZunEffectPane* pane = OpenPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(Editor().HasIdleTimer());
  pane->Release();
  EXPECT_FALSE(Editor().HasIdleTimer());
  EXPECT_EQ(Editor().GetMainView(), nullptr);

  // A mini view keeps the poll running after the main view closed.
  IZunMiniDisplay* mini = fEffect->CreateMiniDisplay(40, 20);
  ASSERT_NE(mini, nullptr);
  pane = OpenPane();
  pane->Release();
  EXPECT_TRUE(Editor().HasIdleTimer());
  fEffect->ReleaseMiniDisplay(mini, 0, 0);
  EXPECT_FALSE(Editor().HasIdleTimer());
  EXPECT_EQ(Editor().MiniViewCount(), 0u);
  EXPECT_EQ(mini->Release(), 0);  // the host's own reference was the last
}

TEST_F(EditorObject, PaneAnswersFeaturesAndHandsItsWindowToTheSite) {
  IZunEffectPane* pane = OpenPane();
  bool answer = false;
  EXPECT_FALSE(pane->QueryFeature(1, 0, &answer));
  EXPECT_TRUE(pane->QueryFeature(2, 0, &answer));
  EXPECT_TRUE(answer);
  EXPECT_TRUE(pane->QueryFeature(0, 0, &answer));
  EXPECT_FALSE(answer);  // no window yet
  EXPECT_EQ(pane->GetEffect(), static_cast<IZunEffect*>(fEffect));

  Site site;
  pane->SetHostSite(&site);
  pane->CreateView();
  EXPECT_EQ(site.code, 4);
  ASSERT_NE(site.window, nullptr);
  EXPECT_FALSE(win::IsWindowVisible(site.window));  // the host places and shows it
  EXPECT_TRUE(pane->QueryFeature(0, 0, &answer));
  EXPECT_TRUE(answer);
  // The main pane's size changes reach the site, height first.
  VPG_HWNDBridge::FromWindow(site.window)->ChildrenBegin()->get()->SetFrame(QD::Rect(0, 0, 50, 70));
  ASSERT_FALSE(site.sizes.empty());
  EXPECT_EQ(site.sizes.back(), (std::pair<int16_t, int16_t>{50, 70}));
  win::HWND first = site.window;
  pane->CreateView();  // a second call replaces the window
  EXPECT_FALSE(win::IsWindow(first));
  win::HWND second = site.window;
  pane->Release();
  EXPECT_FALSE(win::IsWindow(second));
}

TEST_F(EditorObject, HostChangeReachesTheReadoutAtTheNextPoll) {
  IZunEffectPane* pane = OpenPane();
  Site site;
  pane->SetHostSite(&site);
  pane->CreateView();
  auto readouts = Readouts(site.window);
  ASSERT_EQ(readouts.size(), 2u);
  EXPECT_EQ(readouts[0]->GetText(), u"1.00");
  EXPECT_EQ(static_cast<IZunEffectPublicSettingsAPI*>(fEffect)->SetParameterValue(kGain, 1.5), 0);
  EXPECT_EQ(readouts[0]->GetText(), u"1.00");  // not before the poll
  Editor().PollParams();
  EXPECT_EQ(readouts[0]->GetText(), u"1.50");
  pane->Release();
}

TEST_F(EditorObject, DragOnTheFaderReachesTheHostAsOneGesture) {
  Site site;
  IZunEffectPane* pane = OpenShownPane(site);
  // The Gain fader spans (left 40 .. 80, top 34 .. 114): press at its middle, drag 20 up.
  win::InjectMouseMove(200 + 60, 100 + 80);
  win::InjectMouseButton(0, true);
  for (int y = 78; y >= 60; y -= 6) win::InjectMouseMove(200 + 60, 100 + y);
  win::InjectMouseButton(0, false);
  Pump();
  const auto edits = HostModel::Get().RampEdits();
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front(), "begin 1");
  EXPECT_EQ(edits.back(), "end 1");
  EXPECT_EQ(std::count(edits.begin(), edits.end(), "begin 1"), 1);
  EXPECT_EQ(std::count(edits.begin(), edits.end(), "end 1"), 1);
  EXPECT_EQ(edits[edits.size() - 2], "value 1 1.5");  // 20 of 80 pixels over a range of 2
  Editor().PollParams();
  EXPECT_EQ(Readouts(site.window)[0]->GetText(), u"1.50");
  pane->Release();
}

// A wheel notch on the mode's menu opens a gesture that idles out after a second; an editor
// closed within that second, by the host letting its pane go or (a careless host) its effect
// first, ends it on the host, once.
TEST_F(EditorObject, WheelGestureEndsOnTheHostWhenTheEditorClosesWithinItsSecond) {
  for (bool effectFirst : {false, true}) {
    SCOPED_TRACE(effectFirst ? "the effect goes first" : "the pane goes");
    Site site;
    IZunEffectPane* pane = OpenShownPane(site);
    win::InjectMouseMove(200 + 120, 100 + 42);  // the menu spans (left 96 .. 144, top 34 .. 50)
    win::InjectMouseWheel(120);
    Pump();
    ASSERT_FALSE(HostModel::Get().RampEdits().empty());
    EXPECT_EQ(HostModel::Get().RampEdits().front(), "begin 2");
    if (effectFirst) {
      static_cast<IZunEffect*>(fEffect)->Release();
      fEffect = nullptr;
    }
    pane->Release();
    const auto edits = HostModel::Get().RampEdits();
    EXPECT_EQ(std::count(edits.begin(), edits.end(), "begin 2"), 1);
    EXPECT_EQ(std::count(edits.begin(), edits.end(), "end 2"), 1);
    EXPECT_EQ(edits.back(), "end 2");
  }
}

TEST_F(EditorObject, PaneReleasedAfterItsEffectLeavesNothingBehind) {
  IZunEffectPane* pane = OpenPane();
  Site site;
  pane->SetHostSite(&site);
  pane->CreateView();
  IZunMiniDisplay* mini = fEffect->CreateMiniDisplay(10, 10);
  ASSERT_NE(mini, nullptr);
  // A careless host lets the effect go first; the editor window goes with it.
  static_cast<IZunEffect*>(fEffect)->Release();
  fEffect = nullptr;
  EXPECT_FALSE(win::IsWindow(site.window));
  bool answer = true;
  EXPECT_TRUE(pane->QueryFeature(0, 0, &answer));
  EXPECT_FALSE(answer);
  EXPECT_EQ(pane->GetEffect(), nullptr);
  EXPECT_FALSE(mini->Update(0, 0, 0));
  pane->Release();
  EXPECT_EQ(mini->Release(), 0);  // the editor gave its own reference back when it went
}

// A product with a mini display: one pane that counts the host's updates.
struct MiniPane : PluginCompoundPane, MiniDisplay {
  static bool gThrowInDraw;
  int updates = 0;
  InterfaceForPluginSubpane* bridge;
  explicit MiniPane(InterfaceForPluginSubpane* b) : bridge(b) { SetFrame(QD::Rect(0, 0, 10, 20)); }
  void Update(float, float, double) override { ++updates; }
  void Draw(CG::Context& ctx, const QD::Rect&) override {
    if (gThrowInDraw) {
      ctx.SaveState();  // left unbalanced on purpose
      throw std::runtime_error("mini");
    }
    ctx.SetRGBFillColor(0, 0, 1, 1);
    ctx.FillRect(CG::Rect(0, 0, 20, 10));
  }
};
bool MiniPane::gThrowInDraw = false;
struct MiniFactory : PluginSubpaneFactory {
  bool withMini = true;
  std::unique_ptr<PluginSubpane> Create(PluginVariant*, InterfaceForPluginSubpane*,
                                        ParamProxyMgr*) override {
    return nullptr;
  }
  std::unique_ptr<PluginSubpane> CreateMiniDisplay(PluginVariant*, InterfaceForPluginSubpane* b,
                                                   ParamProxyMgr*, float, float) override {
    return withMini ? std::make_unique<MiniPane>(b) : nullptr;
  }
};

TEST(MiniDisplayBridge, RedrawFlagFollowsInvalidationAndFocusIsIgnored) {
  auto panes = std::make_shared<MiniFactory>();
  PluginSubpaneUIFactory factory(panes);
  std::unique_ptr<InterfaceFromHostToMiniDisplay> bridge(
      factory.CreateMiniDisplayBridge(nullptr, nullptr, 20, 10));
  ASSERT_NE(bridge, nullptr);
  auto& root = dynamic_cast<Plugin_ZunMiniEditorBridge&>(*bridge);
  auto& pane = dynamic_cast<MiniPane&>(**root.ChildrenBegin());
  EXPECT_EQ(root.GetFrame(), QD::Rect(0, 0, 10, 20));
  EXPECT_TRUE(bridge->Update(1, 2, 3));  // starts dirty
  EXPECT_EQ(pane.updates, 1);
  CG::ContextWin context(20, 10);
  bridge->Draw(context);
  EXPECT_FALSE(bridge->Update(1, 2, 3));
  pane.Invalidate();
  EXPECT_TRUE(bridge->Update(1, 2, 3));
  pane.RequestFocus();  // nothing happens, nothing breaks
  pane.bridge->RequestFocus(&pane);
  EXPECT_EQ(root.GetFocusedChild(), nullptr);

  panes->withMini = false;
  EXPECT_EQ(factory.CreateMiniDisplayBridge(nullptr, nullptr, 20, 10), nullptr);
}

TEST_F(EditorObject, MiniViewWithoutAMiniPaneClearsTheHostsPixels) {
  // The test product has no mini display: the view draws nothing but a cleared target.
  IZunMiniDisplay* mini = fEffect->CreateMiniDisplay(4, 2);
  ASSERT_NE(mini, nullptr);
  EXPECT_FALSE(static_cast<ZunMiniView*>(mini)->HasBridge());
  EXPECT_FALSE(mini->Update(0, 0, 0));
  uint32_t pixels[8];
  std::fill(std::begin(pixels), std::end(pixels), 0xFFFFFFFFu);
  win::HDC dc = win::CreateMemoryDC(pixels, 4, 2);
  mini->Draw(dc);
  EXPECT_EQ(pixels[0], 0u);  // cleared to transparent
  pixels[0] = 0xFF00FF00u;
  mini->Draw(dc);
  EXPECT_EQ(pixels[0], 0u);
  win::DeleteDC(dc);
  fEffect->ReleaseMiniDisplay(mini, 0, 0);
  mini->Release();
}

TEST(MiniView, APaneThrowingInDrawLeavesTheContextsStackAsItWas) {
  static int marker;
  InitializeModuleGlobals(&marker);
  HostModel::Get().Reset();
  auto* plugin = new ZunPlugin(
      MakeTestProduct(std::make_shared<PluginSubpaneUIFactory>(std::make_shared<MiniFactory>())),
      PluginCategories{16, {}});
  plugin->SetHostHandle(7);
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  auto* effect = static_cast<ZunRenderer*>(
      static_cast<ZunEffect*>(plugin->CreateEffect(&error, kMonoVariant, 0)));
  ASSERT_NE(effect, nullptr);
  IZunMiniDisplay* mini = effect->CreateMiniDisplay(20, 10);
  ASSERT_NE(mini, nullptr);
  auto* view = static_cast<ZunMiniView*>(mini);
  ASSERT_TRUE(view->HasBridge());
  uint32_t pixels[200] = {};
  win::HDC dc = win::CreateMemoryDC(pixels, 20, 10);
  mini->Draw(dc);
  EXPECT_EQ(pixels[0], 0xFF0000FFu);  // the pane's blue
  const size_t depth = view->GetDrawingContext()->StateDepth();
  MiniPane::gThrowInDraw = true;
  for (int i = 0; i < 2; ++i) {
    mini->Draw(dc);  // the view swallows the exception
    EXPECT_EQ(view->GetDrawingContext()->StateDepth(), depth) << "draw " << i;
  }
  MiniPane::gThrowInDraw = false;
  win::DeleteDC(dc);
  effect->ReleaseMiniDisplay(mini, 0, 0);
  mini->Release();
  static_cast<IZunEffect*>(effect)->Release();
  plugin->Release();
}

}  // namespace

// The poll reads every scalar of the variant; a non-scalar between two of them neither stops
// the view from opening nor the later parameter from following the host.
TEST(EditorPoll, SkipsNonScalarParameters) {
  static int marker;
  InitializeModuleGlobals(&marker);
  HostModel::Get().Reset();
  auto mgr = std::make_unique<PluginVariantMgr>(
      kProductCode, kMakerCode, MakeVersion(1), u"Poll",
      std::make_shared<PluginSubpaneUIFactory>(std::make_shared<MiniFactory>()), 0);
  mgr->AddParamDef(NewScalarParamDef(1, u"Level", 0, nullptr, 0.0, 1.0, 0.5));
  mgr->AddParamDef(std::make_unique<BlobParamDef>(2));
  mgr->AddParamDef(NewScalarParamDef(3, u"Tone", 0, nullptr, 0.0, 1.0, 0.5));
  auto variant =
      std::make_unique<PluginVariantTemplate<GainKernel>>(0, std::vector<int32_t>{1, 3}, 0, 0);
  PluginVariant* raw = variant.get();
  mgr->AddVariant(std::move(variant));
  raw->InheritParams();
  raw->FinishParams();
  auto* plugin = new ZunPlugin(std::move(mgr));
  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  auto* effect =
      static_cast<ZunRenderer*>(static_cast<ZunEffect*>(plugin->CreateEffect(&error, 0, 0)));
  ASSERT_NE(effect, nullptr);
  IZunEffectPane* pane = static_cast<IZunEffect*>(effect)->GetView(&error);
  ASSERT_NE(pane, nullptr) << error.text3;
  EXPECT_EQ(0, +error.code);

  auto& editor = *static_cast<ZunEditor*>(effect->GetEditor());
  EXPECT_EQ(0, static_cast<IZunEffectPublicSettingsAPI*>(effect)->SetParameterValue(3, 0.75));
  EXPECT_NO_THROW(editor.PollParams());
  auto* tone = dynamic_cast<ScalarParamProxy*>(editor.GetParamProxyMgr()->Find(3));
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(0.75, tone->GetValue());
  pane->Release();
  static_cast<IZunEffect*>(effect)->Release();
  plugin->Release();
}
