#include "core/bytes/ByteBlock.h"

#include <cstring>

namespace {
std::vector<uint8_t>& EmptyVector() {
  static std::vector<uint8_t> empty;
  return empty;
}
}  // namespace

ByteBlock::ByteBlock() : fBytes(std::make_unique<std::vector<uint8_t>>()) {}

ByteBlock::ByteBlock(int32_t size)
    : fBytes(std::make_unique<std::vector<uint8_t>>(size > 0 ? size_t(size) : 0)) {}

ByteBlock::ByteBlock(const void* bytes, int32_t size)
    : fBytes(std::make_unique<std::vector<uint8_t>>()) {
  if (size > 0 && bytes) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    fBytes->assign(p, p + size);
  }
}

ByteBlock::ByteBlock(const ByteBlock& other)
    : fBytes(std::make_unique<std::vector<uint8_t>>(other.Vector())) {}

ByteBlock& ByteBlock::operator=(const ByteBlock& other) {
  if (this != &other) fBytes = std::make_unique<std::vector<uint8_t>>(other.Vector());
  return *this;
}

ByteBlock::ByteBlock(ByteBlock&& other) noexcept = default;
ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept = default;
ByteBlock::~ByteBlock() = default;

void ByteBlock::Take(ByteBlock& source) {
  if (this == &source) return;
  auto fresh = std::make_unique<std::vector<uint8_t>>();
  fBytes = std::move(source.fBytes);
  source.fBytes = std::move(fresh);
}

// A moved-from block reads as empty.
std::vector<uint8_t>& ByteBlock::Vector() {
  if (!fBytes) fBytes = std::make_unique<std::vector<uint8_t>>();
  return *fBytes;
}
const std::vector<uint8_t>& ByteBlock::Vector() const { return fBytes ? *fBytes : EmptyVector(); }

uint8_t* ByteBlock::Data() { return fBytes ? fBytes->data() : nullptr; }
const uint8_t* ByteBlock::Data() const { return fBytes ? fBytes->data() : nullptr; }
uint8_t* ByteBlock::DataAt(int32_t offset) { return Data() + offset; }
const uint8_t* ByteBlock::DataAt(int32_t offset) const { return Data() + offset; }
int32_t ByteBlock::Size() const { return fBytes ? int32_t(fBytes->size()) : 0; }

bool ByteBlock::operator==(const ByteBlock& other) const { return Vector() == other.Vector(); }
