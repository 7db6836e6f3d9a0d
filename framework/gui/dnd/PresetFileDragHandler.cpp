#include "gui/dnd/PresetFileDragHandler.h"

#include <stdexcept>

void PresetFileDragHandler::GetTypes(std::vector<WideString>& types) {
  types.push_back(Pasteboard::FilenamesType());
}

bool PresetFileDragHandler::CanAccept(DnD::Drop& drop) {
  try {
    const auto& board = drop.board;
    if (board.GetItemCount() > 1) return false;
    const auto& item = board.GetItem(0);
    if (!item.HasType(Pasteboard::FilenamesType())) return false;
    const std::vector<WideString> paths = item.GetFilePaths();
    if (paths.size() != 1) return false;
    return fProxies && fProxies->CanLoadPresetFile(paths[0]);
  } catch (...) {
    return false;
  }
}

void PresetFileDragHandler::DragEnter(DnD::Drop& drop) {
  if (CanAccept(drop) && fPane) fPane->SetHighlighted(true);
}

void PresetFileDragHandler::DragLeave(DnD::Drop&) {
  if (fPane) fPane->SetHighlighted(false);
}

bool PresetFileDragHandler::Drop(DnD::Drop& drop) {
  if (fPane) fPane->SetHighlighted(false);
  const auto& board = drop.board;
  if (board.GetItemCount() > 1) return false;
  const auto& item = board.GetItem(0);
  if (!item.HasType(Pasteboard::FilenamesType())) return false;
  const std::vector<WideString> paths = item.GetFilePaths();
  if (paths.empty()) throw std::out_of_range("invalid vector<T> subscript");
  // Several files are not one preset: none of them loads.
  if (paths.size() != 1) return false;
  return fProxies && fProxies->LoadPresetFile(paths[0]);
}
