#include "MainParamPane.h"

#include "EditorResources.h"
#include "KnobRingPane.h"
#include "ModAssign.h"
#include "OvraneStrings.h"
#include "PaneBuilding.h"
#include "ReadoutPane.h"
#include "gui/controls/ControlScale.h"
#include "gui/controls/KnobPane.h"
#include "gui/menupanes/MenuPane.h"

namespace ovrane {

using VexaPluginFramework::ScalarParamProxy;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

std::shared_ptr<IconKnobDrawer> AmountDrawer(int32_t image) {
  return std::make_shared<IconKnobDrawer>(RequireBundleImage(image), kKnobFrames,
                                          kAmountKnobDisabledOpacity);
}

std::unique_ptr<MenuDrawer> MenuText(const Text::TextDrawer::Settings& style, const QD::Rect& rect,
                                     bool wrap) {
  auto drawer =
      std::make_unique<TextMenuDrawer>(*style.style, 2, QD::Rect(0, 0, rect.Height(), rect.Width()),
                                       std::make_shared<StandardMenuItemLabeller>(1), false);
  drawer->SetWordWrap(wrap);
  return drawer;
}

// A main knob that lights up under an assignment drag.
void AddDropActions(KnobPane& knob, ModAssignHelper& assign) {
  KnobPane* k = &knob;
  ModAssignHelper* a = &assign;
  knob.AddAction(std::make_shared<DragEnterOnlyAction>([k, a] { a->KnobDragEnter(*k); }));
  knob.AddAction(std::make_shared<DragExitOnlyAction>([k, a] { a->KnobDragExit(*k); }));
}

}  // namespace

MainParamPane::MainParamPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                             const UnitMenus& menus, const param::ModulatedIds& ids,
                             ModAssignHelper& assign, VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 76));
  ScalarParamProxy& main = ScalarProxy(proxies, ids.main);
  fModulatorProxy = &ScalarProxy(proxies, ids.modulator);
  ScalarParamProxy& modAmount = ScalarProxy(proxies, ids.modAmount);
  fMacroProxy = &ScalarProxy(proxies, ids.macro);
  ScalarParamProxy& macroAmount = ScalarProxy(proxies, ids.macroAmount);
  Listen(fModulatorProxy);
  Listen(fMacroProxy);

  // The ring first: the knob is drawn over it.
  fRing = AddPaneAtLayoutRect(layout,
                              std::make_unique<KnobRingPane>(layout, main, *fModulatorProxy,
                                                             modAmount, *fMacroProxy, macroAmount),
                              83, this);

  fMainKnob =
      AddPaneAtLayoutRect(layout,
                          std::make_unique<KnobPane>(
                              std::make_shared<IconKnobDrawer>(RequireBundleImage(kKnobGray),
                                                               kKnobFrames, kKnobDisabledOpacity),
                              std::make_shared<LinearControlScale>(0.0, 1.0)),
                          77, this);
  Adopt(std::make_unique<ScalarParamController>(&main, fMainKnob));
  assign.AddKnob(fMainKnob);
  AddDropActions(*fMainKnob, assign);

  AddLabel(layout, this, 78, LabelStyle(), GetParamLabel(ids.main).GetText());

  const int32_t modulator = CodeOf(*fModulatorProxy);
  fModAmountKnob = AddPaneAtLayoutRect(
      layout,
      std::make_unique<KnobPane>(AmountDrawer(ModulatorKnobImage(modulator)),
                                 std::make_shared<LinearControlScale>(0.0, 1.0)),
      79, this);
  fModAmountKnob->SetEnabled(modulator != 0);
  Adopt(std::make_unique<ScalarParamController>(&modAmount, fModAmountKnob));

  fModulatorMenuRect = LayoutRect(layout, 80);
  fModulatorMenu = AddPaneAtLayoutRect(
      layout,
      std::make_unique<MenuPane>(
          menus.modulators, MenuText(ModulatorMenuLabelStyle(modulator), fModulatorMenuRect, true)),
      80, this);
  Adopt(std::make_unique<ScalarParamController>(fModulatorProxy, fModulatorMenu));

  const int32_t macro = CodeOf(*fMacroProxy);
  fMacroAmountKnob = AddPaneAtLayoutRect(
      layout,
      std::make_unique<KnobPane>(AmountDrawer(MacroKnobImage(macro)),
                                 std::make_shared<LinearControlScale>(0.0, 1.0)),
      81, this);
  fMacroAmountKnob->SetEnabled(macro != 0);
  Adopt(std::make_unique<ScalarParamController>(&macroAmount, fMacroAmountKnob));

  fMacroMenuRect = LayoutRect(layout, 82);
  fMacroMenu = AddPaneAtLayoutRect(
      layout,
      std::make_unique<MenuPane>(menus.macros,
                                 MenuText(MacroMenuLabelStyle(macro), fMacroMenuRect, false)),
      82, this);
  Adopt(std::make_unique<ScalarParamController>(fMacroProxy, fMacroMenu));

  auto action = std::make_shared<ParamModMacroReadoutAction>(
      main, modAmount, macroAmount, *fModulatorProxy, *fMacroProxy, readout);
  action->AttachTo(*this);
  assign.AddReadoutAction(action.get());
}

void MainParamPane::ShowModulator(int32_t modulator) {
  fModAmountKnob->SetDrawer(AmountDrawer(ModulatorKnobImage(modulator)));
  std::unique_ptr<MenuDrawer> drawer =
      MenuText(ModulatorMenuLabelStyle(modulator), fModulatorMenuRect, true);
  fModulatorMenu->SetDrawer(drawer);
  fModAmountKnob->SetEnabled(modulator != 0);
  Invalidate();
}

void MainParamPane::ShowMacro(int32_t macro) {
  fMacroAmountKnob->SetDrawer(AmountDrawer(MacroKnobImage(macro)));
  std::unique_ptr<MenuDrawer> drawer = MenuText(MacroMenuLabelStyle(macro), fMacroMenuRect, false);
  fMacroMenu->SetDrawer(drawer);
  fMacroAmountKnob->SetEnabled(macro != 0);
  fMacroMenu->Invalidate();
}

void MainParamPane::ValueChanged(const VexaPluginFramework::ParamProxy* proxy) {
  if (proxy == fModulatorProxy)
    ShowModulator(CodeOf(*fModulatorProxy));
  else if (proxy == fMacroProxy)
    ShowMacro(CodeOf(*fMacroProxy));
}

VoicePane::VoicePane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                     const UnitMenus& menus, int32_t titleLabel, const param::ModulatedIds& ids,
                     ModAssignHelper& assign, VexaPluginFramework::ParamProxyMgr& proxies) {
  SetFrame(LayoutRect(layout, 69));
  AddLabel(layout, this, 70, SectionTitleStyle(), GetNonParamLabel(titleLabel).GetText(), true);
  fUnit = AddPaneAtLayoutRect(
      layout, std::make_unique<MainParamPane>(layout, readout, menus, ids, assign, proxies), 71,
      this);
}

FilterOrAmpPane::FilterOrAmpPane(InterfaceForPluginSubpane& layout, ReadoutPane& readout,
                                 const UnitMenus& menus, int32_t titleLabel,
                                 const param::ModulatedIds& first,
                                 const param::ModulatedIds& second, ModAssignHelper& assign,
                                 VexaPluginFramework::ParamProxyMgr& proxies, bool secondDisabled) {
  SetFrame(LayoutRect(layout, 69));
  AddLabel(layout, this, 73, SectionTitleStyle(), GetNonParamLabel(titleLabel).GetText(), true);
  fUnits[0] = AddPaneAtLayoutRect(
      layout, std::make_unique<MainParamPane>(layout, readout, menus, first, assign, proxies), 74,
      this);
  fSecond = fUnits[0];
  if (secondDisabled) {
    fSecond =
        AddPaneAtLayoutRect(layout, std::make_unique<DisabledMainParamPane>(layout), 75, this);
  } else {
    fUnits[1] = AddPaneAtLayoutRect(
        layout, std::make_unique<MainParamPane>(layout, readout, menus, second, assign, proxies),
        75, this);
    fSecond = fUnits[1];
  }
}

DisabledMainParamPane::DisabledMainParamPane(InterfaceForPluginSubpane& layout) {
  SetFrame(LayoutRect(layout, 76));
  auto knob = [&](int32_t image, int rect) {
    KnobPane* k =
        AddPaneAtLayoutRect(layout,
                            std::make_unique<KnobPane>(
                                std::make_shared<IconKnobDrawer>(RequireBundleImage(image),
                                                                 kKnobFrames, kKnobDisabledOpacity),
                                std::make_shared<LinearControlScale>(0.0, 1.0)),
                            rect, this);
    k->SetValue(0.5);
    return k;
  };
  PluginSubpane* parts[4] = {
      knob(kKnobGray, 77),
      AddLabel(layout, this, 78, LabelStyle(), GetParamLabel(param::kPan).GetText(), false, 0.15f),
      knob(kSmallKnobGray, 79), knob(kSmallKnobGray, 81)};
  for (PluginSubpane* p : parts) p->SetEnabled(false);
}

}  // namespace ovrane
