#include "TikkatFrameRatePanes.h"

#include "TikkatDefinition.h"
#include "TikkatLayout.h"
#include "TikkatPaneSupport.h"
#include "gui/controls/CheckboxDrawer.h"
#include "gui/controls/IconPane.h"

namespace Tikkat {

using namespace TikkatLayout;
using VexaPluginFrameworkGUI::ScalarParamController;

namespace {

// Format indices of the menu's items, then of the submenu's.
constexpr int32_t kMenuFormats[] = {1, 2, 3, 5, 4, 6};
constexpr int32_t kSubmenuFormats[] = {7, 9, 8};
constexpr int32_t kNoCommand = -1;

}  // namespace

std::unique_ptr<ButtonPane> MakeTikkatCheckbox(const WideString& label) {
  std::shared_ptr<CGIconSet> box = GetIconSet(kCheckboxImage);
  const int32_t w = box ? static_cast<int32_t>(box->CellWidth()) : 0;
  const int32_t h = box ? static_cast<int32_t>(box->CellHeight()) : 0;
  std::unique_ptr<ButtonDrawer> drawer = std::make_unique<CheckboxDrawer>(
      label,
      std::make_unique<StandardCGStringDrawer>(MakeTikkatLabelStyle(kTextSize, kTikkatGrey, 1),
                                               true, 0.5f),
      CheckboxDrawer::kLabelLeft, 4, box, w, h, 0, 0, 0);
  return std::make_unique<ButtonPane>(2, drawer);
}

TikkatFrameRateMenuPane::TikkatFrameRateMenuPane(InterfaceForPluginSubpane* layoutPointer,
                                                 VexaPluginFramework::ParamProxyMgr* proxyPointer) {
  static constexpr char kWho[] = "TikkatFrameRateMenuPane";
  InterfaceForPluginSubpane& layout = RequireLayout(layoutPointer, kWho);
  VexaPluginFramework::ParamProxyMgr& proxies = RequireProxies(proxyPointer, kWho);

  std::shared_ptr<CGIconSet> background = GetIconSet(kMenuBackgroundImage);
  auto menu = std::make_shared<Menu>();
  for (int32_t index : kMenuFormats)
    menu->AppendItem(TikkatFormatName(index).GetText(), kNoCommand);
  menu->AppendItem(LocalizedStrings::kFormats::kNonstandard::Get().GetText(), kNoCommand);
  auto submenu = std::make_shared<Menu>();
  for (int32_t index : kSubmenuFormats)
    submenu->AppendItem(TikkatFormatName(index).GetText(), kNoCommand);
  menu->GetItem(kSubmenuItem)->SetSubmenu(submenu);

  layout.AddPaneAtLayoutRect(std::make_unique<IconPane>(background, 0), kRectSet, kMenuRect, this);
  const QD::Rect textRect = layout.GetLayoutRect(kRectSet, kMenuTextRect);

  auto text = std::make_unique<StringPane>(std::make_unique<StandardCGStringDrawer>(
      MakeTikkatTextStyle(kTextSize, kTikkatAmber), 2, 1, 0, 0, 0.0f, true));
  fText = AddAt(*this, layout, std::move(text), kMenuTextRect);
  fText->SetEnabled(false);

  std::unique_ptr<MenuDrawer> drawer =
      std::make_unique<TextMenuDrawer>(MakeTikkatTextStyle(kTextSize, kTikkatAmber), 2, textRect,
                                       std::make_shared<StandardMenuItemLabeller>(1), false);
  fMenu = AddAt(*this, layout, std::make_unique<MenuPane>(menu, drawer), kMenuRect);

  fRate = ScalarProxy(proxies, kFrameRateId);
  Listen(fRate);
  Dependent::Listen(fMenu);
  fSource = ScalarProxy(proxies, kFrameRateSourceId);
  Listen(fSource);
  Update();
}

void TikkatFrameRateMenuPane::Update() {
  const int32_t v = static_cast<int32_t>(fRate->GetValue());
  if (v < kSubmenuItem)
    fMenu->SelectIndex(v);
  else
    fMenu->SelectSubIndex(kSubmenuItem, v - kSubmenuItem);
  const bool host = fSource->GetValue() == static_cast<double>(kSourceHost);
  fText->SetVisible(host);
  fMenu->SetVisible(!host);
}

void TikkatFrameRateMenuPane::SetHostFormatText(const TikkatParams::Settings::GUIData& data) {
  fText->SetText(TikkatFormatName(data.fHostFormatIndex).GetText());
}

void TikkatFrameRateMenuPane::ValueChanged(const VexaPluginFramework::ParamProxy*) { Update(); }

void TikkatFrameRateMenuPane::SelectionChanged(MenuPane*, const std::vector<int>& path,
                                               ModifierKeys::Modifiers) {
  if (path.empty()) return;
  const int value = path.size() == 2 ? path[1] + kSubmenuItem : path[0];
  fRate->SetValue(value, nullptr);
}

TikkatSyncPane::TikkatSyncPane(InterfaceForPluginSubpane* layoutPointer,
                               VexaPluginFramework::ParamProxyMgr* proxyPointer) {
  static constexpr char kWho[] = "TikkatSyncPane";
  InterfaceForPluginSubpane& layout = RequireLayout(layoutPointer, kWho);
  VexaPluginFramework::ParamProxyMgr& proxies = RequireProxies(proxyPointer, kWho);
  const QD::Rect r = layout.GetLayoutRect(kRectSet, kSyncPaneRect);
  std::unique_ptr<PluginSubpane> box =
      MakeTikkatCheckbox(LocalizedStrings::kLabels::kSync::Get().GetText());
  box->SetFrame(QD::Rect(0, 0, r.Height(), r.Width()));
  auto* button = static_cast<ButtonPane*>(AddChild(box));
  Adopt(std::make_unique<ScalarParamController>(ScalarProxy(proxies, kFrameRateSourceId), button));
}

}  // namespace Tikkat
