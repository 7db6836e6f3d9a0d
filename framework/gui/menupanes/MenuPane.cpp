#include "gui/menupanes/MenuPane.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "gui/event/EventUtils.h"

namespace {

// Delivers to every dependent whatever one of them throws; the first exception goes on once
// all have heard.
template <class F>
class EveryoneHears final : public ProviderMessenger {
 public:
  explicit EveryoneHears(F deliver) : fDeliver(std::move(deliver)) {}
  void Deliver(Dependent* dependent) override {
    try {
      fDeliver(dependent);
    } catch (...) {
      if (!fFirst) fFirst = std::current_exception();
    }
  }
  std::exception_ptr First() const { return fFirst; }

 private:
  F fDeliver;
  std::exception_ptr fFirst;
};

}  // namespace

MenuPane::MenuPane(std::shared_ptr<Menu> menu, std::unique_ptr<MenuDrawer>& drawer)
    : fDrawer(std::move(drawer)),
      fMenu(std::move(menu)),
      fPopup(std::make_unique<Popup>(fMenu)),
      fCurrentMenu(fMenu.get()) {
  Listen(fPopup.get());
  if (fDrawer) fDrawer->Invalidate();
}

MenuPane::~MenuPane() {
  StopListening(fPopup.get());
  fPopup.reset();
}

WideString MenuPane::GetSelectedItemName() {
  if (!fCurrentMenu || fSelection.empty()) return {};
  return fCurrentMenu->GetItemName(fSelection.back());
}

std::shared_ptr<Text::Style> MenuPane::GetSelectedItemStyle() {
  if (!fCurrentMenu || fSelection.empty()) return {};
  return fCurrentMenu->GetItemStyle(fSelection.back());
}

QD::Point MenuPane::GetPopupLocation() {
  const QD::Rect& f = GetFrame();
  return QD::Point(static_cast<int16_t>(f.top + 1), static_cast<int16_t>(f.left + 1));
}

// A listener that fails must not keep the others (a bound parameter among them) from hearing
// the choice.
void MenuPane::NotifySelectionChanged() {
  const std::vector<int> selection = fSelection;
  const Modifiers modifiers = fModifiers;
  EveryoneHears listeners([&](Dependent* d) {
    if (auto* l = dynamic_cast<MenuPaneListener*>(d))
      l->SelectionChanged(this, selection, modifiers);
  });
  Broadcast(listeners);
  EveryoneHears dependents([&](Dependent* d) {
    if (auto* s = dynamic_cast<ScalarDependent*>(d))
      s->ValueChanged(static_cast<ScalarProvider*>(this), modifiers);
  });
  Broadcast(dependents);
  if (std::exception_ptr first = listeners.First() ? listeners.First() : dependents.First())
    std::rethrow_exception(first);
}

bool MenuPane::ShouldNotifyUnchanged(const std::vector<int>& path) {
  return !fTracksSelection || fNotifyRepeats || path != fSelection;
}

void MenuPane::SetDrawer(std::unique_ptr<MenuDrawer>& drawer) {
  if (drawer.get() == fDrawer.get()) return;
  fDrawer = std::move(drawer);
}

void MenuPane::SetSelection(const std::vector<int>& path) {
  // Every index must name an item of the menu at its level, and every index but the last an
  // item with a submenu.
  bool valid = !path.empty() && fMenu;
  const Menu* menu = fMenu.get();
  for (size_t i = 0; valid && i < path.size(); ++i) {
    const int index = path[i];
    if (!menu || index < 0 || index >= menu->Count()) {
      valid = false;
      break;
    }
    if (i + 1 < path.size()) menu = menu->ItemHasSubmenu(index) ? menu->GetSubmenu(index) : nullptr;
  }
  SetSelectionPath(valid ? path : std::vector<int>());
}

void MenuPane::SetSelectionPath(const std::vector<int>& path) {
  const bool same = path == fSelection;
  if (!same) {
    fSelection = path;
    Menu* menu = fMenu.get();
    for (size_t i = 0; menu && i + 1 < path.size(); ++i) {
      const int index = path[i];
      menu = (index >= 0 && index < menu->Count() && menu->ItemHasSubmenu(index))
                 ? menu->GetSubmenu(index)
                 : nullptr;
    }
    fCurrentMenu = menu;
  }
  // The pane shows the new choice also when a listener failed to take it.
  std::exception_ptr failed;
  try {
    if (!same || ShouldNotifyUnchanged(path)) NotifySelectionChanged();
  } catch (...) {
    failed = std::current_exception();
  }
  if (fDrawer) fDrawer->Invalidate();
  if (!same) Invalidate();
  if (failed) std::rethrow_exception(failed);
}

MenuItem* MenuPane::GetSelectedItem() {
  if (!fCurrentMenu || fSelection.empty() || !fMenu || fMenu->IsEmpty()) return nullptr;
  return fCurrentMenu->GetItem(fSelection.back());
}

double MenuPane::GetValue() const { return fSelection.empty() ? -1.0 : fSelection.front(); }

void MenuPane::SetValue(double value) {
  const double t = std::trunc(value);
  const int index = std::isfinite(t) && std::fabs(t) < 2147483647.0 ? static_cast<int>(t) : -1;
  SetSelection({index});
}

void MenuPane::FrameChanged(const QD::Rect&) {
  if (fDrawer) fDrawer->Invalidate();
}

// A disabled menu pane is inert: the wheel passes it by, as its clicks open nothing.
bool MenuPane::WantsWheel(const QD::Point&, bool vertical, Modifiers) {
  return IsEnabled() && vertical && fTracksSelection && fMenu && !fMenu->IsEmpty() &&
         fMenu->HasNoSubmenus();
}

void MenuPane::WheelGestureBegin(Modifiers modifiers) {
  BroadcastMessage(&MenuPaneListener::BeginChange, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
}

void MenuPane::WheelStep(const QD::Point&, int delta, bool, Modifiers modifiers) {
  fModifiers = modifiers;
  // With nothing selected the count starts before the first item.
  const int first = fSelection.empty() ? -1 : fSelection.front();
  int index = delta > 0 ? first + 1 : first - 1;
  index = std::clamp(index, 0, std::max(fMenu->Count() - 1, 0));
  SetSelection({index});
}

void MenuPane::WheelGestureEnd() {
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), Modifiers());
  BroadcastMessage(&MenuPaneListener::EndChange, this, Modifiers());
}

void MenuPane::Draw(CG::Context& context, const QD::Rect&) {
  if (fDrawer) fDrawer->Draw(context, *this);
}

bool MenuPane::SelfMouseDown(const QD::Point& p, Modifiers modifiers) {
  if (GetEnabledState() != 1) return true;
  fModifiers = modifiers;
  EventUtils::BeginMouseTracking();
  struct Restore {
    MenuPane* pane;
    ~Restore() {
      pane->fModifiers = Modifiers();
      EventUtils::EndMouseTracking();
    }
  } restore{this};
  BroadcastMessage(&MenuPaneListener::BeginChange, this, modifiers);
  BroadcastMessage(&ScalarDependent::BeginChange, static_cast<ScalarProvider*>(this), modifiers);
  const QD::Point location = GetPopupLocation();
  bool shown;
  if (fTracksSelection) {
    shown = fPopup->Show(*this, QD::Point(static_cast<int16_t>(p.v - 8), location.h), fSelection);
  } else {
    shown = fPopup->Show(*this, location, {});
  }
  BroadcastMessage(&ScalarDependent::EndChange, static_cast<ScalarProvider*>(this), modifiers);
  BroadcastMessage(&MenuPaneListener::EndChange, this, modifiers);
  return shown;
}

void MenuPane::PopupOpening(Popup* popup) {
  if (popup != fPopup.get()) return;
  BeforePopup(popup);
  PreparePopup();
}

void MenuPane::PopupClosed(Popup* popup, const std::vector<int>& path) {
  if (popup != fPopup.get()) {
    PluginSubpane::PopupClosed(popup, path);
    return;
  }
  SetSelectionPath(path);
}

void MenuPane::PopupDone(Popup* popup) {
  if (popup == fPopup.get()) AfterPopup(popup);
}

TextMenuDrawer::TextMenuDrawer(std::shared_ptr<Text::Style> style, int justification,
                               const QD::Rect& textBox, std::shared_ptr<MenuItemLabeller> labeller,
                               bool alternateMetrics)
    : fText(Text::TextDrawer::CreateWithStyle(std::move(style))),
      fTextBox(textBox),
      fLabeller(std::move(labeller)) {
  fText->SetJustification(justification);
  fText->SetVerticalAlignment(1);
  fText->SetTruncation(3);
  if (alternateMetrics) fText->SetMetricsMode(2);
}

void TextMenuDrawer::Draw(CG::Context& context, MenuPane& pane) {
  MenuItem* item = pane.GetSelectedItem();
  if (!item) return;
  if (fDirty) {
    const std::shared_ptr<Text::Style>& itemStyle = item->GetStyle();
    std::shared_ptr<Text::Style> current = fText->GetStyle();
    if (itemStyle && current &&
        (itemStyle->GetWeight() != current->GetWeight() ||
         itemStyle->GetStretch() != current->GetStretch() ||
         itemStyle->GetSlant() != current->GetSlant())) {
      auto merged = std::make_shared<Text::Style>(*current);
      merged->SetWeight(itemStyle->GetWeight());
      merged->SetStretch(itemStyle->GetStretch());
      merged->SetSlant(itemStyle->GetSlant());
      fText->SetStyle(merged);
    }
    fDirty = false;
    fText->SetText(fLabeller ? fLabeller->Label(*item) : item->GetName());
    fText->SetWidth(fTextBox.Width());
    fText->SetHeight(fTextBox.Height());
  }
  CG::ContextStateSaver saver(context);
  context.TranslateCTM(fTextBox.left,
                       static_cast<float>(pane.GetFrame().Height() - fTextBox.bottom));
  if (!pane.IsEnabledAndUsable()) context.SetAlpha(0.5f);
  fText->Draw(context);
}
