#include "win/DeviceContext.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "win/Window.h"

struct HDC__ {
  win::HWND window = nullptr;  // a window DC
  uint32_t* pixels = nullptr;  // a memory DC
  int width = 0;
  int height = 0;
};

namespace win {
namespace {

struct DCState {
  std::mutex mutex;
  std::map<HWND, WindowPixelSource> sources;
  std::vector<std::unique_ptr<HDC__>> dcs;
};

DCState& State() {
  static DCState* state = new DCState;  // outlives every static destructor that might ask
  return *state;
}

bool Known(HDC dc) {
  auto& dcs = State().dcs;
  return std::any_of(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; });
}

COLORREF Unpremultiply(uint32_t bgra) {
  const uint32_t a = bgra >> 24;
  auto channel = [a](uint32_t v) { return a == 0 ? 0u : std::min(255u, (v * 255 + a / 2) / a); };
  return RGB(int(channel((bgra >> 16) & 0xFF)), int(channel((bgra >> 8) & 0xFF)),
             int(channel(bgra & 0xFF)));
}

}  // namespace

void SetWindowPixelSource(HWND window, WindowPixelSource source) {
  std::lock_guard lock(State().mutex);
  if (source)
    State().sources[window] = std::move(source);
  else
    State().sources.erase(window);
}

BOOL PrintWindowPixels(HWND window, WindowPixels* out) {
  if (!out || !IsWindow(window)) return 0;
  WindowPixelSource source;
  {
    std::lock_guard lock(State().mutex);
    auto it = State().sources.find(window);
    if (it == State().sources.end()) return 0;
    source = it->second;
  }
  // Runs unlocked: the source may draw first.
  WindowPixels pixels;
  if (!source(pixels)) return 0;
  if (pixels.pixels.size() != size_t(pixels.width) * pixels.height) return 0;
  *out = std::move(pixels);
  return 1;
}

HDC GetDC(HWND window) {
  if (!IsWindow(window)) return nullptr;
  std::lock_guard lock(State().mutex);
  auto dc = std::make_unique<HDC__>();
  dc->window = window;
  HDC raw = dc.get();
  State().dcs.push_back(std::move(dc));
  return raw;
}

int ReleaseDC(HWND window, HDC dc) {
  std::lock_guard lock(State().mutex);
  auto& dcs = State().dcs;
  auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; });
  if (it == dcs.end() || (*it)->window != window || !window) return 0;
  dcs.erase(it);
  return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  HWND window = nullptr;
  {
    std::lock_guard lock(State().mutex);
    if (!Known(dc)) return CLR_INVALID;
    if (!dc->window) {
      if (!dc->pixels || x < 0 || y < 0 || x >= dc->width || y >= dc->height) return CLR_INVALID;
      return Unpremultiply(dc->pixels[size_t(y) * size_t(dc->width) + size_t(x)]);
    }
    window = dc->window;
  }
  WindowPixels pixels;
  if (!PrintWindowPixels(window, &pixels)) return CLR_INVALID;
  if (x < 0 || y < 0 || uint32_t(x) >= pixels.width || uint32_t(y) >= pixels.height)
    return CLR_INVALID;
  return Unpremultiply(pixels.pixels[size_t(y) * pixels.width + size_t(x)]);
}

HDC CreateMemoryDC(uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return nullptr;
  std::lock_guard lock(State().mutex);
  auto dc = std::make_unique<HDC__>();
  dc->pixels = pixels;
  dc->width = width;
  dc->height = height;
  HDC raw = dc.get();
  State().dcs.push_back(std::move(dc));
  return raw;
}

BOOL DeleteDC(HDC dc) {
  std::lock_guard lock(State().mutex);
  auto& dcs = State().dcs;
  auto it = std::find_if(dcs.begin(), dcs.end(),
                         [dc](const auto& p) { return p.get() == dc && !p->window; });
  if (it == dcs.end()) return 0;
  dcs.erase(it);
  return 1;
}

BOOL GetMemoryDCPixels(HDC dc, uint32_t** pixels, int* width, int* height) {
  std::lock_guard lock(State().mutex);
  if (!Known(dc) || dc->window) return 0;
  if (pixels) *pixels = dc->pixels;
  if (width) *width = dc->width;
  if (height) *height = dc->height;
  return 1;
}

}  // namespace win
