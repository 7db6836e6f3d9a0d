// A pane tree in a headless window, for tests that drive panes with injected input.
//
// The root sits at the screen's origin at scale 1 in a 400 x 400 popup window of the fake window
// system. A press on the window reaches the root's MouseDown (Ctrl as Command, Shift as Shift);
// native menus the root shows go through the popup runner, as the window bridge does. The window
// system, the popup menu scripts and the fake clock are reset around every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "gui/graphics/CGIconSet.h"
#include "gui/menupanes/PopupRunnerWin.h"
#include "gui/pane/PluginCompoundPane.h"
#include "win/Window.h"

class TestRoot : public PluginCompoundPane {
 public:
  win::HWND window = nullptr;
  QD::Point lastMenuPoint;  // where the last native menu opened, and its checked item
  std::vector<int> lastMenuChecked;

  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void InvalRect(const QD::Rect&) override {}
  void RedrawRect(const QD::Rect&) override {}
  std::vector<int> PopupMenu(Menu& menu, const QD::Point& p,
                             const std::vector<int>& checked) override;

  // Adds `pane` with `frame` and answers it.
  template <class P>
  P* Adopt(std::unique_ptr<P> pane, const QD::Rect& frame) {
    P* raw = pane.get();
    raw->SetFrame(frame);
    std::unique_ptr<PluginSubpane> p(pane.release());
    AddChild(p);
    return raw;
  }
};

// While one lives, the test window hands WM_INITMENUPOPUP to `runner`.
class ActiveRunner {
 public:
  explicit ActiveRunner(PopupRunnerWin& runner);
  ~ActiveRunner();
  ActiveRunner(const ActiveRunner&) = delete;
  ActiveRunner& operator=(const ActiveRunner&) = delete;

 private:
  PopupRunnerWin* fPrevious;
};

class PaneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Presses at (x, y) at the current fake time, plays the scheduled input and runs the message
  // loop until the press has been handled.
  void Press(int x, int y);
  // A press at (x, y), moves to each point 10 ms apart, the release 10 ms after the last.
  void Drag(int x, int y, const std::vector<std::pair<int, int>>& to);

  std::unique_ptr<TestRoot> root;
  win::HWND window = nullptr;
};

// An icon strip of `count` frames, 10 x 10 each, one above the other, opaque blue.
std::shared_ptr<CGIconSet> BlueStrip(int count);
