#include "gfx/Bitmap.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>

namespace gfx {

Bitmap::Bitmap(cairo_surface_t* surface)
    : fSurface(surface),
      fWidth(static_cast<uint32_t>(cairo_image_surface_get_width(surface))),
      fHeight(static_cast<uint32_t>(cairo_image_surface_get_height(surface))) {}

Bitmap::~Bitmap() { cairo_surface_destroy(fSurface); }

std::shared_ptr<Bitmap> Bitmap::Create(uint32_t width, uint32_t height) {
  // Cairo's limit; also keeps width * 4 * height far inside size_t.
  if (width == 0 || height == 0 || width > 32767 || height > 32767) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                  static_cast<int>(height));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // Rows with no padding, as the pixel users expect.
  if (cairo_image_surface_get_stride(s) != static_cast<int>(width) * 4) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return std::shared_ptr<Bitmap>(new Bitmap(s));
}

std::shared_ptr<Bitmap> Bitmap::WrapPixels(uint32_t* pixels, uint32_t width, uint32_t height) {
  if (!pixels || width == 0 || height == 0 || width > 32767 || height > 32767) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, static_cast<int>(width),
      static_cast<int>(height), static_cast<int>(width) * 4);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return std::shared_ptr<Bitmap>(new Bitmap(s));
}

std::shared_ptr<Bitmap> Bitmap::LoadPng(const std::string& utf8Path) {
  FILE* f = std::fopen(utf8Path.c_str(), "rb");
  if (!f) return nullptr;
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        return std::fread(data, 1, length, static_cast<FILE*>(closure)) == length
                   ? CAIRO_STATUS_SUCCESS
                   : CAIRO_STATUS_READ_ERROR;
      },
      f);
  std::fclose(f);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  auto bitmap = Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  if (bitmap) {
    // Whatever cairo decoded to (opaque images come as 24-bit), make it premultiplied ARGB.
    cairo_t* cr = cairo_create(bitmap->fSurface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(bitmap->fSurface);
  }
  cairo_surface_destroy(png);
  return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::Copy() const {
  auto copy = Create(fWidth, fHeight);
  if (!copy) return nullptr;
  cairo_surface_flush(fSurface);
  std::memcpy(cairo_image_surface_get_data(copy->fSurface), cairo_image_surface_get_data(fSurface),
              size_t(fWidth) * fHeight * 4);
  cairo_surface_mark_dirty(copy->fSurface);
  return copy;
}

uint32_t* Bitmap::Lock() {
  cairo_surface_flush(fSurface);
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(fSurface));
}

void Bitmap::Unlock() { cairo_surface_mark_dirty(fSurface); }

const uint32_t* Bitmap::Pixels() const {
  cairo_surface_flush(fSurface);
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(fSurface));
}

uint32_t Bitmap::PixelAt(uint32_t x, uint32_t y) const {
  if (x >= fWidth || y >= fHeight) return 0;
  return Pixels()[size_t(y) * fWidth + x];
}

bool Bitmap::SavePng(const std::string& utf8Path) const {
  cairo_surface_flush(fSurface);
  return cairo_surface_write_to_png(fSurface, utf8Path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace gfx
