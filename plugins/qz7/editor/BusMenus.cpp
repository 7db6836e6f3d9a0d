#include "qz7/editor/BusMenus.h"

#include "qz7/shell/HostQueries.h"

namespace qz7 {

const std::shared_ptr<Menu>& GetBusMenu() {
  static const std::shared_ptr<Menu> menu = std::make_shared<Menu>();
  return menu;
}

const std::shared_ptr<Menu>& GetBusMenu2() {
  static const std::shared_ptr<Menu> menu = std::make_shared<Menu>();
  return menu;
}

void RebuildBusMenus(uint64_t hostHandle) {
  namespace L = LocalizedStrings::kSidechainLabels;
  const int32_t count = CountBuses(hostHandle);
  Menu& buses = *GetBusMenu();
  buses.Clear();
  buses.AppendItem(L::kNoSidechain::Get().GetText(), -1);
  auto mono = std::make_shared<Menu>();
  auto stereo = std::make_shared<Menu>();
  for (int32_t i = 0; i < count; ++i) {
    const WideString name = GetBusName(hostHandle, i, 0);
    buses.AppendItem(name, -1);
    mono->AppendItem(name, -1);
    if (i % 2 == 0) stereo->AppendItem(GetBusName(hostHandle, i, 1), -1);
  }
  Menu& sidechain = *GetBusMenu2();
  sidechain.Clear();
  sidechain.AppendItem(L::kNoSidechain::Get().GetText(), -1);
  sidechain.AppendItem(L::kMono::Get().GetText(), -1);
  sidechain.AppendItem(L::kStereo::Get().GetText(), -1);
  sidechain.SetSubmenu(1, mono);
  sidechain.SetSubmenu(2, stereo);
}

}  // namespace qz7
