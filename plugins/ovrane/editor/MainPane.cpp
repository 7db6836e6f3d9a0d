#include "MainPane.h"

#include "EditorResources.h"
#include "MainParamPane.h"
#include "ModAssign.h"
#include "ModulatorPages.h"
#include "OvraneDefinition.h"
#include "OvraneStaticData.h"
#include "OvraneStrings.h"
#include "PaneBuilding.h"
#include "ReadoutPane.h"
#include "RoutingEditor.h"
#include "core/plugin/PluginVariant.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/RadioGroup.h"
#include "gui/strings/StringDrawer.h"

namespace ovrane {

namespace {

template <size_t N>
std::shared_ptr<Menu> MenuOf(const std::array<const LocalStr*, N>& texts) {
  auto menu = std::make_shared<Menu>(0);
  for (const LocalStr* s : texts) menu->AppendItem(s->GetText());
  return menu;
}

struct SectionSpec {
  int32_t title;
  param::ModulatedIds ids;
  int rect;
};

}  // namespace

MainPane::MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* layoutIn,
                   VexaPluginFramework::ParamProxyMgr* proxiesIn) {
  InterfaceForPluginSubpane& layout = *layoutIn;
  VexaPluginFramework::ParamProxyMgr& proxies = *proxiesIn;
  const int32_t variantId = variant ? variant->GetVariantId() : kStereoVariant;

  // The menus every unit, LFO and the pattern share; item i stands for value i.
  const std::shared_ptr<Menu> metric = MenuOf(kMetricValueList);
  const std::shared_ptr<Menu> stepCounts = MenuOf(kNumStepsValueList);
  const UnitMenus unitMenus{MenuOf(kModulatorValueList), MenuOf(kMacrosValueList)};

  SetFrame(LayoutRect(layout, 0));
  AdoptSubpane(*this, std::make_unique<IconPane>(RequireBundleImage(kBackgroundImage), 0))
      ->SetFrame(GetFrame());
  AddPaneAtLayoutRect(
      layout, std::make_unique<IconPane>(RequireBundleImage(kAssignButtonsImage), 5), 114, this);
  AddPaneAtLayoutRect(layout,
                      std::make_unique<IconPane>(RequireBundleImage(kRoutingAssignmentsImage), 24),
                      119, this);
  AdoptSubpane(*this, std::make_unique<DimmingModuleBoxes>(layout, proxies))->SetFrame(GetFrame());

  ReadoutPane* readout = AddPaneAtLayoutRect(
      layout, std::make_unique<ReadoutPane>(layout, ScalarProxy(proxies, kLabelTable[0].id)), 88,
      this);
  fModAssignHelper = AddPaneAtLayoutRect(
      layout, std::make_unique<ModAssignHelper>(proxies, variantId == kMonoToStereoVariant), 0,
      this);
  fRoutingHelper = AddPaneAtLayoutRect(
      layout, std::make_unique<RoutingHelper>(proxies, *fModAssignHelper), 119, this);
  fModAssignHelper->SetRoutingHelper(fRoutingHelper);
  BuildRoutingIndicators(*this, layout, *fRoutingHelper);

  // The modulator panel: three pages behind their tabs.
  auto* panel = AddPaneAtLayoutRect(layout, std::make_unique<PluginCompoundPane>(), 1, this);
  auto* pageArea = AddPaneAtLayoutRect(layout, std::make_unique<PluginCompoundPane>(), 2, panel);
  PluginCompoundPane** pages = fPages;
  for (int p = 0; p < 3; ++p)
    pages[p] = AddPaneAtLayoutRect(layout, std::make_unique<PluginCompoundPane>(), 3, pageArea);
  fEnvelopes =
      AdoptSubpane(*pages[0], std::make_unique<EnvelopePane>(layout, *readout, *fRoutingHelper,
                                                             *fModAssignHelper, proxies));
  AdoptSubpane(*pages[1], std::make_unique<LFOPane>(layout, *readout, metric, *fRoutingHelper,
                                                    *fModAssignHelper, proxies));
  fPattern = AdoptSubpane(
      *pages[2], std::make_unique<PatternPane>(layout, *readout, metric, stepCounts,
                                               *fRoutingHelper, *fModAssignHelper, proxies));
  BuildModulatorTabs(layout, *pageArea, pages);
  AddPaneAtLayoutRect(layout, std::make_unique<MacrosPane>(layout, *readout, proxies), 54, panel);
  for (int base : {36, 40})
    fModAssignHelper->AddConnector(AddPaneAtLayoutRect(
        layout, MakeModConnectorPane(*fModAssignHelper, fRoutingHelper, *readout, base),
        base == 36 ? 123 : 124, panel));

  // The sources, then the filters and the amplifier: their knobs in this order are the
  // assignment's knobs 0 to 9.
  const SectionSpec voices[4] = {{kSubOctLabel, param::TargetIds(0), 65},
                                 {kGuitarLabel, param::TargetIds(1), 64},
                                 {kOctLabel, param::TargetIds(2), 63},
                                 {kSquareLabel, param::TargetIds(3), 62}};
  for (const SectionSpec& v : voices)
    AddPaneAtLayoutRect(layout,
                        std::make_unique<VoicePane>(layout, *readout, unitMenus, v.title, v.ids,
                                                    *fModAssignHelper, proxies),
                        v.rect, this);
  struct ModuleSpec {
    int32_t title;
    param::ModulatedIds first, second;
    int rect;
    bool secondDisabled;
  };
  const ModuleSpec modules[3] = {
      {kFilter1Label, param::TargetIds(4), param::TargetIds(5), 66, false},
      {kFilter2Label, param::TargetIds(6), param::TargetIds(7), 67, false},
      {kAmpLabel, param::TargetIds(8),
       variantId == kStereoVariant ? param::kStereoWidthIds : param::kPanIds, 68,
       variantId == kMonoVariant}};
  for (const ModuleSpec& m : modules)
    AddPaneAtLayoutRect(
        layout,
        std::make_unique<FilterOrAmpPane>(layout, *readout, unitMenus, m.title, m.first, m.second,
                                          *fModAssignHelper, proxies, m.secondDisabled),
        m.rect, this);

  AddLabel(layout, this, 85, SectionTitleStyle(), GetNonParamLabel(kOutLabel).GetText(), true);
  BuildMasterVolume(*this, *this, layout, proxies, *readout);

  // The routing window's line, sources and destinations, over the pictures.
  auto* routingLine = AddPaneAtLayoutRect(layout, std::make_unique<RoutingLinePane>(), 119, this);
  fRoutingHelper->SetLine(routingLine);
  for (int i = 0; i < kSourceCount; ++i)
    fRoutingHelper->AddSource(AddPaneAtLayoutRect(
        layout, MakeSourcePane(*fRoutingHelper, *fModAssignHelper, *readout, i, proxies), 108 + i,
        this));
  for (int d = 0; d < kDestinationCount; ++d)
    fRoutingHelper->AddDestination(
        AddPaneAtLayoutRect(layout,
                            std::make_unique<DestinationPane>(
                                *fRoutingHelper, RequireBundleImage(kAssignButtonsImage), 8),
                            115 + d, this));

  // The assignment line last, over everything.
  fModAssignHelper->SetLine(AddPaneAtLayoutRect(layout, std::make_unique<ModLinePane>(), 0, this));
}

MainPane::~MainPane() {
  fTabGroup.reset();
  fTabSwitcher.reset();
}

void MainPane::BuildModulatorTabs(InterfaceForPluginSubpane& layout, PluginCompoundPane& pageArea,
                                  PluginCompoundPane* pages[3]) {
  namespace H = LocalizedStrings::kHelpTags;
  fTabSwitcher = std::make_unique<BasicPaneSwitcher>(
      std::vector<PluginSubpane*>{pages[0], pages[1], pages[2]});
  fTabGroup = std::make_unique<RadioGroup>(&pageArea, false);
  fTabGroup->AddDependent(this);
  const LocalizedStrings::HelpTag* tags[3] = {&H::kEnvTab::Get(), &H::kLFOTab::Get(),
                                              &H::kPatternTab::Get()};
  const int32_t titles[3] = {kEnvTabLabel, kLFOTabLabel, kPatternTabLabel};
  const CG::Color colours[3] = {kEnvelopeTabColor, kLFOTabColor, kPatternColor};
  for (int n = 0; n < 3; ++n) {
    std::unique_ptr<ButtonDrawer> drawer =
        std::make_unique<IconButtonDrawer>(RequireBundleImage(kTabsImage), 2 * n, 2 * n, false);
    fTabGroup->AddButton(drawer, LayoutRect(layout, 4 + 2 * n), tags[n]);
  }
  for (int n = 0; n < 3; ++n)
    AddLabel(layout, &pageArea, 5 + 2 * n, LabelStyleIn(14, colours[n]),
             GetNonParamLabel(titles[n]).GetText());
  fTabGroup->SetValue(0);
  fTabSwitcher->Show(0);
}

void MainPane::ValueChanged(ScalarProvider* control, ModifierKeys::Modifiers) {
  if (control == fTabGroup.get() && fTabSwitcher)
    fTabSwitcher->Show(static_cast<int32_t>(fTabGroup->GetValue()));
}

bool MainPane::MouseUp(const QD::Point& p, Modifiers modifiers) {
  if (EndDrags(fRoutingHelper, fModAssignHelper, p + GetRootOffset())) return true;
  return PluginCompoundPane::MouseUp(p, modifiers);
}

void MainPane::SelfPointerMove(const QD::Point& p, bool buttonDown) {
  TrackDrags(fRoutingHelper, fModAssignHelper, p + GetRootOffset(), buttonDown);
}

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeOvraneEditorFactory() {
  return std::make_shared<VexaPluginFramework::PluginSubpaneUIFactory>(
      std::make_shared<VexaPluginFramework::TypedPluginSubpaneFactory<MainPane>>());
}

}  // namespace ovrane
