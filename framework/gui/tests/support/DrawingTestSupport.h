#pragma once
// Reading pixels back from bitmap contexts, and golden-image comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gui/graphics/BitmapContext.h"
#include "gui/graphics/CGIconSet.h"

struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // premultiplied BGRA words, rows top to bottom
  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
  unsigned Alpha(int x, int y) const { return At(x, y) >> 24; }
  unsigned Red(int x, int y) const { return (At(x, y) >> 16) & 0xFF; }
  unsigned Green(int x, int y) const { return (At(x, y) >> 8) & 0xFF; }
  unsigned Blue(int x, int y) const { return At(x, y) & 0xFF; }
};

inline Shot Snap(CG::BitmapContext& context) {
  CG::Pixels p = context.LockPixels();
  Shot s;
  s.width = p.Width();
  s.height = p.Height();
  s.pixels.assign(p.Data(), p.Data() + size_t(s.width) * s.height);
  return s;
}

// An icon set of opaque frames of one colour each, `columns` a row from the top left.
inline std::shared_ptr<CGIconSet> ColourFrames(int columns, int cellWidth, int cellHeight,
                                               const std::vector<CG::Color>& colours) {
  const int count = int(colours.size()), rows = (count + columns - 1) / columns;
  auto strip =
      CG::BitmapContext::Create(uint32_t(columns * cellWidth), uint32_t(rows * cellHeight));
  for (int n = 0; n < count; ++n) {
    const CG::Color& c = colours[size_t(n)];
    strip->SetRGBFillColor(c.red, c.green, c.blue, c.alpha);
    // y is up: row 0 is the top row.
    const int column = n % columns, rowFromBottom = rows - 1 - n / columns;
    strip->FillRect(CG::Rect(float(column * cellWidth), float(rowFromBottom * cellHeight),
                             float(cellWidth), float(cellHeight)));
  }
  return std::make_shared<CGIconSet>(strip->CreateImage(), columns, count);
}

inline std::string SourceDir() {
  const char* d = std::getenv("VEXA_SOURCE_DIR");
  return d ? d : ".";
}

// Compares a rendered shot with a golden PNG: every channel within `tolerance`, apart from
// at most `maxOff` pixels. With VEXA_UPDATE_GOLDEN=1 the golden is written instead.
inline void ExpectMatchesGolden(const Shot& shot, const std::string& relativePath, int tolerance,
                                int maxOff, const std::string& renderedCopy) {
  auto out = gfx::Bitmap::Create(uint32_t(shot.width), uint32_t(shot.height));
  std::copy(shot.pixels.begin(), shot.pixels.end(), out->Lock());
  out->Unlock();
  out->SavePng(renderedCopy);
  const std::string golden = SourceDir() + "/" + relativePath;
  if (const char* u = std::getenv("VEXA_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    ASSERT_TRUE(out->SavePng(golden));
    return;
  }
  auto ref = gfx::Bitmap::LoadPng(golden);
  ASSERT_NE(nullptr, ref) << "missing golden " << golden << " (VEXA_UPDATE_GOLDEN=1 writes it)";
  ASSERT_EQ(uint32_t(shot.width), ref->Width());
  ASSERT_EQ(uint32_t(shot.height), ref->Height());
  int off = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      uint32_t a = shot.At(x, y), b = ref->PixelAt(uint32_t(x), uint32_t(y));
      for (int c = 0; c < 32; c += 8) {
        int da = int((a >> c) & 0xFF) - int((b >> c) & 0xFF);
        if (std::abs(da) > tolerance) {
          ++off;
          break;
        }
      }
    }
  EXPECT_LE(off, maxOff) << "pixels differing from " << golden << "; rendered: " << renderedCopy;
}
