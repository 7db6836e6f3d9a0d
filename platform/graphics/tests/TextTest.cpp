#include <gtest/gtest.h>

#include "gfx/RenderTarget.h"
#include "gfx/TextLayout.h"

using namespace gfx;

TEST(Fonts, MissingFamiliesFallBackToArialsMetricTwin) {
  EXPECT_TRUE(HasFontFamily("liberation sans"));
  EXPECT_FALSE(HasFontFamily("Helvetica Neue"));
  FontMetrics m;
  FontFace f = MatchFont("Helvetica Neue", 700, 3, FontStyle::Normal, &m);
  EXPECT_EQ("Liberation Sans", f.family);
  EXPECT_EQ(700, f.weight);
  EXPECT_EQ(5, f.stretch) << "no condensed face: the stretch stays normal";
  // Arial's design metrics (2048 units per em): ascent 1854, descent 434, cap 1409, x 1082.
  EXPECT_NEAR(1854.0 / 2048, m.ascent, 1e-4);
  EXPECT_NEAR(434.0 / 2048, m.descent, 1e-4);
  EXPECT_NEAR(1409.0 / 2048, m.capHeight, 1e-4);
  EXPECT_NEAR(1082.0 / 2048, m.xHeight, 1e-4);
  EXPECT_EQ(FontStyle::Italic, MatchFont("Arial", 400, 5, FontStyle::Italic, nullptr).style);
}

TEST(TextLayout, OffsetsAreUtf16UnitsOutsideTheBasicPlane) {
  // 'a', U+1D11E (two units), 'b', 'e' + combining acute (two units).
  const WideString text =
      u"a\U0001D11Eb"
      u"e\u0301";
  ASSERT_EQ(6u, text.size());
  TextFormat f;
  TextLayout layout(text, f, 1000, 100);
  std::vector<bool> stops = CaretStops(text);
  EXPECT_EQ((std::vector<bool>{true, true, false, true, true, false, true}), stops);
  HitTestMetrics m;
  PointF p = layout.HitTestTextPosition(2, false, &m);
  EXPECT_EQ(1u, m.textPosition) << "inside the pair: its cluster";
  EXPECT_EQ(2u, m.length);
  PointF after = layout.HitTestTextPosition(3, false, &m);
  EXPECT_GT(after.x, p.x);
  bool trailing = false, inside = false;
  HitTestMetrics hit = layout.HitTestPoint(after.x + 1, 5, &trailing, &inside);
  EXPECT_EQ(3u, hit.textPosition);
  EXPECT_FALSE(trailing);
  hit = layout.HitTestPoint(999, 5, &trailing, &inside);
  EXPECT_EQ(4u, hit.textPosition);
  EXPECT_EQ(2u, hit.length);
  EXPECT_TRUE(trailing);
  EXPECT_FALSE(inside);
  auto boxes = layout.HitTestTextRange(1, 3);
  ASSERT_EQ(1u, boxes.size());
  const float from = layout.HitTestTextPosition(1, false, nullptr).x;
  const float to = layout.HitTestTextPosition(3, true, nullptr).x;
  EXPECT_NEAR(from, boxes[0].left, 0.01);
  EXPECT_NEAR(to - from, boxes[0].width, 0.01);
}

TEST(TextLayout, WrappingAlignmentAndUniformLines) {
  TextFormat f;
  f.wrap = true;
  f.textAlignment = TextAlignment::Trailing;
  TextLayout layout(u"one two three four five six", f, 60, 200);
  auto lines = layout.GetLineMetrics();
  ASSERT_GT(lines.size(), 2u);
  uint32_t sum = 0;
  for (const auto& l : lines) sum += l.length;
  EXPECT_EQ(27u, sum) << "line lengths cover the text";
  TextMetrics m = layout.GetMetrics();
  EXPECT_LE(m.width, 60.5f);
  // Right aligned: every line ends near 60.
  for (uint32_t start = 0, i = 0; i < lines.size(); start += lines[i].length, ++i) {
    uint32_t lastVisible = start + lines[i].length - 1;
    if (i + 1 < lines.size()) --lastVisible;  // the space the line broke at
    float right = layout.HitTestTextPosition(lastVisible, true, nullptr).x;
    EXPECT_NEAR(60, right, 0.6) << i;
  }
  layout.SetUniformLineSpacing(15, 11);
  lines = layout.GetLineMetrics();
  EXPECT_FLOAT_EQ(15, lines[1].height);
  EXPECT_FLOAT_EQ(30,
                  layout.HitTestTextPosition(lines[0].length + lines[1].length, false, nullptr).y);
}

TEST(TextLayout, TrimmingDrawsWholeCharactersOnly) {
  TextFormat f;
  f.trimCharacters = true;
  f.size = 20;
  TextLayout layout(u"WWWWWWWWWW", f, 50, 30);
  EXPECT_LE(layout.GetMetrics().width, 50);
  auto bitmap = Bitmap::Create(100, 30);
  auto rt = RenderTarget::ForBitmap(bitmap);
  rt->DrawTextLayout(layout, PointF{0, 0}, SolidColorBrush{});
  rt->EndDraw();
  float lastFit = 0;
  for (uint32_t i = 1; i <= 10; ++i) {
    float x = layout.HitTestTextPosition(i - 1, true, nullptr).x;
    if (x <= 50) lastFit = x;
  }
  for (uint32_t y = 0; y < 30; ++y) EXPECT_EQ(0u, bitmap->PixelAt(uint32_t(lastFit) + 1, y) >> 24);
}

TEST(TextAnalysis, BreakpointsAndScripts) {
  auto bp = AnalyzeLineBreakpoints(u"ab cd");
  ASSERT_EQ(5u, bp.size());
  EXPECT_TRUE(bp[3].breakBefore);
  EXPECT_FALSE(bp[3].breakAfter);
  EXPECT_TRUE(bp[2].isWhitespace);
  EXPECT_FALSE(bp[1].breakAfter);
  auto runs = AnalyzeScripts(u"abc\u65E5\u672C\u3072\u30AB");
  std::vector<std::string> scripts;
  for (const auto& r : runs) scripts.push_back(r.script);
  EXPECT_EQ((std::vector<std::string>{"Latn", "Hani", "Hira", "Kana"}), scripts);
  EXPECT_EQ(3u, runs[1].start);
  EXPECT_EQ(2u, runs[1].length);
}
