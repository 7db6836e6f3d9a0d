#pragma once
// The fuzz's editor: one fixed panel of seven control groups in three rows on the background
// picture: Attack and Lo; Mid1, Mid2 and Hi; Tone and Output. The bypass has no control here.
#include <array>
#include <memory>

#include "ControlGroups.h"
#include "core/params/ParamProxyMgr.h"
#include "gui/bridge/PluginUIFactory.h"

class GridPane;

namespace VexaPluginFramework {
class PluginVariant;
}

namespace brakka {

class MainPane : public PluginCompoundPane, public ParamControllerOwner {
 public:
  static constexpr int kGroupCount = 7;

  MainPane(VexaPluginFramework::PluginVariant* variant, InterfaceForPluginSubpane* bridge,
           VexaPluginFramework::ParamProxyMgr* proxies);

  // In building order: Attack, Lo, Mid1, Mid2, Hi, Tone, Output.
  KnobAndReadoutPane* GetGroup(int index) const { return fGroups[size_t(index)]; }
  GridPane* GetRow(int index) const { return fRows[size_t(index)]; }

 private:
  std::array<GridPane*, 3> fRows{};
  std::array<KnobAndReadoutPane*, kGroupCount> fGroups{};
};

std::shared_ptr<VexaPluginFramework::PluginUIFactory> MakeBrakkaEditorFactory();

}  // namespace brakka
