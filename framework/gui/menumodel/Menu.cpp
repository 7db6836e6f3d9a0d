#include "gui/menumodel/Menu.h"

#include <algorithm>
#include <stdexcept>

MenuItem::MenuItem() : fEnabled(false), fSeparator(true) {}

MenuItem::MenuItem(WideString name, int tag) : fName(std::move(name)), fTag(tag) {}

Menu::Menu(int id) : fFiller(std::make_shared<NoOpMenuFiller>()), fId(id) {}

Menu::~Menu() {
  fItems.clear();
  fFiller.reset();
}

size_t Menu::Checked(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= fItems.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return static_cast<size_t>(index);
}

void Menu::AppendSeparator() { InsertSeparator(Count()); }

void Menu::InsertSeparator(int index) {
  std::unique_ptr<MenuItem> item = std::make_unique<MenuItem>();
  Insert(index, item);
}

void Menu::AppendItem(const WideString& name) { AppendItem(name, -1); }

MenuItem* Menu::Append(std::unique_ptr<MenuItem>& item) { return Insert(Count(), item); }

void Menu::AppendItem(const WideString& name, int tag) {
  std::unique_ptr<MenuItem> item = std::make_unique<MenuItem>(name, tag);
  Append(item);
}

void Menu::AppendItems(const std::vector<WideString>& names) {
  for (const WideString& n : names) AppendItem(n, -1);
}

void Menu::InsertItem(int index, const WideString& name) { InsertItem(index, name, -1); }

MenuItem* Menu::Insert(int index, std::unique_ptr<MenuItem>& item) {
  if (!item) return nullptr;
  const int at = std::clamp(index, 0, Count());
  fItems.push_back(std::move(item));
  // Rotated into place so the other items keep their order.
  std::rotate(fItems.begin() + at, fItems.end() - 1, fItems.end());
  return fItems[static_cast<size_t>(at)].get();
}

void Menu::InsertItem(int index, const WideString& name, int tag) {
  std::unique_ptr<MenuItem> item = std::make_unique<MenuItem>(name, tag);
  Insert(index, item);
}

std::unique_ptr<MenuItem> Menu::Remove(int index) {
  const size_t i = Checked(index);
  std::unique_ptr<MenuItem> item = std::move(fItems[i]);
  fItems.erase(fItems.begin() + static_cast<std::ptrdiff_t>(i));
  return item;
}

void Menu::Delete(int index) { Remove(index); }

void Menu::Clear() { fItems.clear(); }

void Menu::SetItemEnabled(int index, bool on) { fItems[Checked(index)]->SetEnabled(on); }
bool Menu::IsItemEnabled(int index) const { return fItems[Checked(index)]->IsEnabled(); }
void Menu::SetItemChecked(int index, bool on) { fItems[Checked(index)]->SetChecked(on); }
void Menu::SetItemStyle(int index, std::shared_ptr<Text::Style> style) {
  fItems[Checked(index)]->SetStyle(std::move(style));
}

MenuItem* Menu::GetItem(int index) const { return fItems[Checked(index)].get(); }
WideString Menu::GetItemName(int index) const { return fItems[Checked(index)]->GetName(); }
std::shared_ptr<Text::Style> Menu::GetItemStyle(int index) const {
  return fItems[Checked(index)]->GetStyle();
}
bool Menu::ItemHasSubmenu(int index) const { return fItems[Checked(index)]->HasSubmenu(); }
Menu* Menu::GetSubmenu(int index) const { return fItems[Checked(index)]->GetSubmenu().get(); }
void Menu::SetSubmenu(int index, std::shared_ptr<Menu> submenu) {
  fItems[Checked(index)]->SetSubmenu(std::move(submenu));
}

bool Menu::HasNoSubmenus() const {
  return std::none_of(fItems.begin(), fItems.end(), [](const auto& i) { return i->HasSubmenu(); });
}

MenuItem* Menu::GetItemAtPath(const std::vector<int>& path) const {
  if (path.empty()) return nullptr;
  const Menu* menu = this;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    MenuItem* item = menu->GetItem(path[i]);
    if (!item->HasSubmenu()) return nullptr;
    menu = item->GetSubmenu().get();
  }
  return menu->GetItem(path.back());
}
