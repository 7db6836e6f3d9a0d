#pragma once
// The pop-up menu control: shows the current item of a Menu, opens the menu on a click,
// steps through it with the wheel, and reports choices to its listeners and, as a value
// control (the index in the top menu), to its dependents. Its look comes from a
// MenuDrawer; TextMenuDrawer draws the current item's label.
#include <memory>
#include <vector>

#include "gui/controllers/ScalarProvider.h"
#include "gui/geometry/QDRect.h"
#include "gui/menumodel/Menu.h"
#include "gui/menumodel/Popup.h"
#include "gui/pane/PluginSubpane.h"
#include "gui/text/TextDrawer.h"

class MenuPane;

class MenuPaneListener : public virtual EZDependent {
 public:
  virtual void SelectionChanged(MenuPane*, const std::vector<int>& selection,
                                ModifierKeys::Modifiers) {
    (void)selection;
  }
  // A click opens the menu or a wheel gesture starts.
  virtual void BeginChange(MenuPane*, ModifierKeys::Modifiers) {}
  virtual void EndChange(MenuPane*, ModifierKeys::Modifiers) {}
};

class MenuDrawer {
 public:
  virtual ~MenuDrawer() = default;
  virtual void Invalidate() = 0;  // the item or the frame changed
  virtual void Draw(CG::Context& context, MenuPane& pane) = 0;
};

class MenuPane : public PluginSubpane, public ScalarProvider {
 public:
  // Takes the drawer out of the caller's pointer.
  MenuPane(std::shared_ptr<Menu> menu, std::unique_ptr<MenuDrawer>& drawer);
  MenuPane(std::shared_ptr<Menu> menu, std::unique_ptr<MenuDrawer>&& drawer)
      : MenuPane(std::move(menu), drawer) {}
  ~MenuPane() override;

  virtual void ExtraHook() {}
  virtual WideString GetSelectedItemName();
  virtual std::shared_ptr<Text::Style> GetSelectedItemStyle();
  virtual QD::Point GetPopupLocation();
  virtual void PreparePopup() {}
  virtual void NotifySelectionChanged();
  virtual bool ShouldNotifyUnchanged(const std::vector<int>& path);
  virtual void BeforePopup(Popup*) {}
  virtual void AfterPopup(Popup*) {}

  void FrameChanged(const QD::Rect& frame) override;
  bool WantsWheel(const QD::Point& p, bool vertical, Modifiers modifiers) override;
  void WheelGestureBegin(Modifiers modifiers) override;
  void WheelStep(const QD::Point& p, int delta, bool vertical, Modifiers modifiers) override;
  void WheelGestureEnd() override;
  void Draw(CG::Context& context, const QD::Rect& area) override;
  bool SelfMouseDown(const QD::Point& p, Modifiers modifiers) override;

  void PopupOpening(Popup* popup) override;
  void PopupClosed(Popup* popup, const std::vector<int>& path) override;
  void PopupDone(Popup* popup) override;

  double GetValue() const override;
  void SetValue(double value) override;
  void SetRange(double, double) override {}
  void SetDefault(double) override {}
  void EnableDefault(bool) override {}

  // Takes the drawer; nothing is redrawn.
  void SetDrawer(std::unique_ptr<MenuDrawer>& drawer);
  // A path that does not name an item of the menu tree clears the selection.
  void SetSelection(const std::vector<int>& path);
  void SetSelectionPath(const std::vector<int>& path);
  // SetSelection of one item, and of one entry of an item's submenu.
  void SelectIndex(int item) { SetSelection({item}); }
  void SelectSubIndex(int item, int subItem) { SetSelection({item, subItem}); }
  const std::vector<int>& GetSelection() const { return fSelection; }
  MenuItem* GetSelectedItem();
  const std::shared_ptr<Menu>& GetMenu() const { return fMenu; }
  Popup* GetPopup() const { return fPopup.get(); }
  MenuDrawer* GetDrawer() const { return fDrawer.get(); }

 protected:
  bool fTracksSelection = true;
  bool fNotifyRepeats = false;

 private:
  std::unique_ptr<MenuDrawer> fDrawer;
  std::shared_ptr<Menu> fMenu;
  std::unique_ptr<Popup> fPopup;
  std::vector<int> fSelection{0};
  Menu* fCurrentMenu;
  Modifiers fModifiers;
};

class TextMenuDrawer : public MenuDrawer {
 public:
  // `textBox` is in the pane's frame coordinates (y down).
  TextMenuDrawer(std::shared_ptr<Text::Style> style, int justification, const QD::Rect& textBox,
                 std::shared_ptr<MenuItemLabeller> labeller, bool alternateMetrics);

  void SetWordWrap(bool wrap) { fText->SetWrap(wrap); }
  void Invalidate() override { fDirty = true; }
  void Draw(CG::Context& context, MenuPane& pane) override;
  Text::TextDrawer& GetTextDrawer() { return *fText; }

 private:
  std::unique_ptr<Text::TextDrawer> fText;
  QD::Rect fTextBox;
  std::shared_ptr<MenuItemLabeller> fLabeller;
  bool fDirty = true;
};
