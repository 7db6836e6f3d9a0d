#include <gtest/gtest.h>

#include <cmath>

#include "DrawingTestSupport.h"
#include "gui/graphics/ContextWin.h"
#include "gui/text/TextDrawerWin.h"

using Text::TextPosition;

namespace {

std::unique_ptr<TextDrawerWin> Drawer(const WideString& text, float w, float h,
                                      std::shared_ptr<Text::Style> style = nullptr) {
  auto d = std::make_unique<TextDrawerWin>();
  if (style) d->SetStyle(style);
  d->SetWidth(w);
  d->SetHeight(h);
  d->SetText(text);
  return d;
}

std::string BinaryDir() {
  const char* d = std::getenv("VEXA_BINARY_DIR");
  return d ? d : ".";
}

}  // namespace

TEST(TextDrawer, DefaultDrawerCentresOneLineOnAHalfPixelBaseline) {
  auto d = Drawer(u"Hello", 100, 20);
  EXPECT_EQ(1u, d->Lines().size());
  EXPECT_EQ(1u, d->VisibleLineCount());
  CG::Rect b = d->GetTextBounds();
  EXPECT_NEAR(50, b.x + b.width / 2, 0.5) << "centred horizontally";
  EXPECT_NEAR(10, b.y + b.height / 2, 1.0) << "centred vertically";
  float baseline = d->GetBaseline();
  EXPECT_FLOAT_EQ(0.5f, baseline - std::floor(baseline));
  // A missing face ("Helvetica Neue") lays out with Arial's metrics.
  EXPECT_NEAR(10 * 1854.0 / 2048, d->GetAscent(), 1e-3);
  EXPECT_NEAR(10 * 434.0 / 2048, d->GetDescent(), 1e-3);
  EXPECT_NEAR(10 * 1409.0 / 2048, d->GetLineTop(), 10) << "ascent in mode 0";
  d->SetMetricsMode(2);
  EXPECT_FLOAT_EQ(d->GetCapHeight(), d->GetLineTop());
  EXPECT_FLOAT_EQ(0, d->GetLineBottom());
}

TEST(TextDrawer, CondensedWithoutACondensedFaceIsScaled) {
  auto normal = Drawer(u"Condensed", 200, 20, MakeTextStyle(12, MakeColor(0, 0, 0, 1), 0, 0, 0));
  auto narrow = Drawer(u"Condensed", 200, 20, MakeTextStyle(12, MakeColor(0, 0, 0, 1), 0, -1, 0));
  EXPECT_FLOAT_EQ(1.0f, normal->HorizontalScale());
  EXPECT_FLOAT_EQ(0.8f, narrow->HorizontalScale());
  auto width = [](TextDrawerWin& d) {
    return d.PointFromPosition(d.EndPosition()).x - d.PointFromPosition(TextPosition{0, false}).x;
  };
  EXPECT_NEAR(width(*normal) * 0.8f, width(*narrow), 0.01);
}

TEST(TextDrawer, JapaneseRunsGetTheAlternateFace) {
  auto d = Drawer(u"ab\u65E5\u672C cd \u3072\u30AB", 300, 20);
  // The space after the Han run belongs to it (common characters join their neighbours).
  std::vector<std::pair<uint32_t, uint32_t>> expected = {{2, 3}, {8, 1}, {9, 1}};
  EXPECT_EQ(expected, d->AlternateFaceRanges());
  struct {
    float size, alt;
  } sizes[] = {{12, 10}, {8, 7}, {6, 6}, {8.5f, 6.5f}};
  for (auto s : sizes) EXPECT_FLOAT_EQ(s.alt, TextDrawerWin::AlternateFaceSize(s.size));
}

TEST(TextDrawer, CharacterSteps) {
  auto d = Drawer(u"abcd", 100, 20);
  EXPECT_EQ((TextPosition{3, false}), d->NextPosition(TextPosition{2, false}));
  EXPECT_EQ((TextPosition{3, true}), d->NextPosition(TextPosition{3, false}));
  EXPECT_EQ((TextPosition{3, true}), d->NextPosition(TextPosition{3, true}));
  EXPECT_EQ((TextPosition{3, false}), d->PreviousPosition(TextPosition{3, true}));
  EXPECT_EQ((TextPosition{0, false}), d->PreviousPosition(TextPosition{0, false}));
  EXPECT_TRUE(d->IsAtStart(TextPosition{0, true}));
  EXPECT_TRUE(d->IsAtEnd(TextPosition{3, true}));
  EXPECT_FALSE(d->IsValidPosition(TextPosition{4, true}));
  auto empty = Drawer(u"", 100, 20);
  EXPECT_EQ((TextPosition{0, false}), empty->NextPosition(TextPosition{0, false}));
  EXPECT_EQ((TextPosition{0, false}), empty->EndPosition());
  EXPECT_TRUE(empty->IsValidPosition(TextPosition{0, false}));
  EXPECT_FALSE(empty->IsValidPosition(TextPosition{0, true}));
  EXPECT_EQ(0u, empty->VisibleLineCount());
  EXPECT_EQ(CG::Rect(), empty->GetRangeRect(TextPosition{0, false}, TextPosition{0, false}));

  // Whole clusters: a pair and a letter with its mark are one step each.
  auto c = Drawer(u"a\U0001F600e\u0301z", 200, 20);
  EXPECT_EQ((TextPosition{3, false}), c->NextPosition(TextPosition{1, false}));
  EXPECT_EQ((TextPosition{5, false}), c->NextPosition(TextPosition{3, false}));
  EXPECT_EQ((TextPosition{3, false}), c->PreviousPosition(TextPosition{5, false}));
  EXPECT_EQ((TextPosition{1, false}), c->PreviousPosition(TextPosition{3, false}));
}

TEST(TextDrawer, EveryCaretOffsetRoundTripsThroughPoints) {
  // Combining marks, an emoji outside the Basic Multilingual Plane, a ligature-prone pair.
  const WideString text = u"ae\u0301 o\u0308\u0323 \U0001F600x fi";
  auto d = Drawer(text, 400, 30);
  std::vector<bool> stops = gfx::CaretStops(text);
  for (uint32_t o = 0; o <= text.size(); ++o) {
    TextPosition p = o == text.size() ? d->EndPosition() : TextPosition{o, false};
    TextPosition back = d->PositionFromPoint(d->PointFromPosition(p));
    uint32_t expected = o;
    while (!stops[expected]) --expected;  // inside a cluster: the cluster's start
    EXPECT_EQ(expected, back.Offset()) << "offset " << o;
  }
  // Points left of and right of the text clamp to its ends.
  EXPECT_EQ(0u, d->PositionFromPoint(CG::Point(-50, 15)).Offset());
  EXPECT_EQ(text.size(), d->PositionFromPoint(CG::Point(1000, 15)).Offset());
}

TEST(TextDrawer, WordsAndEditing) {
  auto d = Drawer(u"hello big world", 300, 20);
  EXPECT_EQ((std::vector<uint32_t>{0, 6, 10}), d->WordStarts());
  EXPECT_EQ((TextPosition{6, false}), d->NextWordPosition(TextPosition{0, false}));
  EXPECT_EQ((TextPosition{14, true}), d->NextWordPosition(TextPosition{10, false}));
  EXPECT_EQ((TextPosition{6, false}), d->PreviousWordPosition(TextPosition{9, false}));
  EXPECT_EQ((TextPosition{0, false}), d->PreviousWordPosition(TextPosition{6, false}));
  auto spaces = Drawer(u"    ", 100, 20);
  EXPECT_EQ((TextPosition{0, false}), spaces->PreviousWordPosition(TextPosition{3, true}));

  auto e = Drawer(u"abc", 100, 20);
  e->ReplaceRange(u"X", 1, 2);
  EXPECT_EQ(u"aXc", e->GetText());
  e->ReplaceRange(u"12", 3, 99);  // an end past the text is clamped
  EXPECT_EQ(u"aXc12", e->GetText());
  e->DeleteRange(4, 1);  // reversed: nothing
  EXPECT_EQ(u"aXc12", e->GetText());
  e->DeleteRange(0, 2);
  EXPECT_EQ(u"c12", e->GetText());
  EXPECT_EQ((std::vector<uint32_t>{0}), e->WordStarts());
}

TEST(TextDrawer, LongSingleLineScrollsToKeepTheCaretInView) {
  auto d = Drawer(u"", 60, 20);
  d->SetTruncation(1);
  d->SetJustification(0);
  for (int i = 0; i < 30; ++i) d->ReplaceRange(u"m", d->GetLength(), d->GetLength());
  EXPECT_LT(d->ScrollOffset(), 0);
  float x = d->PointFromPosition(d->EndPosition()).x;
  EXPECT_TRUE(d->IsOffsetVisible(d->GetLength()));
  EXPECT_GE(x, 29);
  EXPECT_LE(x, 60);
  EXPECT_FALSE(d->IsOffsetVisible(0));
  d->ScrollBackToShow(0);
  EXPECT_NEAR(0, d->PointFromPosition(TextPosition{0, false}).x, 0.01)
      << "the start never passes the left edge";
  d->DeleteRange(2, d->GetLength());
  EXPECT_EQ(0, d->ScrollOffset());
}

TEST(TextDrawer, WrappedLinesNavigationAndVisibleLines) {
  auto d = std::make_unique<TextDrawerWin>();
  d->SetWrap(true);
  d->SetWidth(70);
  d->SetHeight(30);
  d->SetJustification(0);
  d->SetText(u"alpha beta gamma delta epsilon zeta eta theta");
  const auto& lines = d->Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(0u, lines[0].first);
  EXPECT_EQ(lines[0].last + 1, lines[1].first);
  EXPECT_EQ(d->GetLength() - 1, lines.back().last);
  EXPECT_EQ(2u, d->VisibleLineCount()) << "two lines of about 11.5 fit in 30";
  uint32_t line = 9, column = 9;
  d->GetLineOfOffset(lines[1].first + 2, &line, &column);
  EXPECT_EQ(1u, line);
  EXPECT_EQ(2u, column);
  d->GetLineOfOffset(d->GetLength(), &line, &column);
  EXPECT_EQ(lines.size() - 1, line);

  TextPosition start{lines[1].first, false};
  EXPECT_TRUE(d->IsAtLineStart(start));
  EXPECT_EQ(1u, [&] {
    uint32_t l;
    d->GetLineOfOffset(d->NextLinePosition(TextPosition{1, false}).index, &l, nullptr);
    return l;
  }());
  EXPECT_EQ((TextPosition{0, false}), d->PreviousLinePosition(TextPosition{2, false}));
  EXPECT_EQ(start, d->LineStartPosition(TextPosition{lines[1].first + 3, false}));
  TextPosition end = d->LineEndPosition(start);
  EXPECT_EQ((TextPosition{lines[1].last, true}), end);
  EXPECT_TRUE(d->IsAtLineEnd(end));
  EXPECT_EQ((TextPosition{lines[2].last, true}), d->NextLinePosition(end));

  EXPECT_FALSE(d->IsOffsetVisible(d->GetLength()));
  d->ScrollForwardToShow(d->GetLength());
  EXPECT_EQ(lines.size() - 2, d->FirstVisibleLine());
  EXPECT_TRUE(d->IsOffsetVisible(d->GetLength()));
  d->ScrollBackToShow(1);
  EXPECT_EQ(0u, d->FirstVisibleLine());
}

TEST(TextDrawer, RangesAndCaretShape) {
  auto d = Drawer(u"abcdef", 200, 20);
  d->SetJustification(0);
  CG::Rect r = d->GetRangeRect(TextPosition{1, false}, TextPosition{2, false});  // b and c
  CG::Point b = d->PointFromPosition(TextPosition{1, false});
  CG::Point afterC = d->PointFromPosition(TextPosition{2, true});
  EXPECT_NEAR(b.x, r.x, 0.01);
  EXPECT_NEAR(afterC.x - b.x, r.width, 0.01);
  CG::Path path = d->GetRangePath(TextPosition{1, false}, TextPosition{3, false});
  EXPECT_NEAR(r.width, path.GetBoundingBox().width, 0.01);
  auto caret = d->GetCaretShape(TextPosition{1, false});
  EXPECT_FLOAT_EQ(b.x, caret.points[0].x);
  EXPECT_FLOAT_EQ(b.y, caret.points[1].y) << "top at the hit point";
  EXPECT_GT(caret.points[1].y, caret.points[0].y);
  EXPECT_EQ(r, d->GetRangeBounds(1, 1));
}

TEST(TextDrawer, TextDimsWithTheStateAlpha) {
  auto style = MakeTextStyle(20, MakeColor(0, 0, 0, 1), 2, 0, 0);
  auto d = Drawer(u"HH", 60, 30, style);
  unsigned full = 0, dim = 0;
  for (float alpha : {1.0f, 0.5f}) {
    auto c = CG::BitmapContext::Create(60, 30);
    c->SetAlpha(alpha);
    d->Draw(*c);
    Shot s = Snap(*c);
    unsigned m = 0;
    for (uint32_t p : s.pixels) m = std::max(m, p >> 24);
    (alpha == 1.0f ? full : dim) = m;
  }
  EXPECT_EQ(255u, full);
  EXPECT_NEAR(128, int(dim), 2);
}

TEST(TextDrawer, InkStaysInsideTheLayoutBox) {
  // Text taller or wider than its box is cut at the box; the baseline snapping may move the
  // box up by up to one and a half pixels.
  struct Case {
    const char16_t* text;
    float size, width, height;
    bool wrap;
    int metricsMode;
  } cases[] = {{u"\u00C9gH", 20, 60, 10, false, 0},
               {u"\u00C9gH", 20, 60, 10, false, 2},
               {u"W", 40, 20, 30, true, 0}};
  for (const Case& c : cases) {
    auto d =
        Drawer(c.text, c.width, c.height, MakeTextStyle(c.size, MakeColor(0, 0, 0, 1), 0, 0, 0));
    d->SetWrap(c.wrap);
    d->SetMetricsMode(c.metricsMode);
    auto ctx = CG::BitmapContext::Create(80, 60);
    ctx->TranslateCTM(0, 15);  // the box covers device rows 45 - height .. 44
    d->Draw(*ctx);
    Shot s = Snap(*ctx);
    int top = 60, bottom = -1, right = -1;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.Alpha(x, y)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          right = std::max(right, x);
        }
    SCOPED_TRACE(testing::Message() << c.size << " in " << c.width << "x" << c.height);
    ASSERT_GE(bottom, 0) << "something is drawn";
    EXPECT_GE(top, 45 - int(c.height) - 2);
    EXPECT_LE(bottom, 45);
    EXPECT_LE(right, int(c.width));
  }
}

TEST(TextDrawer, ParagraphMatchesTheGolden) {
  auto style = MakeTextStyle(13, MakeColor(0.1f, 0.1f, 0.3f, 1), 0, 0, 0);
  auto d = std::make_unique<TextDrawerWin>();
  d->SetStyle(style);
  d->SetWrap(true);
  d->SetWidth(150);
  d->SetHeight(70);
  d->SetJustification(0);
  d->SetVerticalAlignment(0);
  d->SetText(
      u"The quick brown fox jumps over the lazy dog. Caf\u00E9 na\u00EFve \u00C5ngstr\u00F6m.");
  auto c = CG::BitmapContext::Create(160, 80);
  c->SetRGBFillColor(1, 1, 1, 1);
  c->FillRect(CG::Rect(0, 0, 160, 80));
  c->TranslateCTM(5, 5);
  d->Draw(*c);
  auto bold = Drawer(u"Bold italic, clipped", 150, 20,
                     MakeTextStyle(11, MakeColor(0.6f, 0, 0, 1), 2, 0, 1));
  bold->SetJustification(1);
  bold->DrawRange(*c, 0, 10);
  ExpectMatchesGolden(Snap(*c), "framework/gui/tests/testdata/paragraph.png", 8, 30,
                      BinaryDir() + "/paragraph.rendered.png");
}
