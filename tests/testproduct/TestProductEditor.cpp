#include "TestProductEditor.h"

#include <algorithm>
#include <cstdio>

#include "TestProductDefinition.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/controllers/ParamController.h"
#include "gui/event/MouseDraggingHandler.h"
#include "gui/graphics/Context.h"
#include "gui/menupanes/MenuPane.h"
#include "gui/pane/PluginCompoundPane.h"
#include "gui/strings/StringPane.h"

namespace testproduct {
namespace {

using namespace VexaPluginFramework;
using VexaPluginFrameworkGUI::ReadoutController;
using VexaPluginFrameworkGUI::ScalarParamController;

// "%.2f" and a unit, the same in every locale (the process never changes its locale).
class FixedFormater : public NumericFormater {
 public:
  explicit FixedFormater(const char* unit) : fUnit(unit) {}
  WideString Format(double value) const override {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", value, fUnit);
    return WideString(text, text + std::char_traits<char>::length(text));
  }

 private:
  const char* fUnit;
};

// A vertical fader: a press starts a gesture, dragging up by the fader's height covers the
// whole range, the release ends it.
class Fader : public PluginSubpane, public ScalarProvider {
 public:
  double GetValue() const override { return fValue; }
  void SetValue(double value) override {
    if (value == fValue) return;
    fValue = value;
    Invalidate();
  }
  void SetRange(double minimum, double maximum) override {
    fMin = minimum;
    fMax = maximum;
  }
  void SetDefault(double value) override { fDefault = value; }
  void EnableDefault(bool enable) override { fDefaultEnabled = enable; }

  void Draw(CG::Context& ctx, const QD::Rect&) override {
    const float w = GetFrame().Width(), h = GetFrame().Height();
    ctx.SetRGBFillColor(0.12f, 0.12f, 0.14f, 1);
    ctx.FillRect(CG::Rect(w / 2 - 4, 0, 8, h));
    const double span = fMax > fMin ? fMax - fMin : 1;
    const float level = float(std::clamp((fValue - fMin) / span, 0.0, 1.0)) * h;
    ctx.SetRGBFillColor(0.95f, 0.55f, 0.15f, 1);
    ctx.FillRect(CG::Rect(w / 2 - 4, 0, 8, level));
    ctx.SetRGBFillColor(0.9f, 0.9f, 0.9f, 1);
    ctx.FillRect(CG::Rect(2, level - 3, w - 4, 6));
  }

  bool SelfMouseDown(const QD::Point& point, Modifiers modifiers) override {
    fDragStartValue = fValue;
    BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
    // The press point in screen pixels is where the drag is measured from.
    Drag drag(*this, modifiers, LocalToWindowPoint(point));
    drag.Track();
    BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
    return true;
  }

 private:
  // Measures the drag from the press point, in screen pixels.
  class Drag : public EventUtils::MouseDraggingHandler {
   public:
    Drag(Fader& fader, Modifiers modifiers, QD::Point start)
        : fFader(fader), fModifiers(modifiers), fStart(start) {}
    bool Move(QD::Point screen, ModifierKeys::Modifiers) override {
      fFader.DragTo(fFader.fDragStartValue + (fStart.v - screen.v) * fFader.PerPixel(), fModifiers);
      return true;
    }

   private:
    Fader& fFader;
    Modifiers fModifiers;
    QD::Point fStart;
  };

  double PerPixel() const {
    const float scale = const_cast<Fader*>(this)->RootToWindowScaleFactor().y;
    return (fMax - fMin) / std::max(1.0f, GetFrame().Height() * scale);
  }
  void DragTo(double value, Modifiers modifiers) {
    value = std::clamp(value, fMin, fMax);
    if (value == fValue) return;
    SetValue(value);
    BroadcastMessage(&ScalarDependent::ValueChanged, static_cast<ScalarProvider*>(this), modifiers);
  }

  double fValue = 0, fMin = 0, fMax = 1, fDefault = 0, fDragStartValue = 0;
  bool fDefaultEnabled = false;
};

std::unique_ptr<StringPane> MakeLabel(const QD::Rect& frame, double size, const WideString& text) {
  Text::TextDrawer::Settings settings;
  settings.style = MakeTextStyle(size, CG::Color{0.92f, 0.92f, 0.92f, 1.0f}, 0, 0, 0);
  settings.justification = 2;
  settings.verticalAlignment = 1;
  auto pane =
      std::make_unique<StringPane>(std::make_unique<StandardCGStringDrawer>(settings, true, 0.5f));
  pane->SetFrame(frame);
  pane->SizeToText(text);
  return pane;
}

// 240 wide, 160 high: a title, then two columns each with a fader, its name and read-out,
// and the mode's menu between them.
class TestMainPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  TestMainPane(PluginVariant*, InterfaceForPluginSubpane*, ParamProxyMgr* proxies) {
    SetFrame(QD::Rect(0, 0, 160, 240));
    Add(MakeLabel(QD::Rect(6, 0, 26, 240), 14, u"Test Product"));
    Column(proxies, kGain, u"Gain", "", 20);
    Column(proxies, kDrive, u"Drive", " dB", 140);
    ModeMenu(proxies);
  }

  void DrawBeforeChildren(CG::Context& ctx, const QD::Rect&) override {
    ctx.SetRGBFillColor(0.22f, 0.24f, 0.28f, 1);
    ctx.FillRect(CG::Rect(0, 0, GetFrame().Width(), GetFrame().Height()));
  }

 private:
  PluginSubpane* Add(std::unique_ptr<PluginSubpane> pane) { return AddChild(pane); }

  // The mode as a pop-up menu between the columns.
  void ModeMenu(ParamProxyMgr* proxies) {
    auto menu = std::make_shared<Menu>();
    menu->AppendItems({u"Clean", u"Warm", u"Hot"});
    std::unique_ptr<MenuDrawer> drawer = std::make_unique<TextMenuDrawer>(
        MakeTextStyle(11, CG::Color{0.95f, 0.75f, 0.35f, 1.0f}, 0, 0, 0), 2, QD::Rect(0, 0, 16, 48),
        std::make_shared<StandardMenuItemLabeller>(1), false);
    auto* pane = static_cast<MenuPane*>(Add(std::make_unique<MenuPane>(menu, drawer)));
    pane->SetFrame(QD::Rect(34, 96, 50, 144));
    if (!proxies) return;
    if (auto* proxy = dynamic_cast<ScalarParamProxy*>(proxies->GetProxyById(kMode)))
      Adopt(std::make_unique<ScalarParamController>(proxy, pane));
  }

  void Column(ParamProxyMgr* proxies, int32_t id, const WideString& name, const char* unit,
              int left) {
    auto* fader = static_cast<Fader*>(Add(std::make_unique<Fader>()));
    fader->SetFrame(QD::Rect(34, left + 20, 114, left + 60));
    auto* readout =
        static_cast<StringPane*>(Add(MakeLabel(QD::Rect(118, left, 136, left + 80), 11, u"")));
    Add(MakeLabel(QD::Rect(138, left, 156, left + 80), 11, name));
    if (!proxies) return;
    auto* proxy = dynamic_cast<ScalarParamProxy*>(proxies->GetProxyById(id));
    if (!proxy) return;
    Adopt(std::make_unique<ScalarParamController>(proxy, fader));
    std::unique_ptr<NumericFormater> formatter = std::make_unique<FixedFormater>(unit);
    Adopt(std::make_unique<ReadoutController>(proxy, formatter, readout));
  }
};

}  // namespace

std::shared_ptr<PluginUIFactory> MakeEditorFactory() {
  return std::make_shared<PluginSubpaneUIFactory>(
      std::make_shared<TypedPluginSubpaneFactory<TestMainPane>>());
}

}  // namespace testproduct
