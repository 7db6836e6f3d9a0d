#include "gui/layout/GridPane.h"

#include <gtest/gtest.h>

namespace {

struct Box : PluginSubpane {
  int visibilityChanges = 0;
  void VisibilityWillChange(bool) override { ++visibilityChanges; }
};

// Height x width sizes as the grid's children.
std::vector<Box*> Fill(GridPane& grid, std::initializer_list<std::pair<int, int>> sizes) {
  std::vector<Box*> boxes;
  for (auto [h, w] : sizes) {
    std::unique_ptr<PluginSubpane> b = std::make_unique<Box>();
    b->SetFrame(QD::Rect(500, 500, 500 + h, 500 + w));
    boxes.push_back(static_cast<Box*>(grid.AddChild(b)));
  }
  return boxes;
}

TEST(GridPane, PlacesVisibleChildrenInRowsAndFitsItself) {
  GridPane grid(7, 2);
  grid.SetFrame(QD::Rect(5, 6, 5, 6));
  auto b = Fill(grid, {{10, 20}, {30, 5}, {15, 15}});
  EXPECT_EQ(b[0]->GetFrame(), QD::Rect(0, 0, 10, 20));
  EXPECT_EQ(b[1]->GetFrame(), QD::Rect(0, 20, 30, 25));
  EXPECT_EQ(b[2]->GetFrame(), QD::Rect(30, 0, 45, 15));
  EXPECT_EQ(grid.GetFrame(), QD::Rect(5, 6, 50, 31));  // 45 high, 25 wide, corner kept

  // A child switched off takes no place; switching it on arranges again.
  b[0]->SetVisible(false);
  EXPECT_EQ(b[1]->GetFrame(), QD::Rect(0, 0, 30, 5));
  EXPECT_EQ(b[2]->GetFrame(), QD::Rect(0, 5, 15, 20));
  EXPECT_EQ(grid.GetFrame(), QD::Rect(5, 6, 35, 26));
  b[0]->SetVisible(true);
  EXPECT_EQ(b[2]->GetFrame(), QD::Rect(30, 0, 45, 15));

  // A child hidden only by the grid's own hiding keeps its place.
  grid.SetVisible(false);
  EXPECT_EQ(b[0]->GetVisibleState(), 2);
  grid.Arrange();
  EXPECT_EQ(b[1]->GetFrame(), QD::Rect(0, 20, 30, 25));

  // Moving the grid keeps the layout and the new corner.
  grid.SetFrame(QD::Rect(100, 100, 101, 101));
  EXPECT_EQ(grid.GetFrame(), QD::Rect(100, 100, 145, 125));
}

TEST(GridPane, WithoutRowLengthAllChildrenFormOneRow) {
  GridPane grid(0, 0);
  auto b = Fill(grid, {{10, 20}, {30, 5}, {15, 15}});
  EXPECT_EQ(b[2]->GetFrame(), QD::Rect(0, 25, 15, 40));
  EXPECT_EQ(grid.GetFrame(), QD::Rect(0, 0, 30, 40));
  auto removed = grid.RemoveChild(b[0]);  // rearranges the rest
  EXPECT_EQ(b[1]->GetFrame(), QD::Rect(0, 0, 30, 5));
  EXPECT_EQ(grid.GetFrame(), QD::Rect(0, 0, 30, 20));
}

TEST(BasicPaneSwitcher, ShowsExactlyOnePage) {
  PluginCompoundPane parent;
  std::vector<PluginSubpane*> pages;
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<PluginSubpane> p = std::make_unique<Box>();
    pages.push_back(parent.AddChild(p));
  }
  BasicPaneSwitcher switcher(pages);
  EXPECT_EQ(switcher.GetCurrent(), 0);
  EXPECT_TRUE(pages[0]->IsVisible());
  EXPECT_FALSE(pages[1]->IsVisible());
  EXPECT_FALSE(pages[2]->IsVisible());

  auto* box = static_cast<Box*>(pages[0]);
  const int changes = box->visibilityChanges;
  switcher.Show(3);  // the current page again: nothing
  EXPECT_EQ(box->visibilityChanges, changes);
  switcher.Show(-1);  // as an unsigned 64-bit index: page 0 of three
  EXPECT_EQ(switcher.GetCurrent(), 0);
  switcher.Show(5);
  EXPECT_EQ(switcher.GetCurrent(), 2);
  EXPECT_FALSE(pages[0]->IsVisible());
  EXPECT_TRUE(pages[2]->IsVisible());
  EXPECT_EQ(box->visibilityChanges, changes + 1);

  BasicPaneSwitcher empty({});  // shows nothing, divides by nothing
  empty.Show(4);
  EXPECT_EQ(empty.GetCurrent(), -1);
}

}  // namespace
