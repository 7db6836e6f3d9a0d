// A host that loads libVexaAlloc.so at run time and uses its allocator object from several
// threads. Exit 0 when everything it asked for worked.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "vexaalloc/IVexaAllocator.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::printf("dlopen: %s\n", dlerror());
    return 1;
  }
  auto** slot = static_cast<IVexaAllocator**>(dlsym(lib, "gGlobalVexaAllocator"));
  if (!slot || !*slot) return 3;
  IVexaAllocator* a = *slot;
  void* same = nullptr;
  if (a->QueryInterface(kIVexaAllocatorUUIDBytes, &same) != 0 || same != a) return 4;
  a->Release();
  bool ok = true;
  std::vector<void*> handed(4, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20000; ++i) {
        auto* p = static_cast<uint8_t*>(a->Allocate(16 + (i * 37 + t) % 60000));
        if (!p || reinterpret_cast<uintptr_t>(p) % 16 != 0) ok = false;
        if (p) p[0] = 1;
        p = static_cast<uint8_t*>(a->Reallocate(p, 70000));
        if (!p) ok = false;
        a->Deallocate(p);
      }
      handed[t] = a->Allocate(100);
    });
  for (auto& t : threads) t.join();
  for (void* p : handed) a->Deallocate(p);  // blocks of ended threads
  dlclose(lib);                             // stays loaded (nodelete)
  if (!dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD)) ok = false;
  std::printf("%s\n", ok ? "ok" : "failed");
  return ok ? 0 : 5;
}
