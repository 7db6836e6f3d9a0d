#pragma once
// What panes see of drag and drop: a drop under way (the board describes what is dragged),
// a drag a pane starts (the board it offers and the operations it allows), and the
// per-pane drop handlers.
#include <memory>
#include <vector>

#include "gui/pasteboard/Pasteboard.h"
#include "win/WideString.h"

namespace DnD {

class Drop {
 public:
  virtual ~Drop() = default;
  Pasteboard::ProxyBoard board;
};

class Drag {
 public:
  explicit Drag(std::shared_ptr<Pasteboard::Board> board = nullptr) : fBoard(std::move(board)) {}
  virtual ~Drag() = default;
  const std::shared_ptr<Pasteboard::Board>& GetBoard() const { return fBoard; }
  // 1 copy, 2 link, 4 move (the board's word).
  int32_t GetAllowedOperations() const { return fBoard ? fBoard->GetAllowedOperations() : 0; }

 private:
  std::shared_ptr<Pasteboard::Board> fBoard;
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
