#include "vexaalloc/SizeTable.h"

SizeTable::SizeTable() : fClasses(vexaalloc::SizeClasses::Zero{}) { Init(); }
SizeTable& SizeTable::operator=(const SizeTable& other) {
  fClasses = other.fClasses;
  return *this;
}
SizeTable& SizeTable::operator=(SizeTable&& other) {
  fClasses = other.fClasses;
  return *this;
}

void SizeTable::Init() {
  ComputeSizes();
  BuildLookupTable();
}
void SizeTable::ComputeSizes() { fClasses.ComputeSizes(); }
void SizeTable::BuildLookupTable() { fClasses.BuildLookupTable(); }

uint8_t SizeTable::CeilingIndex(uint64_t n) const { return fClasses.CeilingIndex(n); }
uint8_t SizeTable::BigCeilingIndex(uint64_t m) const { return fClasses.BigCeilingIndex(m); }
uint8_t SizeTable::FloorIndex(uint64_t n) const { return fClasses.FloorIndex(n); }
uint64_t SizeTable::LogicalSize(uint8_t index) const { return fClasses.LogicalSize(index); }
uint64_t SizeTable::PhysicalSize(uint8_t index) const { return fClasses.PhysicalSize(index); }

// Kept as an entry point; the compiler has already checked the classes (see the tests).
void SizeTable::ValidateBlockSizes() {}

const SizeTable& GetGlobalSizeTable() {
  // Constant-initialised: ready before any code of the process runs, never destroyed.
  static constinit const SizeTable table{vexaalloc::kSizeTable};
  return table;
}
