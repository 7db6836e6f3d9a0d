// The effect order in the pattern gate's panel over the real synthesizer: the six orders,
// drags that reorder the blocks and clicks that switch one, and the row drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "SlotPanesFixture.h"
#include "qz7/editor/FXOrder.h"

namespace qz7::test {
namespace {

// The row at (20, 10) of the gate's panel; blocks 44 wide in the overlay's three cells.
constexpr int kLeft = 10, kTop = 20;
constexpr int kSlotLeft[3] = {1, 47, 93};

class FXOrderTest : public SlotPanesBase {
 protected:
  void SetUp() override {
    SlotPanesBase::SetUp();
    layout.Set(PatternGatePane::kLayoutSet, PatternGatePane::kOrderRect,
               R(kTop, kLeft, kTop + 16, kLeft + 138));
    for (int i = 0; i < 3; ++i)
      layout.Set(FXOrderPane::kLayoutSet, 1000 + i, R(1, kSlotLeft[i], 15, kSlotLeft[i] + 44));
    gate = root->Adopt(std::make_unique<PatternGatePane>(nullptr, Table(), &layout, kernel.get()),
                       R(0, 0, 50, 160));
    order = gate->GetFXOrderPane();
  }
  // Window points: x within the row, the row's middle line.
  static int X(int x) { return kLeft + x; }
  static int Y() { return kTop + 8; }

  PatternGatePane* gate = nullptr;
  FXOrderPane* order = nullptr;
};

TEST(FXOrderLayouts, EachLayoutNamesOneOrderAndBack) {
  // 0 FX1, 1 FX2, 2 GATE, as "Effects Layout" lists its values.
  const FXOrder expected[6] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int v = 0; v < 6; ++v) {
    EXPECT_EQ(FXOrderOfLayout(v), expected[v]) << v;
    EXPECT_EQ(FXLayoutOfOrder(expected[v]), v) << v;
  }
}

TEST_F(FXOrderTest, TheRowSitsInTheGatePanelAndFollowsTheProperties) {
  EXPECT_EQ(order->GetFrame(), R(kTop, kLeft, kTop + 16, kLeft + 138));
  Edit(FXOrderPane::kEffectsLayout, 3);
  EXPECT_EQ(order->GetOrder(), (FXOrder{1, 2, 0}));
  Edit(FXOrderPane::kEffectsLayout, 5);
  EXPECT_EQ(order->GetOrder(), (FXOrder{2, 1, 0}));
  const int lit[][3] = {{1, 0, 1}, {0, 1, 0}};
  for (const auto& l : lit) {
    for (int b = 0; b < 3; ++b) Edit(FXOrderPane::kEnables[static_cast<size_t>(b)], l[b]);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(order->IsLit(b), l[b] == 1) << b;
  }
}

TEST_F(FXOrderTest, DragsReorderTheBlocksOneSlotPerMove) {
  const struct {
    int from;                                // Effects Layout before the drag
    int pressSlot;                           // where the press lands
    std::vector<std::pair<int, int>> moves;  // row x of each pointer move
    int written;                             // Effects Layout after it
    FXOrder shown;
  } cases[] = {
      // FX2, GATE, FX1: FX1 to the far left passes GATE, then FX2.
      {3, 2, {{X(70), Y()}, {X(20), Y()}}, 0, {0, 1, 2}},
      // One move across two slots swaps once.
      {3, 2, {{X(20), Y()}}, 2, {1, 0, 2}},
      // There and back: the order it had, nothing written.
      {3, 2, {{X(70), Y()}, {X(120), Y()}}, 3, {1, 2, 0}},
      // GATE, FX1, FX2: the gate one slot right, then past the row's end.
      {4, 0, {{X(60), Y()}}, 1, {0, 2, 1}},
      {4, 0, {{X(60), Y()}, {X(300), Y()}}, 0, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    Edit(FXOrderPane::kEffectsLayout, c.from);
    vexahost::HostModel::Get().ClearRampEdits();
    Drag(X(kSlotLeft[c.pressSlot] + 20), Y(), c.moves);
    EXPECT_EQ(Int(FXOrderPane::kEffectsLayout), c.written) << c.from << " " << c.moves.size();
    EXPECT_EQ(order->GetOrder(), c.shown) << c.from << " " << c.moves.size();
    // A drag is one edit of the layout, an unchanged order none; no block is switched.
    ExpectEdits(FXOrderPane::kEffectsLayout, c.written != c.from);
  }
}

TEST_F(FXOrderTest, AClickSwitchesTheBlockUnderItAndAPressBesideThemDoesNothing) {
  Edit(FXOrderPane::kEffectsLayout, 3);  // FX2, GATE, FX1
  for (int32_t id : FXOrderPane::kEnables) Edit(id, 0);
  Drag(X(kSlotLeft[1] + 10), Y(), {});  // GATE
  EXPECT_EQ(Int(1927), 1);
  EXPECT_EQ(Int(1900), 0);
  EXPECT_EQ(Int(1905), 0);
  EXPECT_EQ(Int(FXOrderPane::kEffectsLayout), 3);
  EXPECT_TRUE(order->IsLit(2));
  Drag(X(kSlotLeft[2] + 10), Y(), {});  // FX1
  EXPECT_EQ(Int(1900), 1);
  Drag(X(kSlotLeft[1] + 10), Y(), {});  // GATE again: off
  EXPECT_EQ(Int(1927), 0);
  // Between two blocks and below the row: not taken.
  Drag(X(46), Y(), {});
  Drag(X(20), kTop + 15 + 1, {});
  EXPECT_EQ(Int(1900), 1);
  EXPECT_EQ(Int(1905), 0);
  EXPECT_EQ(Int(1927), 0);
  EXPECT_EQ(Int(FXOrderPane::kEffectsLayout), 3);
}

TEST_F(FXOrderTest, LitBlocksDrawFullUnlitOnesDimmed) {
  Edit(FXOrderPane::kEffectsLayout, 0);
  Edit(1900, 1);
  Edit(1905, 0);
  Edit(1927, 1);
  auto panel = std::make_unique<Panel>();
  Panel* raw = root->Adopt(std::move(panel), R(0, 0, 36, 160));
  std::unique_ptr<PluginSubpane> child = std::make_unique<FXOrderPane>(Table(), &layout);
  child->SetFrame(R(kTop - 10, kLeft, kTop + 6, kLeft + 138));
  raw->AddChild(child);
  const Shot shot = DrawPanel(*raw, "qz7_fx_order.png");
  // The middle of each block's key, left of its label: FX1 and GATE amber, FX2 grey.
  auto at = [&shot](int slot) {
    const int x = kLeft + kSlotLeft[slot] + 4, y = kTop - 10 + 8;
    return std::make_tuple(static_cast<int>(shot.Red(x, y)), static_cast<int>(shot.Green(x, y)),
                           static_cast<int>(shot.Blue(x, y)));
  };
  for (int slot : {0, 2}) {
    auto [r, g, b] = at(slot);
    EXPECT_GT(r, 200) << slot;
    EXPECT_LT(b, 100) << slot;
  }
  auto [r, g, b] = at(1);
  EXPECT_LT(r, 160);
  EXPECT_LT(std::abs(r - b), 30);
}

}  // namespace
}  // namespace qz7::test
