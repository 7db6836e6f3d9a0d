#include "qz7/editor/PanelParts.h"

#include <algorithm>

#include "editvalue/EditPaneDrawer.h"
#include "gui/controls/IconPane.h"
#include "gui/controls/LabelledIconButtonDrawer.h"
#include "gui/graphics/Context.h"
#include "qz7/editor/PaneLayout.h"
#include "qz7/editor/SharedMenus.h"
#include "qz7/editor/StringCompare.h"
#include "qz7/editor/ValueControllers.h"
#include "qz7/editor/ValueText.h"
#include "qz7/parameters/ParameterMgr.h"
#include "qz7/shell/DataFolders.h"
#include "qz7/shell/kernel/SynthKernel.h"

namespace qz7 {

Text::TextDrawer::Settings MakeHeadingLabelStyle(const std::shared_ptr<Text::Style>& style) {
  Text::TextDrawer::Settings settings;
  settings.style = style;
  settings.justification = 2;
  settings.verticalAlignment = 1;
  return settings;
}

LinedStringDrawer::LinedStringDrawer(const Text::TextDrawer::Settings& settings,
                                     const CG::Color& lineColor, float lineWidth, float gap,
                                     float inset)
    : StandardCGStringDrawer(settings, false, 1.0f),
      fLineColor(lineColor),
      fLineWidth(lineWidth),
      fGap(gap),
      fInset(inset) {}

void LinedStringDrawer::Draw(CG::Context& context, bool enabled) {
  StandardCGStringDrawer::Draw(context, enabled);
  const QD::Rect& bounds = GetBounds();
  const auto width = static_cast<float>(bounds.Width());
  const float middle = static_cast<float>(bounds.Height()) / 2.0f;
  float left = width / 2.0f, right = width / 2.0f;
  if (!GetText().empty()) {
    const CG::Rect text = GetRangeBounds(0, static_cast<uint32_t>(GetText().size()));
    left = text.MinX() - fGap;
    right = text.MaxX() + fGap;
  }
  CG::ContextStateSaver saver(context);
  context.SetRGBStrokeColor(fLineColor.red, fLineColor.green, fLineColor.blue, fLineColor.alpha);
  context.SetLineWidth(fLineWidth);
  context.BeginPath();
  if (left > fInset) {
    context.MoveToPoint(fInset, middle);
    context.AddLineToPoint(left, middle);
  }
  if (right < width - fInset) {
    context.MoveToPoint(right, middle);
    context.AddLineToPoint(width - fInset, middle);
  }
  context.StrokePath();
}

std::unique_ptr<StringPane> MakeHeading(const WideString& text) {
  auto pane = std::make_unique<StringPane>(std::make_unique<LinedStringDrawer>(
      MakeHeadingLabelStyle(GetLabelStyle7White()), CG::Color{1, 1, 1, 1}, 1.0f, 3.0f, 0.0f));
  pane->SetText(text);
  return pane;
}

std::unique_ptr<StringPane> MakeVersionLabelPane(const std::shared_ptr<Text::Style>& style,
                                                 int justification) {
  Text::TextDrawer::Settings settings = MakeHeadingLabelStyle(style);
  settings.justification = justification;
  auto pane =
      std::make_unique<StringPane>(std::make_unique<StandardCGStringDrawer>(settings, false, 0.5f));
  pane->SetText(GetPluginVersionText());
  return pane;
}

const MenuGeometry& GetMenuDrawerGeometry() {
  static const MenuGeometry geometry{1, 10, 8, 54};
  return geometry;
}

const MenuGeometry& GetMixerMenuGeometry() {
  static const MenuGeometry geometry{1, 11, 8, 40};
  return geometry;
}

std::unique_ptr<MenuPane> MakeTextMenuPane(std::shared_ptr<Menu> menu,
                                           const MenuGeometry& geometry) {
  const QD::Rect box(geometry.top, geometry.left, geometry.bottom, geometry.right);
  return std::make_unique<MenuPane>(
      std::move(menu),
      std::make_unique<TextMenuDrawer>(GetTinyStyleWhite(), 0, box,
                                       std::make_shared<UpperCaseMenuItemLabeller>(1), true));
}

namespace {

class IconButton final : public IconButtonDrawer {
 public:
  IconButton(std::shared_ptr<CGIconSet> icons, int normalBase, int pressedBase, int disabledBase)
      : IconButtonDrawer(std::move(icons), normalBase, pressedBase, false) {
    fDisabledBase = disabledBase;
  }
};

}  // namespace

std::unique_ptr<ButtonDrawer> MakeIconButtonDrawer(int32_t iconSet, int normalBase, int pressedBase,
                                                   int disabledBase) {
  return std::make_unique<IconButton>(GetIconSets().Get(iconSet), normalBase, pressedBase,
                                      disabledBase);
}

std::unique_ptr<ButtonPane> MakeIconButton(int states, int32_t iconSet, int normalBase,
                                           int pressedBase, int disabledBase) {
  return std::make_unique<ButtonPane>(
      states, MakeIconButtonDrawer(iconSet, normalBase, pressedBase, disabledBase));
}

std::unique_ptr<ButtonPane> MakeLabelledButton(const WideString& text, int32_t iconSet) {
  return std::make_unique<ButtonPane>(
      2, std::make_unique<LabelledIconButtonDrawer>(
             text,
             std::make_unique<StandardCGStringDrawer>(GetTinyStyleWhite(), 2, 1, 0, 2, 0.0f, false),
             LabelledIconButtonDrawer::Insets{}, 0, 2, 0, GetIconSets().Get(iconSet), 0, 2, 0));
}

ButtonPane* AddBoundButton(PluginCompoundPane& parent, ControllerOwner& owner,
                           const ParameterTable& parameters, int32_t id,
                           std::unique_ptr<ButtonPane> button, const QD::Rect& frame,
                           const LocalizedStrings::HelpTag& tag) {
  button->SetHelpTag(&tag);
  ButtonPane* raw = AddOwned(parent, std::move(button), frame);
  if (auto* p = FindInt(parameters, id)) owner.Adopt(std::make_unique<ButtonController>(p, raw));
  return raw;
}

TypedParameter<int32_t>* FindInt(const ParameterTable& parameters, int32_t id) {
  return parameters.FindTyped<int32_t>(id);
}

EditValuePane* AddValueBox(PluginCompoundPane& parent, ControllerOwner& owner,
                           const QD::Rect& frame, int32_t wellIconSet,
                           TypedParameterInterface<float>* view,
                           const LocalizedStrings::HelpTag& tag) {
  AddOwned(parent, std::make_unique<IconPane>(GetIconSets().Get(wellIconSet), 0), frame);
  auto pane = std::make_unique<EditValuePane>(
      std::make_shared<FramelessEditPaneDrawer>(CG::Color{0, 0, 0, 0}), GetTinyStyleGreen(), 2,
      std::make_shared<DecimalValueFormater>(0, 1.0, 0));
  pane->SetHelpTag(&tag);
  EditValuePane* raw = AddOwned(parent, std::move(pane), frame);
  if (view) owner.Adopt(std::make_unique<EditValuePaneController>(view, raw));
  return raw;
}

void WriteAsOneEdit(TypedParameter<int32_t>& parameter, int32_t value) {
  parameter.BeginEdit(parameter.GetValue(), nullptr);
  parameter.SetValue(value, 0, nullptr);
  parameter.EndEdit(nullptr);
}

PluginSubpane* AddAt(PluginCompoundPane& parent, std::unique_ptr<PluginSubpane> child,
                     const QD::Rect& frame) {
  child->SetFrame(frame);
  return parent.AddChild(child);
}

BusFormatMenu::BusFormatMenu(MenuPane* menu, TypedParameter<int32_t>* number,
                             TypedParameter<int32_t>* format, const SynthKernel& kernel)
    : fMenu(menu), fNumber(number), fFormat(format), fKernel(kernel) {
  if (fNumber) fNumber->AddDependent(this);
  if (fFormat) fFormat->AddDependent(this);
  fMenu->AddDependent(this);
}

BusFormatMenu::~BusFormatMenu() {
  if (fNumber) fNumber->RemoveDependent(this);
  if (fFormat) fFormat->RemoveDependent(this);
}

std::vector<int> BusFormatMenu::PathFor(int32_t number, int32_t format) const {
  // A bus the kernel no longer counts, or one past the menu as the host's list now stands,
  // is no bus.
  if (number < 0 || number >= fKernel.GetBusCount()) return {0};
  const std::vector<int> path =
      format == 0 ? std::vector<int>{1, number} : std::vector<int>{2, number / 2};
  const Menu& menu = *fMenu->GetMenu();
  if (path[0] >= menu.Count() || !menu.GetItem(path[0])->HasSubmenu() ||
      path[1] >= menu.GetItem(path[0])->GetSubmenu()->Count())
    return {0};
  return path;
}

void BusFormatMenu::Update() {
  if (!fNumber || !fFormat) return;
  fMenu->SetSelection(PathFor(fNumber->GetValue(), fFormat->GetValue()));
  fMenu->Invalidate();
}

void BusFormatMenu::Redraw(MenuController* flat, MenuPane& flatMenu) {
  if (flat) flat->UpdateFromParameter();
  Update();
  flatMenu.Invalidate();
  fMenu->Invalidate();
}

void BusFormatMenu::ParameterChanged(ParameterBase*, int32_t) {
  if (!fWriting) Update();
}

void BusFormatMenu::SelectionChanged(MenuPane*, const std::vector<int>& path,
                                     ModifierKeys::Modifiers) {
  // Only the user's choice writes; selecting the item the properties name does not.
  if (!fWriting || !fNumber || !fFormat || path.empty()) return;
  const int a = path[0];
  const int b = path.size() > 1 ? path[1] : 0;
  if (a == 0) {
    fNumber->SetValue(-1, 0, this);
  } else if (a == 1) {
    fFormat->SetValue(0, 0, this);
    fNumber->SetValue(b, 0, this);
  } else {
    fFormat->SetValue(1, 0, this);
    fNumber->SetValue(2 * b, 0, this);
  }
}

void BusFormatMenu::BeginChange(MenuPane*, ModifierKeys::Modifiers) {
  if (!fNumber || !fFormat) return;
  fWriting = true;
  fFormat->BeginEdit(fFormat->GetValue(), this);
  fNumber->BeginEdit(fNumber->GetValue(), this);
}

void BusFormatMenu::EndChange(MenuPane*, ModifierKeys::Modifiers) {
  if (!fNumber || !fFormat) return;
  fWriting = false;
  fFormat->EndEdit(this);
  fNumber->EndEdit(this);
}

}  // namespace qz7
