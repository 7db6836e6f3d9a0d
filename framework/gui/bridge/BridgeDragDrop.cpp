// The bridge as the window's drop target and as the source of drags its panes start.
#include "gui/bridge/VPG_HWNDBridge.h"
#include "gui/pasteboard/PasteboardWin.h"
#include "win/DragDrop.h"
#include "win/Types.h"

using namespace win;

QD::Point VPG_HWNDBridge::ScreenToDips(POINTL point) {
  const QD::Point origin = GetGlobalOffset();  // the window's screen top-left
  return PixelsToDips(CG::Point(float(point.x - origin.h), float(point.y - origin.v))).ToQDPoint();
}

HRESULT VPG_HWNDBridge::DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  try {
    fCurrentDrop = std::make_unique<DnD::WinDrop>(data);
    *effect = PluginCompoundPane::CanAcceptDrag(*fCurrentDrop) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    PluginCompoundPane::DragEnter(*fCurrentDrop, ScreenToDips(point));
    return S_OK;
  } catch (...) {
    *effect = DROPEFFECT_NONE;
    fCurrentDrop.reset();
    return E_UNEXPECTED;
  }
}

HRESULT VPG_HWNDBridge::DragOver(DWORD, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  try {
    if (fCurrentDrop) PluginCompoundPane::DragMove(*fCurrentDrop, ScreenToDips(point));
    *effect = DROPEFFECT_COPY;  // whatever the panes think; the drop decides
    return S_OK;
  } catch (...) {
    *effect = DROPEFFECT_NONE;
    fCurrentDrop.reset();
    return E_UNEXPECTED;
  }
}

HRESULT VPG_HWNDBridge::DragLeave() {
  std::unique_ptr<DnD::WinDrop> drop = std::move(fCurrentDrop);
  try {
    if (drop) PluginCompoundPane::DragLeave(*drop);
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT VPG_HWNDBridge::Drop(IDataObject*, DWORD, POINTL point, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  // The proxies made at the enter serve the drop; the data object is not read again.
  std::unique_ptr<DnD::WinDrop> drop = std::move(fCurrentDrop);
  try {
    const bool taken = drop && PluginCompoundPane::Drop(*drop, ScreenToDips(point));
    *effect = taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (taken) NoteActivity();
    return S_OK;
  } catch (...) {
    *effect = DROPEFFECT_NONE;
    return E_UNEXPECTED;
  }
}

HRESULT VPG_HWNDBridge::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed) return DRAGDROP_S_CANCEL;
  return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
}

HRESULT VPG_HWNDBridge::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

bool VPG_HWNDBridge::InitiateDrag(DnD::Drag& drag) {
  IDataObject* data = Pasteboard::CreateDataObject(drag.GetBoard());
  const int32_t operations = drag.GetAllowedOperations();
  DWORD allowed = DROPEFFECT_NONE;
  if (operations & Pasteboard::kOperationCopy) allowed |= DROPEFFECT_COPY;
  if (operations & Pasteboard::kOperationLink) allowed |= DROPEFFECT_LINK;
  if (operations & Pasteboard::kOperationMove) allowed |= DROPEFFECT_MOVE;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(data, static_cast<IDropSource*>(this), allowed, &effect);
  data->Release();
  // A completed drop that the target took: the system reports it as DRAGDROP_S_DROP.
  return result == S_OK || (result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE);
}
