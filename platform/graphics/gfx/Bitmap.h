#pragma once
// A bitmap of 32-bit premultiplied BGRA pixels (bytes blue, green, red, alpha), rows one
// after another with no padding, at 96 DPI. It is also a drawing surface: a render target
// made on it draws into these pixels.
#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Bitmap {
 public:
  // Fully transparent. Null for a size of 0 or one too large to hold.
  static std::shared_ptr<Bitmap> Create(uint32_t width, uint32_t height);
  // Decodes a PNG file (its only image) to premultiplied pixels. Null when the file is
  // missing, unreadable or not a PNG.
  static std::shared_ptr<Bitmap> LoadPng(const std::string& utf8Path);
  // Over pixels the caller owns and keeps alive as long as the bitmap (a device context's
  // memory); null for a size of 0 or one too large.
  static std::shared_ptr<Bitmap> WrapPixels(uint32_t* pixels, uint32_t width, uint32_t height);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  std::shared_ptr<Bitmap> Copy() const;
  uint32_t Width() const { return fWidth; }
  uint32_t Height() const { return fHeight; }

  // Direct pixel access: Lock finishes pending drawing and hands out the pixels; Unlock
  // tells drawing that they may have changed.
  uint32_t* Lock();
  void Unlock();
  const uint32_t* Pixels() const;  // for reading after drawing has been finished
  uint32_t PixelAt(uint32_t x, uint32_t y) const;

  bool SavePng(const std::string& utf8Path) const;

  cairo_surface_t* Surface() const { return fSurface; }

 private:
  explicit Bitmap(cairo_surface_t* surface);
  cairo_surface_t* fSurface;
  uint32_t fWidth;
  uint32_t fHeight;
};

}  // namespace gfx
