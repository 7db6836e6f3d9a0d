#pragma once
// The editor's image table: images decoded from files, kept in id order.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/graphics/Image.h"
#include "win/WideString.h"

namespace qz7 {

class ImageMgr {
 public:
  // Decodes the file (std::runtime_error when it is not an image). An id already present
  // keeps its first image; the new one is dropped.
  void Add(int32_t id, const WideString& path);
  // The same for an image already decoded (null is refused with std::invalid_argument).
  void Add(int32_t id, std::shared_ptr<CG::Image> image);
  // Null when no image has the id.
  std::shared_ptr<CG::Image> Get(int32_t id) const;
  size_t Count() const { return fImages.size(); }

 private:
  std::vector<std::pair<int32_t, std::shared_ptr<CG::Image>>> fImages;  // by id
};

// The pasteboard's text flavour as bytes: UTF-16 code units, a final NUL dropped; an odd
// last byte is ignored.
WideString TextFromUTF16Bytes(const uint8_t* bytes, size_t size);

// Reads the text flavour off the pasteboard.
class UTextTranslator {
 public:
  // Whether a pasteboard type is the text flavour.
  bool Matches(const WideString& type) const;
  WideString ToText(const std::vector<uint8_t>& bytes) const {
    return TextFromUTF16Bytes(bytes.data(), bytes.size());
  }
};

}  // namespace qz7
