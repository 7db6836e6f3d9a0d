#pragma once
// The platform-independent description of a pop-up menu: an ordered list of items (text,
// tag, enabled, checked, separator, an optional text style and an optional submenu).
// Items belong to their menu; menus are shared.
#include <memory>
#include <vector>

#include "gui/text/TextStyle.h"
#include "win/WideString.h"

class Menu;

class MenuItem {
 public:
  MenuItem();  // a separator: empty name, tag -1, disabled
  MenuItem(WideString name, int tag);
  virtual ~MenuItem() = default;

  const WideString& GetName() const { return fName; }
  WideString GetLabel() const { return fLabel.empty() ? fName : fLabel; }
  void SetLabel(WideString label) { fLabel = std::move(label); }
  int GetTag() const { return fTag; }
  bool HasSubmenu() const { return fSubmenu != nullptr; }
  const std::shared_ptr<Menu>& GetSubmenu() const { return fSubmenu; }
  // Answers the submenu it replaces.
  std::shared_ptr<Menu> SetSubmenu(std::shared_ptr<Menu> submenu) {
    std::swap(fSubmenu, submenu);
    return submenu;
  }
  const std::shared_ptr<Text::Style>& GetStyle() const { return fStyle; }
  void SetStyle(std::shared_ptr<Text::Style> style) { fStyle = std::move(style); }
  bool IsEnabled() const { return fEnabled; }
  void SetEnabled(bool on) { fEnabled = on; }
  bool IsSeparator() const { return fSeparator; }
  bool IsChecked() const { return fChecked; }
  void SetChecked(bool on) { fChecked = on; }

 private:
  WideString fName;
  WideString fLabel;
  std::shared_ptr<Menu> fSubmenu;
  int fTag = -1;
  std::shared_ptr<Text::Style> fStyle;
  bool fEnabled = true;
  bool fSeparator = false;
  bool fChecked = false;
};

// Hooks to fill a menu lazily, just before it is shown.
class MenuFiller {
 public:
  virtual void Fill(Menu& menu, const std::vector<int>& path) = 0;
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual bool RefillEachTime() = 0;
  virtual void TrackingBegins() = 0;
  virtual void TrackingEnded() = 0;
  virtual ~MenuFiller() = default;
};

class NoOpMenuFiller : public MenuFiller {
 public:
  void Fill(Menu&, const std::vector<int>&) override {}
  void Reserved2() override {}
  void Reserved3() override {}
  bool RefillEachTime() override { return false; }
  void TrackingBegins() override {}
  void TrackingEnded() override {}
};

class Menu {
 public:
  explicit Menu(int id = 0);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  virtual ~Menu();

  virtual void AppendSeparator();
  virtual void InsertSeparator(int index);
  virtual void AppendItem(const WideString& name);
  virtual MenuItem* Append(std::unique_ptr<MenuItem>& item);
  virtual void AppendItem(const WideString& name, int tag);
  virtual void AppendItems(const std::vector<WideString>& names);
  virtual void InsertItem(int index, const WideString& name);
  // The index is clamped to 0..count; the menu takes the item.
  virtual MenuItem* Insert(int index, std::unique_ptr<MenuItem>& item);
  virtual void InsertItem(int index, const WideString& name, int tag);
  // Both check the index like the other indexed operations.
  virtual std::unique_ptr<MenuItem> Remove(int index);
  virtual void Delete(int index);
  virtual void Clear();
  virtual int Count() const { return static_cast<int>(fItems.size()); }
  virtual bool IsEmpty() const { return fItems.empty(); }
  virtual void SetEnabled(bool on) { fEnabled = on ? 1 : 0; }
  virtual bool IsEnabled() const { return fEnabled != 0; }
  virtual void SetItemEnabled(int index, bool on);
  virtual bool IsItemEnabled(int index) const;
  virtual void SetItemChecked(int index, bool on);
  virtual void SetItemStyle(int index, std::shared_ptr<Text::Style> style);

  const std::shared_ptr<MenuFiller>& GetFiller() const { return fFiller; }
  void SetFiller(std::shared_ptr<MenuFiller> filler) { fFiller = std::move(filler); }
  int GetId() const { return fId; }
  // These throw std::out_of_range "invalid vector<T> subscript" for a bad index.
  MenuItem* GetItem(int index) const;
  WideString GetItemName(int index) const;
  std::shared_ptr<Text::Style> GetItemStyle(int index) const;
  bool ItemHasSubmenu(int index) const;
  Menu* GetSubmenu(int index) const;
  void SetSubmenu(int index, std::shared_ptr<Menu> submenu);
  bool HasNoSubmenus() const;
  // Null for an empty path or a step into an item without a submenu.
  MenuItem* GetItemAtPath(const std::vector<int>& path) const;

 private:
  size_t Checked(int index) const;
  std::shared_ptr<MenuFiller> fFiller;
  int fId;
  std::vector<std::unique_ptr<MenuItem>> fItems;
  int fEnabled = 1;
};

class MenuItemLabeller {
 public:
  virtual ~MenuItemLabeller() = default;
  virtual WideString Label(const MenuItem& item) const = 0;
};

class StandardMenuItemLabeller : public MenuItemLabeller {
 public:
  explicit StandardMenuItemLabeller(int useLabel = 1) : fUseLabel(useLabel) {}
  WideString Label(const MenuItem& item) const override {
    return fUseLabel ? item.GetLabel() : item.GetName();
  }

 private:
  int fUseLabel;
};
