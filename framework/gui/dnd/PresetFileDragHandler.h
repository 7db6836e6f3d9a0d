#pragma once
// Every editor's own drop handler: one native preset file dropped anywhere on the editor
// loads into the plug-in; while such a file is dragged over it, the editor is highlighted.
#include "core/params/ParamProxyMgr.h"
#include "gui/dnd/DragAndDrop.h"
#include "gui/pane/PluginSubpane.h"

class PresetFileDragHandler : public DragHandler {
 public:
  PresetFileDragHandler(PluginSubpane* pane, VexaPluginFramework::ParamProxyMgr* proxies)
      : fPane(pane), fProxies(proxies) {}

  void GetTypes(std::vector<WideString>& types) override;
  bool CanAccept(DnD::Drop& drop) override;
  bool Drop(DnD::Drop& drop) override;
  void DragEnter(DnD::Drop& drop) override;
  void DragMove(DnD::Drop&) override {}
  void DragLeave(DnD::Drop& drop) override;

 private:
  PluginSubpane* fPane;
  VexaPluginFramework::ParamProxyMgr* fProxies;
};
