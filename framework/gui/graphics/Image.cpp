#include "gui/graphics/Image.h"

#include <atomic>

#include "core/text/UtfConvert.h"
#include "core/util/ErrorHelpers.h"
#include "gfx/Bitmap.h"
#include "gui/graphics/BitmapContext.h"

namespace CG {

namespace {
std::atomic<uint64_t> gNextIdentity{1};
}

ImageWin::ImageWin(std::shared_ptr<const gfx::Bitmap> source)
    : fSource(std::move(source)), fIdentity(gNextIdentity.fetch_add(1)) {}

std::shared_ptr<Image> ImageWin::CreateFromFile(const WideString& path) {
  auto bitmap = gfx::Bitmap::LoadPng(ToUtf8(path));
  ThrowIfOSError(bitmap ? 0 : -1);
  return std::make_shared<ImageWin>(std::move(bitmap));
}

std::shared_ptr<Image> ImageWin::Copy() const { return std::make_shared<ImageWin>(fSource); }

ImageSize ImageWin::GetSize() const {
  return ImageSize{static_cast<float>(GetWidth()), static_cast<float>(GetHeight())};
}

uint32_t ImageWin::GetWidth() const { return fSource ? fSource->Width() : 0; }
uint32_t ImageWin::GetHeight() const { return fSource ? fSource->Height() : 0; }

bool ImageWin::IsEmpty() const {
  if (!fSource) return true;  // no size is asked of a missing source
  return fSource->Width() == 0 || fSource->Height() == 0;
}

PixelHitTester::PixelHitTester(const Point& p) : fContext(BitmapContext::Create(1, 1)) {
  fContext->ClearRect(Rect(0, 0, 1, 1));
  fContext->TranslateCTM(-p.x, -p.y);
}

bool PixelHitTester::Test(float threshold) {
  Pixels pixels = fContext->LockPixels();
  uint32_t alpha = pixels.Data()[0] >> 24;
  return static_cast<float>(alpha) / 255.0f >= threshold;
}

}  // namespace CG
