// A library whose static initialiser allocates before libVexaAlloc.so's own initialiser has run.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>

namespace {
struct Early {
  bool allocatorObjectExisted = true;
  uint32_t tag = 0;
  Early() {
    void** object = static_cast<void**>(dlsym(RTLD_DEFAULT, "gGlobalVexaAllocator"));
    allocatorObjectExisted = object && *object;
    int* p = new int(1);
    // The tag sits in the allocator's header, before the block the compiler knows about.
    const uint8_t* bytes = reinterpret_cast<uint8_t*>(p);
    asm("" : "+r"(bytes));
    std::memcpy(&tag, bytes - 8, 4);
    delete p;
  }
} gEarly;
}  // namespace

extern "C" __attribute__((visibility("default"))) bool VexaEarlyAllocationTagged(
    bool* objectExisted) {
  *objectExisted = gEarly.allocatorObjectExisted;
  return gEarly.tag == 0xFACEF00D;
}
