#include "vexaalloc/SizeTable.h"

void SizeTable::ValidateBlockSizes() {}

const SizeTable& GetGlobalSizeTable() {
  // Constant-initialised: ready before any code of the process runs, never destroyed.
  return vexaalloc::kSizeTable;
}
