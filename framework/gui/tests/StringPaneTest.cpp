#include "gui/strings/StringPane.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/graphics/ContextWin.h"
#include "gui/pane/PluginCompoundPane.h"

namespace {

// A root that records what its panes invalidate.
struct RecordingRoot : PluginCompoundPane {
  std::vector<QD::Rect> invalidated;
  void PassUpConst(PaneOperation& op) override { op.Execute(*this); }
  void PassUp(PaneOperation& op) override { op.Execute(*this); }
  void InvalRect(const QD::Rect& r) override { invalidated.push_back(r); }
  void RedrawRect(const QD::Rect& r) override { redrawn.push_back(r); }
  std::vector<QD::Rect> redrawn;
};

Text::TextDrawer::Settings Big() {
  Text::TextDrawer::Settings s;
  s.style = MakeTextStyle(18, CG::Color{1, 1, 1, 1}, 2, 0, 0);
  s.justification = 0;
  s.verticalAlignment = 0;
  return s;
}

StringPane* AddLabel(RecordingRoot& root, std::unique_ptr<StringDrawer> drawer,
                     const QD::Rect& frame) {
  std::unique_ptr<PluginSubpane> pane = std::make_unique<StringPane>(std::move(drawer));
  pane->SetFrame(frame);
  return static_cast<StringPane*>(root.AddChild(pane));
}

struct Ink {
  int maxAlpha = 0, top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

// Draws the pane alone into a bitmap of its size and measures the ink.
Ink DrawAndMeasure(StringPane& pane) {
  const QD::Rect f = pane.GetFrame();
  CG::ContextWin ctx(uint32_t(f.Width()), uint32_t(f.Height()));
  pane.Draw(ctx, f);
  CG::Pixels px = ctx.LockPixels();
  Ink ink;
  for (int y = 0; y < px.Height(); ++y)
    for (int x = 0; x < px.Width(); ++x) {
      const int a = int(px.Data()[y * px.Width() + x] >> 24);
      if (!a) continue;
      ink.maxAlpha = std::max(ink.maxAlpha, a);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
    }
  return ink;
}

TEST(StringPane, EqualTextCostsNothingAndChangesInvalidate) {
  RecordingRoot root;
  root.SetFrame(QD::Rect(0, 0, 100, 200));
  StringPane* label = AddLabel(root, std::make_unique<StandardCGStringDrawer>(Big(), false, 0.5f),
                               QD::Rect(10, 20, 40, 120));
  root.invalidated.clear();
  label->SetText(u"Gain");
  EXPECT_EQ(label->GetText(), u"Gain");
  EXPECT_EQ(root.invalidated.size(), 2u);  // the old and the new frame
  EXPECT_EQ(root.invalidated[0], QD::Rect(10, 20, 40, 120));
  root.invalidated.clear();
  label->SetText(u"Gain");
  EXPECT_TRUE(root.invalidated.empty());
  EXPECT_EQ(label->GetFrame(), QD::Rect(10, 20, 40, 120));  // text does not move the frame
}

// A readout's text: one immediate redraw after the change, nothing for equal text.
TEST(StringPane, SetTextAndRedrawRedrawsOnceAfterTheChange) {
  RecordingRoot root;
  root.SetFrame(QD::Rect(0, 0, 100, 200));
  StringPane* label = AddLabel(root, std::make_unique<StandardCGStringDrawer>(Big(), false, 0.5f),
                               QD::Rect(10, 20, 40, 120));
  root.invalidated.clear();
  label->SetTextAndRedraw(u"12");
  EXPECT_EQ(u"12", label->GetText());
  EXPECT_TRUE(root.invalidated.empty());
  EXPECT_EQ(std::vector<QD::Rect>{QD::Rect(10, 20, 40, 120)}, root.redrawn);
  label->SetTextAndRedraw(u"12");
  EXPECT_EQ(1u, root.redrawn.size());
  label->SetVisible(false);
  label->SetTextAndRedraw(u"13");
  EXPECT_EQ(u"13", label->GetText());
  EXPECT_EQ(1u, root.redrawn.size());
}

TEST(StringPane, DisabledTextIsDimmedOnlyWhenTheDrawerSaysSo) {
  for (bool dims : {false, true}) {
    RecordingRoot root;
    root.SetFrame(QD::Rect(0, 0, 40, 120));
    StringPane* label = AddLabel(root, std::make_unique<StandardCGStringDrawer>(Big(), dims, 0.25f),
                                 QD::Rect(0, 0, 40, 120));
    label->SizeToText(u"MWM");
    const int enabled = DrawAndMeasure(*label).maxAlpha;
    label->SetEnabled(false);
    const int disabled = DrawAndMeasure(*label).maxAlpha;
    EXPECT_EQ(enabled, 255);
    if (dims)
      EXPECT_NEAR(disabled, 64, 3);
    else
      EXPECT_EQ(disabled, 255);
  }
}

TEST(StringPane, VerticalTextRunsAlongThePanesHeight) {
  RecordingRoot root;
  root.SetFrame(QD::Rect(0, 0, 100, 20));
  StringPane* label =
      AddLabel(root, std::make_unique<VerticalStringDrawer>(Big(), false), QD::Rect(0, 0, 100, 20));
  label->SetText(u"MMMM");
  const Ink ink = DrawAndMeasure(*label);
  EXPECT_GT(ink.bottom - ink.top, 40);  // 100 x 20 box turned upright
  EXPECT_LT(ink.right - ink.left, 20);
  // Its range bounds come back in the pane's coordinates: inside 20 x 100.
  const CG::Rect r = label->GetDrawer()->GetRangeBounds(0, 4);
  EXPECT_LE(r.width, 20.5f);
  EXPECT_GT(r.height, 40.0f);
}

TEST(StringPane, EmptyTextDrawsNothingAndDrawersCanBeSwapped) {
  RecordingRoot root;
  root.SetFrame(QD::Rect(0, 0, 40, 120));
  StringPane* label = AddLabel(root, std::make_unique<StandardCGStringDrawer>(Big(), false, 1.0f),
                               QD::Rect(0, 0, 40, 120));
  EXPECT_EQ(DrawAndMeasure(*label).maxAlpha, 0);
  label->SetText(u"Hi");
  label->SetDrawer(std::make_unique<VerticalStringDrawer>(Big(), false));
  EXPECT_EQ(label->GetText(), u"Hi");  // the new drawer takes the text and bounds over
  EXPECT_EQ(label->GetDrawer()->GetBounds(), QD::Rect(0, 0, 40, 120));
  EXPECT_GT(DrawAndMeasure(*label).maxAlpha, 0);
}

}  // namespace
