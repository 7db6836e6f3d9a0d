#pragma once
// The two process-wide menus of host buses that the side-chain controls show: the bus menu
// ("none" and each bus) and the side-chain menu ("none", "mono" and "stereo" with the buses
// and the bus pairs as submenus). Created empty on first use, kept for the process.
#include <cstdint>
#include <memory>

#include "core/strings/LocalStr.h"
#include "gui/menumodel/Menu.h"

namespace LocalizedStrings {
#define QZ7_SidechainLabels(S) \
  S(kNoSidechain, "none")      \
  S(kMono, "mono")             \
  S(kStereo, "stereo")
VEXA_LOCAL_INDEXED_TABLE(kSidechainLabels, "Sidechain Labels", QZ7_SidechainLabels)
}  // namespace LocalizedStrings

namespace qz7 {

const std::shared_ptr<Menu>& GetBusMenu();
const std::shared_ptr<Menu>& GetBusMenu2();

// Refills both menus from the host's buses.
void RebuildBusMenus(uint64_t hostHandle);

}  // namespace qz7
