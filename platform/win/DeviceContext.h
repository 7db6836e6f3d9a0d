#pragma once
// Device contexts, as far as editors need them: reading a pixel of a window (the host's
// background under a plug-in's window) and drawing into pixels the caller owns (the host's
// mini display). A window's pixels come from whoever draws its content, through the pixel
// source it registers; the host copies a window's pixels the same way.
#include <cstdint>
#include <functional>
#include <vector>

#include "win/Types.h"

struct HDC__;

namespace win {

using HDC = HDC__*;
using COLORREF = DWORD;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(uint8_t(r)) | (COLORREF(uint8_t(g)) << 8) | (COLORREF(uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

// A copy of a window's pixels: premultiplied BGRA words (blue in the low byte), rows one
// after another.
struct WindowPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;
};
using WindowPixelSource = std::function<bool(WindowPixels& out)>;

// An empty source forgets the window's; destroying the window's owner should do so.
void SetWindowPixelSource(HWND window, WindowPixelSource source);
// False when the window has no source or the source has nothing to show.
BOOL PrintWindowPixels(HWND window, WindowPixels* out);

// A window's device context reads the window's pixels; null for a window that is gone.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// The colour at (x, y) of the DC (window or memory), un-premultiplied; CLR_INVALID outside
// it or when it has no pixels.
COLORREF GetPixel(HDC dc, int x, int y);

// A memory DC over `width` x `height` premultiplied BGRA pixels that the caller owns and
// keeps alive until DeleteDC.
HDC CreateMemoryDC(uint32_t* pixels, int width, int height);
BOOL DeleteDC(HDC dc);
// The memory DC's pixels; false for a window DC or an unknown one.
BOOL GetMemoryDCPixels(HDC dc, uint32_t** pixels, int* width, int* height);

}  // namespace win
