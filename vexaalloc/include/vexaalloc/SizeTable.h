#pragma once
// Fibonacci size classes shared by every heap of the library.
#include <cstdint>

#include "vexaalloc/Config.h"

namespace vexaalloc {

// The table's data and algorithms, evaluated by the compiler: the hot paths read kSizeTable,
// which exists before any code of the process runs. SizeTable below is the exported face.
class SizeClasses {
 public:
  static constexpr uint8_t kNoClass = 255;
  struct Zero {};

  constexpr SizeClasses() : fSizes{}, fCount(0), fLookup{}, fFirstLargeIndex(0) {
    ComputeSizes();
    BuildLookupTable();
  }
  // Every field zero; the caller fills the table.
  constexpr explicit SizeClasses(Zero) : fSizes{}, fCount(0), fLookup{}, fFirstLargeIndex(0) {}

  // The class for a logical size n (a request already rounded up to a multiple of 4).
  constexpr uint8_t CeilingIndex(uint64_t n) const {
    // A size within 16 of the top of the range has no class; adding the header must not wrap.
    if (n > UINT64_MAX - 16) return kNoClass;
    const uint64_t m = n + 16;
    if (m / 4 < 256) return fLookup[m / 4];
    return BigCeilingIndex(m);
  }
  // The largest class whose logical size is at most n, or kNoClass.
  constexpr uint8_t FloorIndex(uint64_t n) const {
    const uint8_t c = CeilingIndex(n);
    if (c == kNoClass) return static_cast<uint8_t>(fCount - 1);
    if (fSizes[c] == n + 16) return c;
    return c == 0 ? kNoClass : static_cast<uint8_t>(c - 1);
  }
  constexpr uint64_t LogicalSize(uint8_t index) const { return fSizes[index] - 16; }
  constexpr uint64_t PhysicalSize(uint8_t index) const { return fSizes[index]; }
  constexpr uint8_t Count() const { return fCount; }
  constexpr const uint64_t* Sizes() const { return fSizes; }
  constexpr uint8_t FirstLargeIndex() const { return fFirstLargeIndex; }

  constexpr void ComputeSizes() {
    fSizes[0] = 32;
    fSizes[1] = 48;
    unsigned i = 2;
    for (; i < 255; ++i) {
      fSizes[i] = fSizes[i - 1] + fSizes[i - 2];
      if (fSizes[i] < fSizes[i - 1]) break;  // wrapped: not a class
    }
    fCount = static_cast<uint8_t>(i);
  }
  constexpr void BuildLookupTable() {
    unsigned i = 0;
    for (unsigned j = 0; j < 256; ++j) {
      while (fSizes[i] < 4ull * j) ++i;
      fLookup[j] = static_cast<uint8_t>(i);
    }
    fFirstLargeIndex = static_cast<uint8_t>(i);
  }
  constexpr uint8_t BigCeilingIndex(uint64_t m) const {
    for (unsigned i = fFirstLargeIndex; i < fCount; ++i)
      if (fSizes[i] >= m) return static_cast<uint8_t>(i);
    return kNoClass;
  }

 private:
  uint64_t fSizes[255];
  uint8_t fCount;
  uint8_t fLookup[256];
  uint8_t fFirstLargeIndex;
};

inline constexpr SizeClasses kSizeTable{};

// The class of every request a buddy heap serves, in one read: classes are multiples of 16
// bytes, so the class of a request n (rounded to 4 or not) is the entry (n + 31) / 16. The same
// answers as CeilingIndex, without its second branch and the search above 1024 bytes.
inline constexpr uint64_t kFineLimit = 41328;  // the largest root's logical size
struct FineClasses {
  uint8_t of[(kFineLimit + 31) / 16 + 1];
  constexpr FineClasses() : of{} {
    for (uint64_t i = 0; i < sizeof of; ++i)
      of[i] = kSizeTable.CeilingIndex(i * 16 >= 16 ? i * 16 - 16 : 0);
  }
  constexpr uint8_t operator()(uint64_t n) const { return of[(n + 31) / 16]; }
};
inline constexpr FineClasses kFineClass{};

}  // namespace vexaalloc

// The exported table: the same fields and answers as the classes above, its operations out of
// line so that programs linking the library find them.
class VEXA_ALLOC_API SizeTable {
 public:
  static constexpr uint8_t kNoClass = vexaalloc::SizeClasses::kNoClass;

  SizeTable();  // every field zero, then Init
  SizeTable(const SizeTable&) = default;
  SizeTable& operator=(const SizeTable& other);
  SizeTable& operator=(SizeTable&& other);

  uint8_t CeilingIndex(uint64_t n) const;
  uint8_t FloorIndex(uint64_t n) const;
  uint64_t LogicalSize(uint8_t index) const;
  uint64_t PhysicalSize(uint8_t index) const;
  uint8_t Count() const { return fClasses.Count(); }
  uint8_t FirstLargeIndex() const { return fClasses.FirstLargeIndex(); }

 private:
  friend const SizeTable& GetGlobalSizeTable();
  constexpr explicit SizeTable(const vexaalloc::SizeClasses& classes) : fClasses(classes) {}

  void Init();
  void ComputeSizes();
  void BuildLookupTable();
  uint8_t BigCeilingIndex(uint64_t m) const;
  static void ValidateBlockSizes();

  vexaalloc::SizeClasses fClasses;
};

// The process-wide table: constant-initialised, never destroyed.
VEXA_ALLOC_API const SizeTable& GetGlobalSizeTable();
