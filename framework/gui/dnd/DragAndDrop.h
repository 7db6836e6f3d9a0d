#pragma once
// What panes see of drag and drop: a drop under way, a drag a pane starts, and the per-pane
// drop handlers. The pasteboards they carry come with the drag-and-drop bridge.
#include <vector>

#include "win/WideString.h"

namespace DnD {

class Drop {
 public:
  virtual ~Drop() = default;
};

class Drag {
 public:
  virtual ~Drag() = default;
};

}  // namespace DnD

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void GetTypes(std::vector<WideString>& types) = 0;
  virtual bool CanAccept(DnD::Drop& drop) = 0;
  virtual bool Drop(DnD::Drop& drop) = 0;
  virtual void DragEnter(DnD::Drop&) {}
  virtual void DragMove(DnD::Drop&) {}
  virtual void DragLeave(DnD::Drop&) {}
};
