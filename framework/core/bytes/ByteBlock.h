#pragma once
// The framework's currency for a run of bytes: a single owner of a heap-held byte vector.
// Buffers hand out their contents as a block, parameters their values, presets their chunks.
#include <cstdint>
#include <memory>
#include <vector>

class ByteBlock {
 public:
  ByteBlock();                                 // empty
  explicit ByteBlock(int32_t size);            // size zero bytes (negative: empty)
  ByteBlock(const void* bytes, int32_t size);  // a copy of the range
  ByteBlock(const ByteBlock& other);           // deep copy
  ByteBlock& operator=(const ByteBlock& other);
  ByteBlock(ByteBlock&& other) noexcept;  // the source is left without a vector
  ByteBlock& operator=(ByteBlock&& other) noexcept;
  ~ByteBlock();

  // Takes the source's vector; the source receives a new empty one.
  void Take(ByteBlock& source);

  uint8_t* Data();
  const uint8_t* Data() const;
  uint8_t* DataAt(int32_t offset);
  const uint8_t* DataAt(int32_t offset) const;
  int32_t Size() const;

  std::vector<uint8_t>& Vector();
  const std::vector<uint8_t>& Vector() const;

  bool operator==(const ByteBlock& other) const;

 private:
  std::unique_ptr<std::vector<uint8_t>> fBytes;
};
