#pragma once
// Drawing contexts that own their pixels, and the lock that hands the pixels out.
#include <memory>

#include "gui/graphics/Context.h"
#include "gui/graphics/Image.h"

namespace CG {

class BitmapContext;

// Locked pixels of a bitmap context: premultiplied BGRA, rows one after another. Unlocks
// when destroyed; must not outlive its context.
class Pixels {
 public:
  Pixels(BitmapContext* context, uint32_t* data, int32_t width, int32_t height);
  Pixels(Pixels&& other) noexcept;
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  virtual ~Pixels();

  uint32_t* Data() const { return fData; }
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }

 private:
  BitmapContext* fContext;
  uint32_t* fData;
  int32_t fWidth;
  int32_t fHeight;
  bool fLocked;
};

class BitmapContext : public Context {
 public:
  // A fully transparent width x height context, drawing from the start. Throws
  // std::runtime_error "OS error" when the bitmap cannot be made.
  static std::shared_ptr<BitmapContext> Create(uint32_t width, uint32_t height);

  // Ends drawing (on the first lock) and hands out the pixels; drawing resumes over what
  // was written once every lock is given back.
  virtual Pixels LockPixels() = 0;
  virtual std::shared_ptr<Image> CreateImage() = 0;
  virtual void UnlockPixels() = 0;
};

}  // namespace CG
