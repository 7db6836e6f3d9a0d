// Controls bound to parameters through controllers, driven by injected input: what the
// host sees of each gesture.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PaneWindowTest.h"
#include "TestProductDefinition.h"
#include "core/params/ParamDef.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/controllers/ParamController.h"
#include "gui/controls/ButtonPane.h"
#include "gui/controls/KnobPane.h"
#include "gui/controls/RadioGroup.h"
#include "gui/event/EventUtils.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/menupanes/PopupRunnerWin.h"
#include "gui/views/ParamProxyEditor.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Window.h"

using namespace win;
using namespace VexaPluginFramework;
using VexaPluginFrameworkGUI::ScalarParamController;
using Modifiers = ModifierKeys::Modifiers;

namespace {

// The host side of the editor: records gestures and values.
struct RecordingHost : EditorToHostInterface {
  std::vector<std::string> calls;
  std::map<int32_t, double> values;
  std::vector<double> written;
  void BeginGesture(int32_t id) override { calls.push_back("begin " + std::to_string(id)); }
  void EndGesture(int32_t id) override { calls.push_back("end " + std::to_string(id)); }
  void WriteAutomation(int32_t id, double v) override {
    calls.push_back("value " + std::to_string(id));
    written.push_back(v);
    values[id] = v;
  }
  double ReadAutomatableValue(int32_t id) override { return values[id]; }
  double ConstrainValue(double v) override { return v; }
  void SetValue(int32_t id, double v) override {
    calls.push_back("set " + std::to_string(id));
    values[id] = v;
  }
  double ReadValue(int32_t id) override { return values[id]; }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// A product with one 0..1 level beside the test product's parameters.
constexpr int32_t kLevel = 7;
std::unique_ptr<PluginVariantMgr> MakeProduct() {
  auto mgr =
      std::make_unique<PluginVariantMgr>(testproduct::kProductCode, MakeFourCC('V', 'e', 'x', 'a'),
                                         MakeVersion(1), u"Knob Product", nullptr, 0);
  mgr->AddParamDef(NewScalarParamDef(kLevel, u"Level", 0, nullptr, 0.0, 1.0, 0.5));
  mgr->AddParamDef(
      NewScalarParamDef(testproduct::kBypass, u"Bypass", 0x100, nullptr, 0.0, 1.0, 0.0));
  auto variant = std::make_unique<PluginVariantTemplate<testproduct::GainKernel>>(
      0, std::vector<int32_t>{kLevel}, 1, 1);
  PluginVariant* raw = variant.get();
  mgr->AddVariant(std::move(variant));
  raw->InheritParams();
  raw->FinishParams();
  mgr->SetBypassParam(testproduct::kBypass, true);
  return mgr;
}

class Bound : public PaneWindowTest {
 protected:
  RecordingHost host;
};

TEST_F(Bound, KnobDragIsOneEditGestureForTheHost) {
  auto product = MakeProduct();
  ParamProxyEditor cache(&host, product->GetVariant(0));
  auto& proxy = dynamic_cast<ScalarParamProxy&>(*cache.GetParamProxyMgr()->GetProxy(kLevel));
  host.values[kLevel] = 0.0;
  cache.ParamValueChanged(kLevel, 0.0);
  auto* knob = root->Adopt(
      std::make_unique<KnobPane>(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
                                 std::make_shared<LinearControlScale>(0, 100)),
      QD::Rect(100, 100, 140, 140));
  ScalarParamController controller(&proxy, knob);
  EXPECT_EQ(1.0, knob->GetScale()->GetMax()) << "the range comes from the parameter";
  host.calls.clear();

  Drag(120, 120, {{120, 110}, {120, 105}});  // 25 pixels up: each move counts from the press point
  EXPECT_EQ(1, host.Count("begin"));
  EXPECT_EQ(1, host.Count("end"));
  EXPECT_EQ("end 7", host.calls.back());
  ASSERT_FALSE(host.written.empty());
  EXPECT_NEAR(0.25, host.written.back(), 1e-9);

  host.calls.clear();
  host.written.clear();
  InjectKey(VK_CONTROL, true);
  Drag(120, 120, {{120, 95}});
  InjectKey(VK_CONTROL, false);
  EXPECT_NEAR(0.275, host.written.back(), 1e-9) << "Ctrl: 1/1000 of the travel per pixel";
  EXPECT_EQ(1, host.Count("begin"));
  EXPECT_EQ(1, host.Count("end"));

  // Double click without moving: back to the default, 0.5.
  host.calls.clear();
  Drag(120, 120, {});
  Drag(120, 120, {});
  EXPECT_NEAR(0.5, host.values[kLevel], 1e-12);
  EXPECT_NEAR(0.5, knob->GetValue(), 1e-12);
  EXPECT_EQ(2 + 1, host.Count("begin"));
}

namespace {

// A knob that notes, as it goes, whether a controller still listens to it.
struct WatchedKnob : KnobPane {
  explicit WatchedKnob(std::vector<std::string>* log)
      : KnobPane(std::make_shared<IconKnobDrawer>(BlueStrip(11), 11, 0.5f),
                 std::make_shared<LinearControlScale>(0, 1)),
        fLog(log) {}
  ~WatchedKnob() override { fLog->push_back(HasDependents() ? "knob, still bound" : "knob"); }
  std::vector<std::string>* fLog;
};

struct WatchedController : ScalarParamController {
  WatchedController(ScalarParamProxyInterface* proxy, ScalarProvider* control,
                    std::vector<std::string>* log)
      : ScalarParamController(proxy, control), fLog(log) {}
  ~WatchedController() override { fLog->push_back("controller"); }
  std::vector<std::string>* fLog;
};

// A product pane as products write it: the compound pane first, the owner second, so the
// owner's part (the controllers) goes before the compound pane's (the controls).
class ProductPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  ProductPane(ScalarParamProxy* proxy, std::vector<std::string>* log) {
    std::unique_ptr<PluginSubpane> knob = std::make_unique<WatchedKnob>(log);
    auto* control = static_cast<WatchedKnob*>(AddChild(knob));
    Adopt(std::make_unique<WatchedController>(proxy, control, log));
  }
};

}  // namespace

TEST_F(Bound, AProductPaneTearsDownItsControllersBeforeItsControls) {
  auto product = MakeProduct();
  ParamProxyEditor cache(&host, product->GetVariant(0));
  auto& proxy = dynamic_cast<ScalarParamProxy&>(*cache.GetParamProxyMgr()->GetProxy(kLevel));
  std::vector<std::string> log;
  auto pane = std::make_unique<ProductPane>(&proxy, &log);
  pane.reset();
  EXPECT_EQ((std::vector<std::string>{"controller", "knob"}), log);
  EXPECT_FALSE(proxy.HasDependents()) << "nothing of the pane still listens";
}

TEST_F(Bound, ToggleDraggedOffLeavesTheParameterAsItWas) {
  auto product = MakeProduct();
  ParamProxyEditor cache(&host, product->GetVariant(0));
  auto& proxy =
      dynamic_cast<ScalarParamProxy&>(*cache.GetParamProxyMgr()->GetProxy(testproduct::kBypass));
  auto* toggle = root->Adopt(std::make_unique<ButtonPane>(
                                 2, std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false)),
                             QD::Rect(10, 10, 30, 30));
  ScalarParamController controller(&proxy, toggle);
  host.calls.clear();
  Drag(20, 20, {{200, 200}});
  EXPECT_EQ(0, toggle->GetState());
  EXPECT_EQ(0.0, host.values[testproduct::kBypass]);
  EXPECT_EQ(1, host.Count("begin"));
  EXPECT_EQ(1, host.Count("end"));
}

TEST_F(Bound, MenuChoiceInASubmenuChangesTheEnumeratedParameterOnce) {
  auto product = testproduct::MakeTestProduct();
  ParamProxyEditor cache(&host, product->GetVariant(testproduct::kStereoVariant));
  auto& mode =
      dynamic_cast<ScalarParamProxy&>(*cache.GetParamProxyMgr()->GetProxy(testproduct::kMode));
  // Items 0 and 2 plain, item 1 opens a submenu of three.
  auto menu = std::make_shared<Menu>();
  menu->AppendItems({u"Clean", u"More", u"Hot"});
  auto sub = std::make_shared<Menu>();
  sub->AppendItems({u"Warm 1", u"Warm 2", u"Warm 3"});
  menu->GetItem(1)->SetSubmenu(sub);
  auto style = std::make_shared<Text::Style>("Arial", 0, 0, 0, 12.0, CG::Color{0, 0, 0, 1});
  std::unique_ptr<MenuDrawer> drawer = std::make_unique<TextMenuDrawer>(
      style, 2, QD::Rect(0, 0, 20, 80), std::make_shared<StandardMenuItemLabeller>(1), false);
  auto* pane = root->Adopt(std::make_unique<MenuPane>(menu, drawer), QD::Rect(10, 10, 30, 90));
  ScalarParamController controller(&mode, pane);
  host.calls.clear();
  QueuePopupMenuScript({{1}, 2});
  Drag(20, 20, {});
  EXPECT_EQ((std::vector<int>{1, 2}), pane->GetSelection());
  EXPECT_EQ((std::vector<std::string>{"begin 2", "value 2", "end 2"}), host.calls);
  EXPECT_EQ(1.0, host.values[testproduct::kMode]);

  // A radio group on the same parameter: one click, one edit.
  RadioGroup radio(root.get(), false);
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<ButtonDrawer> d = std::make_unique<IconButtonDrawer>(BlueStrip(4), 0, 2, false);
    radio.AddButton(d, QD::Rect(100, 10 + 30 * i, 120, 30 + 30 * i), nullptr);
  }
  ScalarParamController radioController(&mode, &radio);
  EXPECT_EQ(1, radio.GetValue());
  host.calls.clear();
  Drag(80, 110, {});
  EXPECT_EQ((std::vector<std::string>{"begin 2", "value 2", "end 2"}), host.calls);
  EXPECT_EQ(2.0, host.values[testproduct::kMode]);
  EXPECT_EQ(2, pane->GetValue()) << "the other control follows the parameter";
}

}  // namespace
