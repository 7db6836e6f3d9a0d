#pragma once
// Two small layouts: a grid that places its visible children in rows, left to right and
// top to bottom, edge to edge, each keeping its size, and fits itself around them; and a
// switcher that shows exactly one of a list of pages.
#include <cstdint>
#include <vector>

#include "gui/pane/PluginCompoundPane.h"

class GridPane : public PluginCompoundPane, public Invariable<GridPane> {
 public:
  // `childrenPerRow` 0 puts every child in one row; the first argument has no meaning here.
  GridPane(int32_t unused, int32_t childrenPerRow);

  void SetFrame(const QD::Rect& frame) override;
  void ChildFrameChanged(PluginSubpane*) override { Arrange(); }
  void ChildVisibilityChanged(PluginSubpane*) override { Arrange(); }
  void ChildAdded(Children::iterator) override { Arrange(); }
  void ChildRemoved(Children::iterator) override { Arrange(); }

  void Arrange();
  // While suspended, Arrange does nothing.
  void Suspend() { ++fSuspendCount; }
  void Resume() { --fSuspendCount; }

 private:
  int32_t fUnused;
  int32_t fChildrenPerRow;
  int32_t fSuspendCount = 0;
};

class BasicPaneSwitcher {
 public:
  // The pages belong to their container; shows page 0.
  explicit BasicPaneSwitcher(std::vector<PluginSubpane*> pages);
  virtual ~BasicPaneSwitcher() = default;

  // The page at `index` modulo the page count (taken as unsigned, so -1 shows page 0 of
  // three); nothing without pages.
  void Show(int32_t index);
  int32_t GetCurrent() const { return fCurrent; }

 private:
  std::vector<PluginSubpane*> fPages;
  int32_t fCurrent = -1;
};
