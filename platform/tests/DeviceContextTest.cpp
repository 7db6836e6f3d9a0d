#include "win/DeviceContext.h"

#include <gtest/gtest.h>

#include "win/Window.h"

namespace {

using namespace win;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcW(w, m, wp, lp); }

HWND MakeWindow() {
  static ATOM atom = [] {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"dc-test";
    return RegisterClassExW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return CreateWindowExW(0, u"dc-test", u"", WS_POPUP, 0, 0, 4, 2, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(DeviceContext, WindowPixelsComeFromTheRegisteredSource) {
  HWND w = MakeWindow();
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);  // nothing drawn it yet
  int calls = 0;
  SetWindowPixelSource(w, [&](WindowPixels& out) {
    ++calls;
    out.width = 2;
    out.height = 1;
    // Opaque red, then half-transparent green (premultiplied 0x80 of 0xFF).
    out.pixels = {0xFFFF0000u, 0x80008000u};
    return true;
  });
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 0, -1), CLR_INVALID);
  WindowPixels copy;
  EXPECT_TRUE(PrintWindowPixels(w, &copy));
  EXPECT_EQ(copy.pixels.size(), 2u);
  EXPECT_EQ(ReleaseDC(w, dc), 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);  // released
  // A source that answers a wrong pixel count is not trusted.
  SetWindowPixelSource(w, [](WindowPixels& out) {
    out.width = 5;
    out.height = 5;
    out.pixels.assign(3, 0);
    return true;
  });
  EXPECT_FALSE(PrintWindowPixels(w, &copy));
  SetWindowPixelSource(w, {});
  EXPECT_FALSE(PrintWindowPixels(w, &copy));
  DestroyWindow(w);
  EXPECT_EQ(GetDC(w), nullptr);
}

TEST(DeviceContext, MemoryDCsReadCallerPixels) {
  uint32_t pixels[6] = {0, 0, 0, 0, 0, 0xFF0000FFu};
  HDC dc = CreateMemoryDC(pixels, 3, 2);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 3, 0), CLR_INVALID);
  uint32_t* p = nullptr;
  int w = 0, h = 0;
  EXPECT_TRUE(GetMemoryDCPixels(dc, &p, &w, &h));
  EXPECT_EQ(p, pixels);
  EXPECT_EQ(3, w);
  EXPECT_EQ(2, h);
  EXPECT_EQ(DeleteDC(dc), 1);
  EXPECT_EQ(DeleteDC(dc), 0);
  EXPECT_EQ(CreateMemoryDC(pixels, 0, 2), nullptr);
}

}  // namespace
