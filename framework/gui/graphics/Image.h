#pragma once
// Images: immutable bitmaps of 32-bit premultiplied BGRA pixels at 96 DPI (one pixel per
// DIP), shared through shared pointers and never copied by value. Each image has an
// identity that keys the drawing contexts' bitmap caches.
#include <cstdint>
#include <memory>

#include "gui/geometry/CGPoint.h"
#include "win/WideString.h"

namespace gfx {
class Bitmap;
}

namespace CG {

class BitmapContext;

struct ImageSize {
  float width = 0.0f;
  float height = 0.0f;
};

class Image {
 public:
  Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  virtual ~Image() = default;

  // A new image on the same pixels, with a new identity.
  virtual std::shared_ptr<Image> Copy() const = 0;
  virtual ImageSize GetSize() const = 0;
  virtual uint32_t GetWidth() const = 0;
  virtual uint32_t GetHeight() const = 0;
  // No pixels, or a width or height of 0.
  virtual bool IsEmpty() const = 0;
};

class ImageWin : public Image {
 public:
  // Identities come from one process-wide sequence, so no two images ever share one.
  explicit ImageWin(std::shared_ptr<const gfx::Bitmap> source);

  // Decodes the file's first image. Throws std::runtime_error "OS error" when the file is
  // missing, unreadable or not an image.
  static std::shared_ptr<Image> CreateFromFile(const WideString& path);

  std::shared_ptr<Image> Copy() const override;
  ImageSize GetSize() const override;
  uint32_t GetWidth() const override;
  uint32_t GetHeight() const override;
  bool IsEmpty() const override;

  uint64_t Identity() const { return fIdentity; }
  const std::shared_ptr<const gfx::Bitmap>& Source() const { return fSource; }

 private:
  std::shared_ptr<const gfx::Bitmap> fSource;
  uint64_t fIdentity;
};

// Asks whether a shape leaves ink at a point: a one-pixel bitmap context whose pixel
// covers the unit square from the point up and to the right, in y-up coordinates.
class PixelHitTester {
 public:
  explicit PixelHitTester(const Point& p);
  BitmapContext& GetContext() { return *fContext; }
  // The pixel's alpha / 255 reaches the threshold.
  bool Test(float threshold);

 private:
  std::shared_ptr<BitmapContext> fContext;
};

}  // namespace CG
