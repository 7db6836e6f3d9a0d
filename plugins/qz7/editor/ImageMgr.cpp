#include "qz7/editor/ImageMgr.h"

#include <algorithm>
#include <stdexcept>

#include "gui/pasteboard/Pasteboard.h"

namespace qz7 {

namespace {

template <class List>
auto LowerBound(List& list, int32_t id) {
  return std::lower_bound(list.begin(), list.end(), id,
                          [](const auto& entry, int32_t key) { return entry.first < key; });
}

}  // namespace

void ImageMgr::Add(int32_t id, const WideString& path) {
  Add(id, CG::ImageWin::CreateFromFile(path));
}

void ImageMgr::Add(int32_t id, std::shared_ptr<CG::Image> image) {
  if (!image) throw std::invalid_argument("image");
  const auto at = LowerBound(fImages, id);
  if (at != fImages.end() && at->first == id) return;
  fImages.insert(at, {id, std::move(image)});
}

std::shared_ptr<CG::Image> ImageMgr::Get(int32_t id) const {
  const auto at = LowerBound(fImages, id);
  return at != fImages.end() && at->first == id ? at->second : nullptr;
}

WideString TextFromUTF16Bytes(const uint8_t* bytes, size_t size) {
  WideString text;
  if (bytes == nullptr) return text;
  const size_t count = size / 2;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i)  // little-endian, as the platform stores it
    text.push_back(static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

bool UTextTranslator::Matches(const WideString& type) const {
  return type == Pasteboard::UtxtType();
}

}  // namespace qz7
